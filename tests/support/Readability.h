#pragma once
// How well the text of a drawn control reads, measured on its picture the way the web's
// accessibility guidelines define contrast: its background is the colour most of its inside
// has, its text the colour that stands out most from it (the cores of the letters).

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace olvane::test {

inline double Luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a control's text with its background, its border left out.
// The colours of a control as drawn, inside a border of the given width, with their counts.
inline QHash<QRgb, int> DrawnColours(QWidget* control, int border = 3) {
    const QImage picture = control->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = border; y < picture.height() - border; ++y)
        for (int x = border; x < picture.width() - border; ++x) ++counts[picture.pixel(x, y)];
    return counts;
}

// The colour most of the control is drawn in: its background.
inline QColor Background(const QHash<QRgb, int>& counts) {
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    return QColor(background);
}

inline QColor Background(QWidget* control, int border = 3) {
    return Background(DrawnColours(control, border));
}

inline double Readability(QWidget* control, int border = 3) {
    const QHash<QRgb, int> counts = DrawnColours(control, border);
    const QColor background = Background(counts);
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(background, QColor(it.key())));
    return best;
}

}  // namespace olvane::test
