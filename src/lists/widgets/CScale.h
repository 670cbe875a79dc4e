#pragma once
// The Bands tab page: three page buttons, four band labels and four tuning scales, shown from
// and forwarded to a BandScales. The scales take their bands at the page's first painting.

#include <QWidget>
#include <array>

class QPushButton;

namespace olvane {

class BandScales;
class Services;
class TuningSlider;

class CScale : public QWidget {
    Q_OBJECT
public:
    CScale(BandScales& model, Services& app, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowState();

    BandScales& model_;
    std::array<QPushButton*, 3> pages_{};
    std::array<QPushButton*, 4> labels_{};
    std::array<TuningSlider*, 4> scales_{};
};

}  // namespace olvane
