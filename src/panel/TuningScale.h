#pragma once
// The tuning scale under the display: a band's range, or in general coverage a window of 1 MHz
// that moves by whole windows as the frequency leaves it.

namespace olvane {

class TuningScale {
public:
    static constexpr int kBandScale = 1236;
    static constexpr int kGeneralScale = 1250;
    static constexpr int kWindow = 1000000;

    // Returns false when f equals the previous call's frequency (nothing to redraw).
    bool Update(int low, int high, int f, int lowerLimit);

    int Start() const { return start_; }
    int End() const { return end_; }
    int Position() const { return position_; }
    int Visible() const { return visible_; }  // kBandScale, kGeneralScale, or 0 before the first

private:
    int start_ = -1;
    int end_ = -1;
    int position_ = 0;
    int last_ = -1;
    bool hasLast_ = false;
    int visible_ = 0;
};

}  // namespace olvane
