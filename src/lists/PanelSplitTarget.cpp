/*
 * Adapts SplitTarget calls to the panel. Reads go to the panel's state, and the three split writes
 * go to its command set, with the integer VFO values cast to vfo_t; each write returns the command
 * set's result.
 */
#include "PanelSplitTarget.h"

#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

int PanelSplitTarget::CheckCurrentVfo() {
    return panel_.CheckCurrentVfo();
}

int PanelSplitTarget::DisplayedFrequency() {
    return panel_.State().displayFrequency;
}

int PanelSplitTarget::ScriviSplitFreq(int vfo, int hz) {
    return panel_.Commands().ScriviSplitFreq(static_cast<vfo_t>(vfo), hz);
}

int PanelSplitTarget::ScriviSplitModo(int vfo, int modeIndex, int filter) {
    // The list's mode index is converted by ModeTable::ToHamlib before it is sent.
    return panel_.Commands().ScriviSplitModo(static_cast<vfo_t>(vfo),
                                             ModeTable::ToHamlib(modeIndex), filter);
}

int PanelSplitTarget::ScriviSplitVfo(int rxVfo, bool on, int txVfo) {
    return panel_.Commands().ScriviSplitVfo(static_cast<vfo_t>(rxVfo), on,
                                            static_cast<vfo_t>(txVfo));
}

void PanelSplitTarget::ShowSplitOn(const QString& modeName, int frequency, int filter) {
    // Sets the shown state from the values just sent, without reading them back from the radio,
    // and lights the Split control.
    PanelState& state = panel_.State();
    state.modeName = modeName;
    state.otherVfo.frequency = frequency;
    state.otherVfo.modeText = modeName;
    state.otherVfo.filter = filter;
    panel_.Controls().SetLit(ctl::kSplit, true);
}

void PanelSplitTarget::Refresh() {
    panel_.Refresh();
}

}  // namespace olvane
