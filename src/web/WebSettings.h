#pragma once
// The web page's settings ("WebEnable", "WebPort", "WebAddress", "WebAllowTx" and the access
// token "WebToken" of "Setup") and the access token itself: 128 random bits as 32 lower-case
// hexadecimal digits, made the first time one is needed and stored with the settings. The token
// is a secret: nothing writes it to the trace.

#include <QString>

#include "links/PortSettings.h"

namespace olvane {

class CIni;

// The port's "WebEnable", "WebPort" and "WebAddress", and the page's own settings.
struct WebSettings : PortSettings {
    static constexpr int kDefaultPort = 8073;

    bool allowTx = false;  // "WebAllowTx"
    QString token;         // "WebToken" (empty: none made yet)

    static WebSettings Read(const CIni& ini);
};

namespace web {

// A new random access token.
QString MakeToken();
// The stored token; one is made and stored when there is none.
QString EnsureToken(CIni& ini);
// The token is well formed (what MakeToken makes); anything else is no token at all.
bool IsToken(const QString& text);
// Compares a given token with the expected one in a time that does not depend on where they
// differ; an empty or malformed expected token matches nothing.
bool TokenMatches(const QString& expected, const QString& given);

}  // namespace web
}  // namespace olvane
