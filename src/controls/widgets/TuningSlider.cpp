#include "TuningSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace olvane {

TuningSlider::TuningSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setToolTip(QStringLiteral("Tuning Scale --- Right Click for manual input"));
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(100000);
    setFocusPolicy(Qt::NoFocus);
    // The right button is the manual input's: no context menu here, nor the window's (which a
    // scale without a menu of its own would hand the click to).
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TuningSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return;
    if (event->button() == Qt::LeftButton) {
        // A click anywhere on the scale moves the handle there.
        setSliderDown(true);
        setValue(ValueAt(event));
        return;
    }
    QSlider::mousePressEvent(event);
}

int TuningSlider::ValueAt(const QMouseEvent* event) const {
    const int x = std::clamp(static_cast<int>(event->position().x()), 0, width());
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x, width());
}

void TuningSlider::mouseMoveEvent(QMouseEvent* event) {
    // Dragged with the left button: the handle follows; the tuning comes with the release.
    if (isSliderDown() && (event->buttons() & Qt::LeftButton)) {
        setValue(ValueAt(event));
        return;
    }
    QSlider::mouseMoveEvent(event);
}

void TuningSlider::ApplyColours(const PanelColours& colours) {
    auto css = [](const Rgb& c) {
        return QStringLiteral("rgb(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
    };
    setStyleSheet(
        QStringLiteral("QSlider { background: %1; }"
                       " QSlider::groove:horizontal { background: %2; height: 6px; }"
                       " QSlider::handle:horizontal { background: %3; width: 10px;"
                       " margin: -5px 0; }")
            .arg(css(colours.background), css(colours.LightBackground()), css(colours.text)));
}

void TuningSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit RightReleased();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        setSliderDown(false);
        emit LeftReleased(value());
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

}  // namespace olvane
