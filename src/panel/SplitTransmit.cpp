#include "SplitTransmit.h"

#include "ControlIds.h"
#include "Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {
vfo_t hamlibVfo(int vfo) {
    return vfo == 1 ? RIG_VFO_A : vfo == 2 ? RIG_VFO_B : RIG_VFO_C;
}
}  // namespace

int SplitTransmit::TransmitVfo() const {
    // SetSplit receives on A when the radio has not said which VFO is in use: B transmits then.
    const int vfo = panel_.State().vfo;
    return vfo == 2 || vfo == 3 ? 1 : 2;
}

int SplitTransmit::SetSplit(bool on) {
    const int vfo = panel_.State().vfo >= 1 && panel_.State().vfo <= 3 ? panel_.State().vfo : 1;
    const int result =
        panel_.Commands().ScriviSplitVfo(hamlibVfo(vfo), on, hamlibVfo(TransmitVfo()));
    if (result != RIG_OK) return result;
    PanelControls& controls = panel_.Controls();
    const bool changed = controls.Lit(ctl::kSplit) != on;
    controls.SetLit(ctl::kSplit, on);
    if (on) {
        // Split and a repeater shift exclude each other, as with the Split button.
        controls.SetLit(ctl::kDupPlus, false);
        controls.SetLit(ctl::kDupMinus, false);
    }
    panel_.UpdateStatusLines();
    if (changed) {
        emit panel_.PanelEvent(6, on ? 1 : 0);
        emit panel_.SplitAnnounced(on);
    }
    return RIG_OK;
}

int SplitTransmit::SetFrequency(int hz) {
    const int result = panel_.Commands().ScriviSplitFreq(hamlibVfo(TransmitVfo()), hz);
    if (result != RIG_OK) return result;
    panel_.State().otherVfo.frequency = hz;
    Show();
    return RIG_OK;
}

int SplitTransmit::SetMode(int modeIndex, int filter) {
    const rmode_t mode = ModeTable::ToHamlib(modeIndex);
    if (mode == RIG_MODE_NONE) return RigCommands::kNotAvailable;
    OtherVfo& other = panel_.State().otherVfo;
    if (filter < 1 || filter > 3)
        filter = other.filter >= 1 && other.filter <= 3 ? other.filter : 2;
    const int result = panel_.Commands().ScriviSplitModo(hamlibVfo(TransmitVfo()), mode, filter);
    if (result != RIG_OK) return result;
    other.modeText = ModeTable::Name(modeIndex);
    other.filter = filter;
    Show();
    return RIG_OK;
}

void SplitTransmit::Show() {
    // The status line announces the other VFO to the links and redraws the panel.
    panel_.UpdateStatusLines();
}

}  // namespace olvane
