#pragma once
// CMySliderControl: the tuning scale under the display. The left button, clicked or dragged,
// moves the handle; releasing it tunes to the position; releasing the right button opens the
// manual input. It takes the panel's colours.

#include <QSlider>

#include "controls/PanelColours.h"

namespace olvane {

class TuningSlider : public QSlider {
    Q_OBJECT
public:
    explicit TuningSlider(QWidget* parent = nullptr);
    void ApplyColours(const PanelColours& colours);

signals:
    void LeftReleased(int position);
    void RightReleased();

protected:
    int ValueAt(const QMouseEvent* event) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelColours colours_;
};

}  // namespace olvane
