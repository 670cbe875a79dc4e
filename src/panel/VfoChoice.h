#pragma once
// The VFO choice dialog: asks which VFO is in use when the radio cannot tell.

namespace olvane {

struct VfoChoice {
    static constexpr const char* kCaption = "Olvane";
    static constexpr const char* kText = "Choose the VFO in Use";
    int choice = 0;  // 1 VFO A, 2 VFO B, 0 cancelled
};

}  // namespace olvane
