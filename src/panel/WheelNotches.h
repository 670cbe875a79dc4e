#pragma once
// Turns wheel angle deltas into notches. A classic wheel sends 120 units (eighths of a degree)
// per notch; high-resolution wheels and touchpads send many small deltas for the same turn.
// The deltas add up, and each full 120 units is one notch; turning the other way starts over.

#include <cstdlib>

namespace olvane {

class WheelNotches {
public:
    static constexpr int kUnitsPerNotch = 120;

    // Adds a delta; returns the whole notches it completes (negative: turned down).
    int Add(int delta) {
        if ((delta > 0 && sum_ < 0) || (delta < 0 && sum_ > 0)) sum_ = 0;
        sum_ += delta;
        const int notches = sum_ / kUnitsPerNotch;
        sum_ -= notches * kUnitsPerNotch;
        return notches;
    }
    void Reset() { sum_ = 0; }

private:
    int sum_ = 0;
};

}  // namespace olvane
