/*
 * Reads the panel's three colours from "Setup" and derives shades and captions from them. Contrast
 * compares the relative luminance of two colours, ReadableOn uses it to choose black or white, and
 * Shift moves all three channels by the same amount.
 */
#include "PanelColours.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "base/Ini.h"

namespace olvane {

namespace {
Rgb readColour(const CIni& ini, const char* prefix, Rgb fallback) {
    const QString p = QString::fromLatin1(prefix);
    const QString setup = QStringLiteral("Setup");
    auto part = [&](const char* c, int def) {
        // The keys are the prefix plus the channel, as "BkgR", with the fallback's channel as the
        // default; values outside 0..255 are clamped.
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

namespace {
double luminance(const Rgb& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        // Each channel is linearised before the three are weighted.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}
}  // namespace

double PanelColours::Contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb PanelColours::ReadableOn(const Rgb& background) {
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // For the default red (255,0,0) the luminance is 0.2126: black gives 0.2626/0.05 ≈ 5.25 and
    // white 1.05/0.2626 ≈ 4.0, so black wins. A tie also goes to black.
    return Contrast(black, background) >= Contrast(white, background) ? black : white;
}

Rgb PanelColours::Shift(const Rgb& c, int delta) {
    // Shifting the default text (90,230,90) by 40 gives (130,255,130).
    auto clamp = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return {clamp(c.red), clamp(c.green), clamp(c.blue)};
}

}  // namespace olvane
