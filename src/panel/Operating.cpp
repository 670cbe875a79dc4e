// The operating controls: VFOs, A=B, split, the mode, filter and band menus.

#include "ControlIds.h"
#include "Panel.h"
#include "VfoChoice.h"
#include "base/Services.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {
// 1 maps to A and 2 to B; any other value maps to C.
int vfoButton(int vfo) {
    return vfo == 1 ? ctl::kVfoA : vfo == 2 ? ctl::kVfoB : ctl::kVfoC;
}
// The ModeTable index whose successful write reads duplex back instead of clearing the duplex
// buttons.
constexpr int kFmIndex = 5;
}  // namespace

// VFO C is written as code 4. Only after a successful write is the VFO being left saved into
// otherVfo, and only when it is a valid VFO different from the new one.
int Panel::SelectVfo(int vfo) {
    if (vfo < 1 || vfo > 3) return RigCommands::kNoVfoOp;
    const int result = commands_.ScriviVFO(vfo == 3 ? 4 : vfo);
    if (result != RIG_OK) return result;
    if (state_.vfo >= 1 && state_.vfo <= 3 && state_.vfo != vfo) {
        state_.otherVfo.frequency = state_.displayFrequency;
        state_.otherVfo.modeText = controls_.Caption(ctl::kMode);
        state_.otherVfo.filter = commands_.FilterCodeOfCaption(controls_.Caption(ctl::kFilter));
    }
    // Exactly one VFO button ends up lit.
    for (int v = 1; v <= 3; ++v) controls_.SetLit(vfoButton(v), v == vfo);
    emit commands_.MemoryIndicator(false);
    state_.vfo = vfo;
    emit PanelEvent(75, vfo);
    Refresh();
    return result;
}

int Panel::CopyVfoAtoB() {
    // Code 0 is the A=B write. On success, otherVfo takes the display frequency and the momentary
    // button is unlit.
    const int result = commands_.ScriviVFO(0);
    if (result != RIG_OK) return result;
    state_.otherVfo.frequency = state_.displayFrequency;
    Refresh();
    controls_.SetLit(ctl::kVfoAtoB, false);
    return result;
}

int Panel::CheckCurrentVfo() {
    // Lit buttons override the radio's answer, and later tests win: C over B over A.
    int vfo = commands_.LeggiVfo(false);
    if (controls_.Lit(ctl::kVfoA)) vfo = 1;
    if (controls_.Lit(ctl::kVfoB)) vfo = 2;
    if (controls_.Lit(ctl::kVfoC)) vfo = 3;
    state_.vfo = vfo;
    if (vfo != 0) return vfo;
    emit Beep();
    VfoChoice choice;
    app_.Dialogs().Run(choice, 0);
    // Only A or B is accepted from the dialog; any other choice returns 0.
    if (state_.closing || (choice.choice != 1 && choice.choice != 2)) return 0;
    SelectVfo(choice.choice);
    return state_.vfo;
}

int Panel::ToggleSplit() {
    const int vfo = CheckCurrentVfo();
    if (vfo == 0) return RigCommands::kNoVfoOp;
    const bool on = !controls_.Lit(ctl::kSplit);
    // The button is lit before the write and switched back if the write fails.
    controls_.SetLit(ctl::kSplit, on);
    int result = -1;
    if (vfo == 1)
        result = commands_.ScriviSplitVfo(RIG_VFO_A, on, RIG_VFO_B);
    else if (vfo == 2)
        result = commands_.ScriviSplitVfo(RIG_VFO_B, on, RIG_VFO_A);
    else if (vfo == 3)
        result = commands_.ScriviSplitVfo(RIG_VFO_C, on, RIG_VFO_A);
    if (result != RIG_OK) {
        controls_.SetLit(ctl::kSplit, !on);
        emit Changed();
        return result;
    }
    if (on) {
        // Visit the other VFO so that the status line knows what it holds.
        SelectVfo(vfo == 2 ? 1 : vfo == 1 ? 2 : 1);
        SelectVfo(vfo);
        controls_.SetLit(ctl::kDupPlus, false);
        controls_.SetLit(ctl::kDupMinus, false);
    } else {
        // Turning split off reads duplex back from the radio.
        commands_.LeggiDup();
    }
    UpdateStatusLines();
    emit PanelEvent(6, on ? 1 : 0);
    emit SplitAnnounced(on);
    return result;
}

int Panel::ChooseMode(int item) {
    // An item out of range becomes an empty name, which only reads the mode back.
    return ChooseModeName(item >= 0 && item < state_.menuModes.size() ? state_.menuModes[item]
                                                                      : QString());
}

int Panel::ChooseModeName(const QString& name) {
    const int index = name.isEmpty() ? -1 : ModeTable::IndexOfName(name);
    if (index < 0) {
        // Nothing to write: the mode is read again, as after any choice.
        commands_.LeggiModo();
        return -RIG_EINVAL;
    }
    // The Mode button shows the new mode only once the radio took it.
    const int result = commands_.ScriviModo(index, 0);
    if (result == RIG_OK) {
        if (index == kFmIndex) {
            commands_.LeggiDup();
        } else {
            controls_.SetLit(ctl::kDupPlus, false);
            controls_.SetLit(ctl::kDupMinus, false);
        }
    }
    // The radio's answer wins; a radio that did not answer the write is not asked again.
    if (!RigLink::IsLost(result) && result != RigLink::kOffLine) commands_.LeggiModo();
    UpdateStatusLines();
    emit Changed();
    // A mode the radio took but shows otherwise (it changed it) is not what was asked.
    return result == RIG_OK && state_.modeIndex != index ? -RIG_ERJCTED : result;
}

int Panel::ChooseFilter(int code) {
    // Writes the current mode again with the new filter code.
    const int result = commands_.ScriviModo(state_.modeIndex, code);
    UpdateStatusLines();
    TrackBand();
    emit Changed();
    return result;
}

void Panel::RecallBand(int band, int frequency) {
    if (band < 0 || band >= BandTable::kRows) return;
    const BandRow& row = bands_.Row(band);
    // Tracking stays off during the writes and is turned back on on both paths.
    state_.bandTracking = false;
    // A frequency outside the row's limits, or 0, falls back to the row's last frequency. If that
    // is also 0, no frequency is written but the mode still is.
    if (frequency < row.limits.low || frequency > row.limits.high) frequency = 0;
    if (frequency == 0) frequency = row.lastFrequency;
    // A failed frequency write skips the mode write.
    if (frequency != 0 && WriteFrequency(frequency) != RIG_OK) {
        state_.bandTracking = true;
        TrackBand();
        return;
    }
    commands_.ScriviModo(row.lastMode, row.lastFilter);
    Refresh();
    state_.bandTracking = true;
    TrackBand();
    emit Changed();
}

}  // namespace olvane
