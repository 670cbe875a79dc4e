// The web page's door: which requests are let in, the token, and the delays of wrong guesses.

#include <gtest/gtest.h>

#include <QSet>

#include "base/Ini.h"
#include "support/TestFolder.h"
#include "web/WebAccess.h"
#include "web/WebSettings.h"

namespace olvane::web {
namespace {

const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

// IsLoopbackHost accepts localhost in any case, any 127.x address and bracketed ::1, each with or
// without a port. It refuses LAN addresses, a name that only starts with localhost, an unclosed
// bracket, and an empty host.
TEST(WebAccessTest, HostAndOriginNameThePagesOwnPlace) {
    const struct {
        const char* host;
        bool loopback;
    } hosts[] = {{"127.0.0.1:8073", true}, {"localhost:8073", true},
                 {"LOCALHOST", true},      {"127.8.9.10", true},
                 {"[::1]:8073", true},     {"192.168.1.10:8073", false},
                 {"shack-pc:8073", false}, {"localhost.evil.example", false},
                 {"[::1", false},          {"", false}};
    // The host is streamed after each failure so the failing row is named.
    for (const auto& h : hosts) EXPECT_EQ(IsLoopbackHost(h.host), h.loopback) << h.host;

    const struct {
        const char* origin;
        const char* host;
        bool same;
    } origins[] = {
        {"http://127.0.0.1:8073", "127.0.0.1:8073", true},
        {"http://localhost:9000", "localhost:9000", true},  // through a tunnel's own port
        {"http://[::1]:8073", "[::1]:8073", true},
        {"http://shack.lan", "shack.lan:80", true},
        {"http://Shack.LAN:80", "shack.lan", true},
        {"http://127.0.0.1:8074", "127.0.0.1:8073", false},
        {"http://localhost:8073", "127.0.0.1:8073", false},
        {"https://127.0.0.1:8073", "127.0.0.1:8073", false},
        {"http://127.0.0.1:8073/x", "127.0.0.1:8073", false},
        {"null", "127.0.0.1:8073", false},
        {"", "127.0.0.1:8073", false},
        {"http://evil.example", "127.0.0.1:8073", false},
    };
    for (const auto& o : origins)
        EXPECT_EQ(SameOrigin(o.origin, o.host), o.same) << o.origin << " / " << o.host;
}

TEST(WebAccessTest, LoopbackNeedsALoopbackHostAndAnyOtherAddressTheToken) {
    // Loopback rules carry no token and judge only the host and origin. Open rules carry kToken.
    const AccessRules loopback{true, {}};
    const AccessRules open{false, kToken};
    // The RequestFacts fields are the host, the origin, whether the request is a socket, a flag
    // that lets the "script" case in with no token, and the given token. Under loopback rules a
    // socket must send its own origin, and one with no origin is refused. Under open rules a
    // missing token is TokenRequired, while a wrong or one-character-short token is WrongToken. A
    // socket is refused for a foreign origin even when its token is right. With no stored token,
    // any given token is wrong.
    const struct {
        const char* what;
        AccessRules rules;
        RequestFacts facts;
        Access access;
    } cases[] = {
        {"own page", loopback, {"127.0.0.1:8073", {}, false, false, {}}, Access::Allowed},
        {"renamed host", loopback, {"evil.example:8073", {}, false, false, {}}, Access::WrongHost},
        {"own socket",
         loopback,
         {"127.0.0.1:8073", "http://127.0.0.1:8073", true, false, {}},
         Access::Allowed},
        {"foreign socket",
         loopback,
         {"127.0.0.1:8073", "http://evil.example", true, false, {}},
         Access::WrongOrigin},
        {"socket without origin",
         loopback,
         {"127.0.0.1:8073", {}, true, false, {}},
         Access::WrongOrigin},
        {"no token", open, {"shack:8073", {}, false, false, {}}, Access::TokenRequired},
        {"wrong token",
         open,
         {"shack:8073", {}, false, false, QStringLiteral("0123456789abcdef0123456789abcdee")},
         Access::WrongToken},
        {"short token",
         open,
         {"shack:8073", {}, false, false, kToken.left(31)},
         Access::WrongToken},
        {"token", open, {"shack:8073", {}, false, false, kToken}, Access::Allowed},
        {"script", open, {"shack:8073", {}, false, true, {}}, Access::Allowed},
        {"socket with token",
         open,
         {"shack:8073", "http://shack:8073", true, false, kToken},
         Access::Allowed},
        {"foreign socket with token",
         open,
         {"shack:8073", "http://evil.example", true, false, kToken},
         Access::WrongOrigin},
        {"no stored token",
         AccessRules{false, {}},
         {"shack:8073", {}, false, false, QStringLiteral("x")},
         Access::WrongToken},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckAccess(c.rules, c.facts), c.access) << c.what;
}

// Fifty tokens that are all valid and all distinct show that they differ from call to call.
TEST(WebAccessTest, TokensAreRandomHexAndCompareOnlyWhole) {
    QSet<QString> made;
    for (int i = 0; i < 50; ++i) {
        const QString token = MakeToken();
        EXPECT_TRUE(IsToken(token)) << token.toStdString();
        made.insert(token);
    }
    EXPECT_EQ(made.size(), 50);
    // TokenMatches is case-sensitive and requires the whole length. Empty against empty is false,
    // so an unset token never matches anything, including an empty one.
    EXPECT_TRUE(TokenMatches(kToken, kToken));
    EXPECT_FALSE(TokenMatches(kToken, kToken.toUpper()));
    EXPECT_FALSE(TokenMatches(kToken, kToken + "0"));
    EXPECT_FALSE(TokenMatches(kToken, {}));
    EXPECT_FALSE(TokenMatches({}, {}));
    EXPECT_FALSE(IsToken("0123456789abcdef0123456789abcdeg"));
}

// EnsureToken makes a token the first time and stores it under Setup/WebToken. Later calls return
// the same token. A stored value that is not token-shaped reads back as empty, so EnsureToken
// replaces it.
TEST(WebAccessTest, TheTokenIsMadeOnceAndKept) {
    test::TestFolder folder;
    CIni ini(folder.Path("Olvane.ini"));
    EXPECT_TRUE(WebSettings::Read(ini).token.isEmpty());
    const QString token = EnsureToken(ini);
    EXPECT_TRUE(IsToken(token));
    EXPECT_EQ(EnsureToken(ini), token);
    EXPECT_EQ(WebSettings::Read(ini).token, token);
    ini.WriteString("Setup", "WebToken", "secret");  // not a token: a new one replaces it
    EXPECT_TRUE(WebSettings::Read(ini).token.isEmpty());
    EXPECT_NE(EnsureToken(ini), token);
    const WebSettings defaults = WebSettings::Read(ini);
    EXPECT_FALSE(defaults.enabled);
    EXPECT_EQ(defaults.port, 8073);
    EXPECT_EQ(defaults.address, "127.0.0.1");
    EXPECT_FALSE(defaults.allowTx);
}

// RefusalDelays keeps a queue of answers per address, and times are in milliseconds.
TEST(WebAccessTest, WrongGuessesWaitAndHoldUpTheirAddressOnly) {
    RefusalDelays delays;
    const QHostAddress a(QStringLiteral("192.168.1.20"));
    const QHostAddress b(QStringLiteral("192.168.1.21"));
    EXPECT_FALSE(delays.Waiting(a, 0));
    // The first refusal at time 0 is answered kDelayMs later, so the address is still waiting at
    // 500, while address b is unaffected.
    EXPECT_EQ(delays.Refuse(a, 0), RefusalDelays::kDelayMs);
    EXPECT_TRUE(delays.Waiting(a, 500));
    EXPECT_FALSE(delays.Waiting(b, 500));
    // A second guess while the first waits is answered after it, a delay later.
    EXPECT_EQ(delays.Refuse(a, 500), 2 * RefusalDelays::kDelayMs - 500);
    EXPECT_TRUE(delays.Waiting(a, 1999));
    EXPECT_FALSE(delays.Waiting(a, 2000));
    EXPECT_EQ(delays.Refuse(a, 5000), RefusalDelays::kDelayMs);
}

// Gate joins CheckAccess with the refusal delays and runs on real time. That is why the refused
// delay is only bounded below, with 50 ms allowed for time that has already passed.
TEST(WebAccessTest, TheGateRefusesEvenTheRightTokenWhileAGuessWaits) {
    Gate gate;
    gate.SetRules({false, kToken});
    const QHostAddress peer(QStringLiteral("10.0.0.5"));
    RequestFacts right{"shack:8073", {}, false, false, kToken};
    RequestFacts wrong{"shack:8073", {}, false, false, QStringLiteral("nope")};
    EXPECT_EQ(gate.Judge(peer, right).access, Access::Allowed);
    EXPECT_EQ(gate.Judge(peer, right).delayMs, 0);
    const Gate::Verdict refused = gate.Judge(peer, wrong);
    EXPECT_EQ(refused.access, Access::WrongToken);
    EXPECT_GE(refused.delayMs, RefusalDelays::kDelayMs - 50);
    // While the wrong guess waits, even the right token from the same peer is not allowed. Another
    // address is still let in.
    EXPECT_NE(gate.Judge(peer, right).access, Access::Allowed);
    EXPECT_EQ(gate.Judge(QHostAddress(QStringLiteral("10.0.0.6")), right).access, Access::Allowed);
}

}  // namespace
}  // namespace olvane::web
