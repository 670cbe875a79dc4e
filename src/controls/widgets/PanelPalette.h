#pragma once
// The panel's colours put on standard widgets through their palettes: the same colour in every
// state (active, inactive, disabled), as the panel shows them.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "controls/PanelColours.h"

namespace olvane {

inline QColor ToQColor(const Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

// The widget's role set to colour in all three colour groups.
inline void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const Rgb& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(colour));
    widget->setPalette(palette);
}

// A label's text.
inline void SetTextColour(QWidget* label, const Rgb& text) {
    SetPaletteColour(label, QPalette::WindowText, text);
}

// An input field's background and text.
inline void SetFieldColours(QWidget* field, const Rgb& background, const Rgb& text) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, ToQColor(background));
    palette.setColor(QPalette::Text, ToQColor(text));
    field->setPalette(palette);
}

}  // namespace olvane
