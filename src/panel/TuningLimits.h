#pragma once
// The tuning range a model reports, in the whole hertz the panel keeps. hamlib gives ranges as
// doubles: some receivers reach above what an int holds, and some models report no range at all
// (a range of zero width), which means no limit from the model.

#include <algorithm>
#include <climits>
#include <utility>

namespace olvane {

inline std::pair<int, int> ModelTuningRange(double start, double end) {
    if (!(end > start) || end <= 0) return {1, INT_MAX};
    auto hz = [](double v) { return static_cast<int>(std::clamp<double>(v, 1, INT_MAX)); };
    return {hz(start), hz(end)};
}

}  // namespace olvane
