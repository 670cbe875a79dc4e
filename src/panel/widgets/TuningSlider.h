#pragma once
// CMySliderControl: the tuning scale under the display. Releasing the left button tunes to the
// position; releasing the right button opens the manual input.

#include <QSlider>

namespace olvane {

class TuningSlider : public QSlider {
    Q_OBJECT
public:
    explicit TuningSlider(QWidget* parent = nullptr);

signals:
    void LeftReleased(int position);
    void RightReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace olvane
