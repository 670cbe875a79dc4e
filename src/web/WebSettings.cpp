/*
 * Reads the web page's settings from the ini file and makes, stores, checks and compares its
 * access token. Read fills the port part through PortSettings::Read with the "Web" prefix and the
 * default port. It keeps a stored token only when IsToken accepts it, so a malformed one reads as
 * empty. EnsureToken returns the stored token, or writes a freshly made one and returns that.
 */
#include "WebSettings.h"

#include <QRandomGenerator>

#include "base/Ini.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kTokenKey = QStringLiteral("WebToken");
constexpr int kTokenWords = 4;  // 4 x 32 bits
// Each 32-bit word takes 8 hexadecimal digits, so 4 x 8 = 32 characters, the only length IsToken
// accepts.
constexpr int kTokenLength = kTokenWords * 8;
}  // namespace

WebSettings WebSettings::Read(const CIni& ini) {
    WebSettings s;
    // Assigns only the PortSettings base of s, leaving allowTx and token to the lines below.
    static_cast<PortSettings&>(s) = PortSettings::Read(ini, QStringLiteral("Web"), kDefaultPort);
    s.allowTx = ini.GetInt(kSetup, QStringLiteral("WebAllowTx"), 0) != 0;
    s.token = ini.GetString(kSetup, kTokenKey).trimmed();
    if (!web::IsToken(s.token)) s.token.clear();
    return s;
}

namespace web {

QString MakeToken() {
    QString token;
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kTokenWords; ++i)
        token += QStringLiteral("%1").arg(random->generate(), 8, 16, QLatin1Char('0'));
    return token;
}

QString EnsureToken(CIni& ini) {
    const QString stored = ini.GetString(kSetup, kTokenKey).trimmed();
    // A stored token that fails IsToken is overwritten by a new one, not repaired.
    if (IsToken(stored)) return stored;
    const QString token = MakeToken();
    ini.WriteString(kSetup, kTokenKey, token);
    return token;
}

bool IsToken(const QString& text) {
    // Upper-case digits fail the check below, so only MakeToken's lower-case form counts as a
    // token.
    if (text.size() != kTokenLength) return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

bool TokenMatches(const QString& expected, const QString& given) {
    if (!IsToken(expected)) return false;
    // Every character of the expected token is compared whatever came before.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Past the end of a shorter given token, 0 is compared; no hexadecimal digit is 0, so a
        // mere prefix never matches.
        const ushort g = i < given.size() ? given.at(i).unicode() : 0;
        difference |= static_cast<unsigned>(g ^ expected.at(i).unicode());
    }
    return difference == 0;
}

}  // namespace web
}  // namespace olvane
