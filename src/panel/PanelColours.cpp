/*
 * Reads the panel's three colours from the "Setup" section and derives lighter or darker shades by
 * shifting each component, kept within 0..255.
 */
#include "PanelColours.h"

#include <QString>
#include <algorithm>

#include "app/Ini.h"

namespace olvane {

namespace {
Rgb readColour(const CIni& ini, const char* prefix, Rgb fallback) {
    const QString p = QString::fromLatin1(prefix);
    const QString setup = QStringLiteral("Setup");
    auto part = [&](const char* c, int def) {
        // The key is the prefix plus R, G or B, such as "BkgR"; a missing key falls back to the
        // default's component, and a stored 300 reads as 255.
        return std::clamp(ini.GetInt(setup, p + QLatin1String(c), def), 0, 255);
    };
    return {part("R", fallback.red), part("G", fallback.green), part("B", fallback.blue)};
}
}  // namespace

PanelColours PanelColours::Read(const CIni& ini) {
    PanelColours c;
    c.background = readColour(ini, "Bkg", c.background);
    c.text = readColour(ini, "Text", c.text);
    c.checkOn = readColour(ini, "CheckOn", c.checkOn);
    return c;
}

Rgb PanelColours::Shift(const Rgb& c, int delta) {
    // For example, text {90,230,90} shifted by 40 gives {130,255,130}.
    auto clamp = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return {clamp(c.red), clamp(c.green), clamp(c.blue)};
}

}  // namespace olvane
