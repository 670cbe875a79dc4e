/*
 * Keeps the tuning scale's range, in one of two forms. Band ranges are used as given.
 * General-coverage windows are recentred when the frequency jumps outside: with a window of
 * 7,000,000..8,000,000 and f at 8,200,000, it moves to 8,000,000..9,000,000, while f at 14,000,000
 * lands on 13,500,000..14,500,000.
 */
#include "TuningScale.h"

namespace olvane {

bool TuningScale::Update(int low, int high, int f, int lowerLimit) {
    if (hasLast_ && f == last_) return false;
    hasLast_ = true;
    last_ = f;
    if (low != -1) {
        start_ = low;
        end_ = high;
        visible_ = kBandScale;
    } else {
        // A general-coverage window: kept while f stays in it, moved by whole windows.
        if (visible_ != kGeneralScale || start_ < 0) {
            start_ = f - kWindow / 2;
        } else if (f > end_) {
            start_ = end_;
        } else if (f < start_) {
            start_ = start_ - kWindow;
        }
        // A window that would start below zero starts at the panel's lower limit instead.
        if (start_ < 0) start_ = lowerLimit;
        end_ = start_ + kWindow;
        if (f < start_ || f > end_) {
            start_ = f - kWindow / 2;
            if (start_ < 0) start_ = lowerLimit;
            end_ = start_ + kWindow;
        }
        visible_ = kGeneralScale;
    }
    position_ = f;
    return true;
}

}  // namespace olvane
