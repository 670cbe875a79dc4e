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
    bool operator==(const PanelColours&) const = default;

    static PanelColours Read(const CIni& ini);

    Rgb LightBackground() const { return Shift(background, 80); }
    Rgb LightText() const { return Shift(text, 40); }
    Rgb DarkText() const { return Shift(text, -40); }

    // A lit button: its face takes the check-on colour and its caption whichever of black and
    // white stands out more on it, so the caption stays readable whatever the colour.
    Rgb LitFace() const { return checkOn; }
    Rgb LitCaption() const { return ReadableOn(checkOn); }

    // Each component moved by delta, kept within 0..255.
    static Rgb Shift(const Rgb& c, int delta);
    // Black or white, whichever contrasts more with the background.
    static Rgb ReadableOn(const Rgb& background);
    // The contrast ratio of two colours as the web's accessibility guidelines measure it, from
    // their relative luminance: 1 (none) to 21 (black on white).
    static double Contrast(const Rgb& a, const Rgb& b);
};

}  // namespace olvane
