#pragma once
// The frequency display: the big numeric field with a "+" button above and a "-" button below
// each digit from 1 Hz to 1 GHz. The mouse wheel over the digits steps the digit under the
// pointer.

#include <QWidget>
#include <array>

#include "controls/PanelColours.h"
#include "panel/WheelNotches.h"

namespace olvane {

class CNumEdit;
class Panel;
class PanelButton;

class FrequencyDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr std::array<int, kColumns> kPlusIds = {1210, 1212, 1213, 1214, 1215,
                                                           1216, 1217, 1218, 1219, 1228};
    static constexpr std::array<int, kColumns> kMinusIds = {1211, 1220, 1221, 1222, 1223,
                                                            1224, 1225, 1226, 1227, 1229};

    FrequencyDisplay(Panel& panel, QWidget* parent = nullptr);

    void ShowState();
    void ApplyColours(const PanelColours& colours);
    CNumEdit* Display() const { return display_; }
    PanelButton* Plus(int column) const { return plus_[column]; }
    PanelButton* Minus(int column) const { return minus_[column]; }
    // The digit column (0 = 1 Hz) under a point of this widget, -1 left of the 1 GHz column.
    int ColumnAt(int x) const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Panel& panel_;
    CNumEdit* display_;
    std::array<PanelButton*, kColumns> plus_{};
    std::array<PanelButton*, kColumns> minus_{};
    WheelNotches notches_;
};

}  // namespace olvane
