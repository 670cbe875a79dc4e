/*
 * Decides whether a web request may be served and how long a refusal waits. splitHost parses the
 * Host header that HostName, IsLoopbackHost and SameOrigin all rely on. CheckAccess applies these
 * and the token test in a fixed order. RefusalDelays keeps a release time per address, and Gate
 * combines the rules with those delays on its own steady clock.
 */
#include "WebAccess.h"

#include <QUrl>
#include <algorithm>

#include "WebSettings.h"

namespace olvane::web {

namespace {

// Host and port of "host[:port]" or "[v6]:port"; port -1 when not written.
std::pair<QString, int> splitHost(const QByteArray& text) {
    const QString host = QString::fromLatin1(text).trimmed().toLower();
    // A bracketed IPv6 literal; a missing ']' or anything after it other than ":port" makes the
    // header unusable.
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype end = host.indexOf(QLatin1Char(']'));
        if (end < 0) return {QString(), -1};
        const QString rest = host.mid(end + 1);
        bool ok = true;
        const int port = rest.startsWith(QLatin1Char(':')) ? rest.mid(1).toInt(&ok) : -1;
        if (!ok || (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))) return {QString(), -1};
        return {host.mid(1, end - 1), port};
    }
    // Otherwise the last colon separates the port; a colon with no number after it, as in "host:",
    // gives an empty host.
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return {host, -1};
    bool ok = false;
    const int port = host.mid(colon + 1).toInt(&ok);
    if (!ok) return {QString(), -1};
    return {host.left(colon), port};
}

}  // namespace

QString HostName(const QByteArray& host) {
    return splitHost(host).first;
}

bool IsLoopbackHost(const QByteArray& host) {
    const QString name = HostName(host);
    if (name == QLatin1String("localhost")) return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

bool SameOrigin(const QByteArray& origin, const QByteArray& host) {
    const QUrl url(QString::fromLatin1(origin.trimmed()), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.path().isEmpty() ||
        url.host().isEmpty())
        return false;
    const auto [name, port] = splitHost(host);
    if (name.isEmpty()) return false;
    // QUrl keeps an IPv6 host without its brackets, as splitHost does.
    return url.host().toLower() == name && url.port(80) == (port < 0 ? 80 : port);
}

Access CheckAccess(const AccessRules& rules, const RequestFacts& facts) {
    // The host check comes first, so a loopback-only page refuses a foreign Host even for assets;
    // the token is considered only after host and origin have passed.
    if (rules.loopbackOnly && !IsLoopbackHost(facts.host)) return Access::WrongHost;
    if (facts.webSocket && !SameOrigin(facts.origin, facts.host)) return Access::WrongOrigin;
    if (rules.loopbackOnly || facts.asset) return Access::Allowed;
    if (facts.token.isEmpty()) return Access::TokenRequired;
    return TokenMatches(rules.token, facts.token) ? Access::Allowed : Access::WrongToken;
}

bool RefusalDelays::Waiting(const QHostAddress& address, qint64 now) const {
    return until_.value(address.toString(), 0) > now;
}

qint64 RefusalDelays::Refuse(const QHostAddress& address, qint64 now) {
    // Old entries go, so the table holds only addresses that are waiting.
    for (auto it = until_.begin(); it != until_.end();)
        it = it.value() <= now ? until_.erase(it) : std::next(it);
    // Each refusal adds kDelayMs to any wait still running. At now 5000 with no wait, until
    // becomes 6000 and 1000 is returned; a second refusal at 5200 makes it 7000 and returns 1800.
    qint64& until = until_[address.toString()];
    until = std::max(until, now) + kDelayMs;
    return until - now;
}

Gate::Gate() {
    clock_.start();
}

Gate::Verdict Gate::Judge(const QHostAddress& peer, const RequestFacts& facts) {
    const qint64 now = clock_.elapsed();
    // A waiting peer is refused as WrongToken without its request being checked, and its wait
    // grows.
    if (delays_.Waiting(peer, now)) return {Access::WrongToken, delays_.Refuse(peer, now)};
    const Access access = CheckAccess(rules_, facts);
    return {access, IsGuess(access) ? delays_.Refuse(peer, now) : 0};
}

}  // namespace olvane::web
