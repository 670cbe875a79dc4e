#include "TuningSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "PanelPalette.h"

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
    if (colours == colours_) return;
    colours_ = colours;
    update();
}

// Drawn here in the panel's colours: a flat groove across the middle, the ticks below it and
// the handle centred on the position a click there would tune to.
void TuningSlider::paintEvent(QPaintEvent*) {
    constexpr int kGroove = 6;
    constexpr int kHandleWidth = 10;
    constexpr int kHandleHeight = 16;
    constexpr int kMinTickSpacing = 4;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(colours_.background));
    const int grooveTop = (height() - kGroove) / 2;
    painter.fillRect(QRect(0, grooveTop, width(), kGroove), ToQColor(colours_.LightBackground()));
    const QColor text = ToQColor(colours_.text);
    const auto at = [this](qint64 v) {
        return QStyle::sliderPositionFromValue(minimum(), maximum(), int(v), width());
    };
    const qint64 span = qint64(maximum()) - minimum();
    if (tickPosition() != NoTicks && tickInterval() > 0 && span > 0 &&
        span / tickInterval() <= width() / kMinTickSpacing) {
        painter.setPen(text);
        const int top = grooveTop + kGroove + 3;
        for (qint64 v = minimum(); v <= maximum(); v += tickInterval())
            painter.drawLine(at(v), top, at(v), height() - 1);
    }
    const int left = std::clamp(at(value()) - kHandleWidth / 2, 0, width() - kHandleWidth);
    painter.fillRect(QRect(left, (height() - kHandleHeight) / 2, kHandleWidth, kHandleHeight),
                     text);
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
