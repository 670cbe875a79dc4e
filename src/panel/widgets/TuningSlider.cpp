/*
 * Turns a horizontal QSlider into a click-to-position scale. A left press jumps the handle to the
 * pointer and holds it down, and the left release reports the final value. A right click never
 * moves the handle; its release only emits RightReleased. Other buttons keep QSlider's behaviour.
 */
#include "TuningSlider.h"

#include <QMouseEvent>
#include <QStyle>

namespace olvane {

TuningSlider::TuningSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setToolTip(QStringLiteral("Tuning Scale --- Right Click for manual input"));
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(100000);
    setFocusPolicy(Qt::NoFocus);
}

void TuningSlider::mousePressEvent(QMouseEvent* event) {
    // Swallowed, so QSlider does not move or grab the handle on a right press.
    if (event->button() == Qt::RightButton) return;
    if (event->button() == Qt::LeftButton) {
        // A click anywhere on the scale moves the handle there.
        setSliderDown(true);
        // The pointer's x is mapped linearly over the whole width. With range 0..1000 and width
        // 200, x=50 gives 250.
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(),
                                                 static_cast<int>(event->position().x()), width()));
        return;
    }
    QSlider::mousePressEvent(event);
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
