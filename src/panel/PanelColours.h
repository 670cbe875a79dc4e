#pragma once
// The panel's colour scheme: background, text and pressed-key colours from "Setup", and the
// shades derived from them for the different kinds of control.

namespace olvane {

class CIni;

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct PanelColours {
    Rgb background{0, 0, 0};
    Rgb text{90, 230, 90};
    Rgb checkOn{255, 0, 0};

    static PanelColours Read(const CIni& ini);

    Rgb LightBackground() const { return Shift(background, 80); }
    Rgb LightText() const { return Shift(text, 40); }
    Rgb DarkText() const { return Shift(text, -40); }

    // Each component moved by delta, kept within 0..255.
    static Rgb Shift(const Rgb& c, int delta);
};

}  // namespace olvane
