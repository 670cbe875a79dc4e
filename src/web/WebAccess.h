#pragma once
// Who may use the web page. On a loopback address (the default) the page is for this computer
// only: the request must name a loopback host (a page of another site that got its name to point
// here is refused). On any other address every connection must carry the access token. The
// WebSocket also checks its Origin: the page that opens it must come from the same host and
// port it connects to, so no other site's page can drive the radio through a visitor's browser.
//
// A wrong or missing token is answered only after a delay, and while that delay runs every
// request from the same address is refused and delays it further: guessing goes at a second a
// try at most.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QString>

namespace olvane::web {

enum class Access {
    Allowed,
    WrongHost,      // not a loopback host name while the page is for this computer only
    WrongOrigin,    // the WebSocket's Origin is not the page's own host and port
    TokenRequired,  // no token given
    WrongToken,
};

struct AccessRules {
    bool loopbackOnly = true;  // the listening address is a loopback address
    QString token;             // required unless loopbackOnly
};

// What a request says about itself: its Host header, its Origin header (WebSocket only; null for
// a plain request) and the "token" of its query.
struct RequestFacts {
    QByteArray host;
    QByteArray origin;
    bool webSocket = false;
    // The page's script or style: they hold nothing secret and are served without the token.
    bool asset = false;
    QString token;
};

Access CheckAccess(const AccessRules& rules, const RequestFacts& facts);
// A refusal that counts as a wrong guess (and so is delayed).
inline bool IsGuess(Access a) {
    return a == Access::TokenRequired || a == Access::WrongToken;
}

// The host part of a Host header ("[::1]:8073" -> "::1", "Localhost:80" -> "localhost").
QString HostName(const QByteArray& host);
bool IsLoopbackHost(const QByteArray& host);
// The Origin is http://<host> of the same Host header (the default port 80 written or not).
bool SameOrigin(const QByteArray& origin, const QByteArray& host);

// The delays of refused guesses, per address. Times are milliseconds on any steady clock.
class RefusalDelays {
public:
    static constexpr qint64 kDelayMs = 1000;

    // While an address waits out a refusal, every request from it is refused.
    bool Waiting(const QHostAddress& address, qint64 now) const;
    // A refusal of address at now: the milliseconds until it is answered (each one waiting adds
    // a delay).
    qint64 Refuse(const QHostAddress& address, qint64 now);

private:
    QHash<QString, qint64> until_;
};

// The door of the web page: the rules, and the delays of refused guesses on a steady clock.
class Gate {
public:
    struct Verdict {
        Access access = Access::Allowed;
        qint64 delayMs = 0;  // answer a refusal only after this
    };

    Gate();
    void SetRules(const AccessRules& rules) { rules_ = rules; }
    const AccessRules& Rules() const { return rules_; }
    // A request from peer: while the peer waits out a refused guess it is refused too, whatever
    // it carries.
    Verdict Judge(const QHostAddress& peer, const RequestFacts& facts);

private:
    AccessRules rules_;
    RefusalDelays delays_;
    QElapsedTimer clock_;
};

}  // namespace olvane::web
