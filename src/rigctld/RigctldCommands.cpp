/*
 * Answers the commands of rigctld's protocol for the panel, each as a hamlib result code plus the
 * values to send back. Run dispatches on the command's id. Reads come from the panel's state and
 * lit controls rather than from the radio, except levels, which RigLink reads. Sets go through the
 * panel's own actions, the split helper split_, the PTT control or RigLink. Sets that act through
 * the panel clear the link's first failure beforehand, so that Outcome can tell a refusal from a
 * failed call. Lock mode, the last written transmit frequency and whether chk_vfo came are kept
 * between commands.
 */
#include "RigctldCommands.h"

#include <hamlib/rig.h>
#include <climits>
#include <cmath>

#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "panel/PttControl.h"
#include "panel/RigCommands.h"
#include "rig/ModeTable.h"
#include "rig/RigLink.h"

namespace olvane {

using rigctld::Command;
using rigctld::Id;

namespace {

// The levels this port reads and sets (STRENGTH is read only).
bool isCarriedLevel(setting_t level) {
    // GetLevel accepts all three of these levels; SetLevel also excludes STRENGTH.
    return level == RIG_LEVEL_STRENGTH || level == RIG_LEVEL_RFPOWER || level == RIG_LEVEL_AF;
}

QByteArray vfoName(int vfo) {
    // The panel numbers 1 to 4 map to A, B, C and the memory VFO. Any other number gives hamlib's
    // name for no VFO.
    switch (vfo) {
        case 1:
            return rig_strvfo(RIG_VFO_A);
        case 2:
            return rig_strvfo(RIG_VFO_B);
        case 3:
            return rig_strvfo(RIG_VFO_C);
        case 4:
            return rig_strvfo(RIG_VFO_MEM);
        default:
            return rig_strvfo(RIG_VFO_NONE);
    }
}

// A VFO name as the panel numbers it: 1 A, 2 B, 3 C; current for "currVFO"; 0 for a VFO the
// panel cannot choose; -1 for a name hamlib does not know.
int panelVfoOf(const QByteArray& name, int current) {
    const vfo_t vfo = rig_parse_vfo(name.constData());
    // An unknown name parses as RIG_VFO_NONE; callers answer that -1 with -RIG_EINVAL.
    if (vfo == RIG_VFO_NONE) return -1;
    if (vfo == RIG_VFO_A || vfo == RIG_VFO_MAIN || vfo == RIG_VFO_MAIN_A) return 1;
    if (vfo == RIG_VFO_B || vfo == RIG_VFO_SUB || vfo == RIG_VFO_SUB_A) return 2;
    if (vfo == RIG_VFO_C) return 3;
    if (vfo == RIG_VFO_CURR || vfo == RIG_VFO_VFO) return current;
    // Known VFOs the panel cannot select, such as the memory VFO or SUB_B, give 0, which callers
    // answer as not available.
    return 0;
}

const FunctionInfo* functionOf(setting_t bit) {
    // Walks every Function value from the first through Apf and returns the first entry whose
    // hamlib bit matches. A null result means no panel function carries that bit.
    for (int f = 0; f <= static_cast<int>(Function::Apf); ++f) {
        const FunctionInfo& info = RigCommands::Info(static_cast<Function>(f));
        if (info.bit == bit) return &info;
    }
    return nullptr;
}

// A frequency in whole hertz as the panel holds it; false for what it cannot hold.
bool frequencyOf(const QByteArray& text, int* hz) {
    double value = 0;
    if (!rigctld::ParseDouble(text, &value)) return false;
    // The value is rounded to whole hertz, so "14074000.4" gives 14074000. "0.4" rounds to 0 and
    // is refused, as is anything above INT_MAX.
    const double rounded = std::round(value);
    if (rounded < 1 || rounded > INT_MAX) return false;
    *hz = static_cast<int>(rounded);
    return true;
}

}  // namespace

int RigctldCommands::HamlibCode(int code) {
    // Off line is reported as a time-out, so clients see a radio that did not answer. Closing is
    // reported as an internal error. The panel's not-available codes become -RIG_ENAVAIL. A
    // positive code n becomes -n, and negative codes pass through unchanged.
    if (code == RIG_OK) return RIG_OK;
    if (code == RigLink::kOffLine) return -RIG_ETIMEOUT;
    if (code == RigLink::kClosing) return -RIG_EINTERNAL;
    if (code == RigCommands::kNotAvailable || code == RigCommands::kNoVfoOp) return -RIG_ENAVAIL;
    return code > 0 ? -code : code;
}

bool RigctldCommands::IsStateRead(const Command& command) {
    // A command with no spec counts as a state read. Every set counts as not a state read, and so
    // does GetLevel, which goes to the radio through RigLink.
    if (!command.spec) return true;
    switch (command.spec->id) {
        case Id::SetFreq:
        case Id::SetMode:
        case Id::SetVfo:
        case Id::SetSplitVfo:
        case Id::SetSplitFreq:
        case Id::SetSplitMode:
        case Id::SetPtt:
        case Id::SetLevel:
        case Id::GetLevel:
        case Id::SetFunc:
            return false;
        default:
            return true;
    }
}

RigctldCommands::Answer RigctldCommands::Run(const Command& command) {
    const PanelState& s = panel_.State();
    const QList<QByteArray>& a = command.args;
    switch (command.spec->id) {
        case Id::GetFreq:
            // The frequency is the panel's displayed one; the radio is not read.
            return {RIG_OK, {QByteArray::number(s.displayFrequency)}};
        case Id::SetFreq:
            return SetFrequency(a[0]);
        case Id::GetMode:
            return GetMode();
        case Id::SetMode:
            return SetMode(a[0], a[1]);
        case Id::GetVfo:
            return {RIG_OK, {vfoName(s.vfo)}};
        case Id::SetVfo:
            return SetVfo(a[0]);
        case Id::GetSplitVfo:
            return GetSplit();
        case Id::SetSplitVfo:
            return SetSplit(a[0], a[1]);
        case Id::GetSplitFreq:
            // The transmit VFO's frequency, split on or off, as hamlib reads it.
            return {RIG_OK, {QByteArray::number(TransmitFrequency())}};
        case Id::SetSplitFreq:
            return SetSplitFrequency(a[0]);
        case Id::GetSplitMode:
            return GetSplitMode();
        case Id::SetSplitMode:
            return SetSplitMode(a[0], a[1]);
        case Id::GetVfoInfo:
            return GetVfoInfo(a[0]);
        case Id::GetLockMode:
            return {RIG_OK, {lockMode_ ? "1" : "0"}};
        case Id::SetLockMode:
            return SetLockMode(a[0]);
        case Id::GetPtt:
            // Without a configured PTT, its state cannot be reported.
            if (!panel_.Ptt().Configured()) return {-RIG_ENAVAIL, {}};
            return {RIG_OK, {panel_.Ptt().Transmitting() ? "1" : "0"}};
        case Id::SetPtt:
            return SetPtt(a[0]);
        case Id::GetLevel:
            return GetLevel(a[0]);
        case Id::SetLevel:
            return SetLevel(a[0], a[1]);
        case Id::GetFunc:
            return GetFunction(a[0]);
        case Id::SetFunc:
            return SetFunction(a[0], a[1]);
        case Id::GetPowerstat:
            // The radio counts as on unless the panel marked it switched off.
            return {RIG_OK, {s.poweredOff ? "0" : "1"}};
        case Id::ChkVfo:
            // The flag only affects later DumpState answers; the command itself always answers 0.
            chkVfoDone_ = true;
            return {RIG_OK, {"0"}};
        case Id::DumpState:
            return DumpState();
        case Id::Quit:
            return {};
        case Id::Other:
            break;
    }
    // Other, and any id not handled above, is answered as not available.
    return {-RIG_ENAVAIL, {}};
}

int RigctldCommands::Outcome(bool took) {
    // Changed is emitted whether or not the set took.
    emit panel_.Changed();
    if (took) return RIG_OK;
    const int failure = panel_.Connection().Link().FirstFailure();
    // When the set did not take and no call failed, the panel refused it, so the answer is
    // -RIG_ERJCTED. This only holds if the caller cleared the failure before acting.
    return failure != RIG_OK ? HamlibCode(failure) : -RIG_ERJCTED;
}

int RigctldCommands::OtherVfo() const {
    // B gives A; every other VFO, C and memory included, gives B.
    return panel_.State().vfo == 2 ? 1 : 2;
}

int RigctldCommands::TransmitFrequency() const {
    const PanelState& s = panel_.State();
    // With split lit, the answer is the other VFO's frequency, or the displayed one while that is
    // still 0. Without split, take a display at 14074000 and a SetSplitFrequency of 14076000: the
    // answer stays 14076000 until the display leaves 14074000.
    if (panel_.Controls().Lit(ctl::kSplit))
        return s.otherVfo.frequency != 0 ? s.otherVfo.frequency : s.displayFrequency;
    // Without split the transmitter follows the receive frequency, unless "I" set it since.
    return writtenTx_ != 0 && writtenTxAt_ == s.displayFrequency ? writtenTx_ : s.displayFrequency;
}

int RigctldCommands::TransmitModeIndex() const {
    const PanelState& s = panel_.State();
    const int index = ModeTable::IndexOfName(s.otherVfo.modeText);
    // An empty or unknown mode text for the other VFO falls back to the receive mode.
    return index >= 0 && !s.otherVfo.modeText.isEmpty() ? index : s.modeIndex;
}

int RigctldCommands::FilterOfWidth(int modeIndex, long width) const {
    // A width of 0 asks for the normal filter (2); a negative width returns 0, meaning keep the
    // current filter.
    if (width == 0) return 2;
    if (width < 0) return 0;
    int filter = 0;
    long best = LONG_MAX;
    // Nearest passband wins, and ties keep the lower code. With passbands of 1800, 2400 and 3000
    // and a width of 2000, the distances are 200, 400 and 1000, giving filter 1. A mode with no
    // filter list reads 0 for all three, so code 1 wins.
    for (int code = 1; code <= 3; ++code) {
        const long distance = std::labs(Passband(modeIndex, code) - width);
        if (distance < best) best = distance, filter = code;
    }
    return filter;
}

long RigctldCommands::Passband(int modeIndex, int filter) const {
    const auto& passbands = panel_.Connection().Link().Capabilities().passbands;
    const auto it = passbands.find(ModeTable::ToHamlib(modeIndex));
    // A mode the model lists no filters for has a passband of 0.
    if (it == passbands.end()) return 0;
    // A filter code outside 1 to 3 reads the normal entry.
    return it->second[filter >= 1 && filter <= 3 ? filter - 1 : 1];
}

// --- Frequency, mode, VFO, split ------------------------------------------------------------

RigctldCommands::Answer RigctldCommands::SetFrequency(const QByteArray& text) {
    int hz = 0;
    if (!frequencyOf(text, &hz)) return {-RIG_EINVAL, {}};
    RigLink& link = panel_.Connection().Link();
    // Clearing first means FirstFailure reports only this change. Success needs the panel to be
    // ready and no call to have failed.
    link.ClearFailure();
    panel_.ApplyDisplayedFrequency(hz);
    return {Outcome(!panel_.State().panelNotReady && link.FirstFailure() == RIG_OK), {}};
}

RigctldCommands::Answer RigctldCommands::GetMode() {
    const PanelState& s = panel_.State();
    // An out-of-range mode index still answers RIG_OK, with an empty name and width 0.
    if (s.modeIndex < 0 || s.modeIndex >= ModeTable::kCount) return {RIG_OK, {"", "0"}};
    const rmode_t mode = ModeTable::ToHamlib(s.modeIndex);
    // The width is the model's passband for the current filter, not a measured value.
    return {RIG_OK, {rig_strrmode(mode), QByteArray::number(Passband(s.modeIndex, s.filter))}};
}

RigctldCommands::Answer RigctldCommands::SetMode(const QByteArray& name, const QByteArray& text) {
    long width = 0;
    if (!rigctld::ParseInt(text, &width)) return {-RIG_EINVAL, {}};
    const int index = ModeTable::FromHamlib(rig_parse_mode(name.constData()));
    if (index < 0) return {-RIG_EINVAL, {}};
    // Arguments are checked before lock mode, so bad input still fails. A locked mode is reported
    // as set without changing anything.
    if (lockMode_) return {RIG_OK, {}};
    // The panel knows three passbands per mode: the one nearest the asked width is taken;
    // 0 asks for the normal one and a negative width keeps the filter as it is.
    const int filter = FilterOfWidth(index, width);
    PanelState& s = panel_.State();
    panel_.Connection().Link().ClearFailure();
    // The filter is chosen only once the mode has taken. s is a reference, so each check reads the
    // state as the panel left it.
    if (s.modeIndex != index) panel_.ChooseModeName(ModeTable::Name(index));
    if (s.modeIndex == index && filter != 0 && s.filter != filter) panel_.ChooseFilter(filter);
    return {Outcome(s.modeIndex == index && (filter == 0 || s.filter == filter)), {}};
}

RigctldCommands::Answer RigctldCommands::SetVfo(const QByteArray& name) {
    const int vfo = panelVfoOf(name, panel_.State().vfo);
    // An unknown name gives -RIG_EINVAL; a VFO the panel cannot select gives -RIG_ENAVAIL.
    if (vfo < 0) return {-RIG_EINVAL, {}};
    if (vfo == 0) return {-RIG_ENAVAIL, {}};
    panel_.Connection().Link().ClearFailure();
    panel_.SelectVfo(vfo);
    const bool took = panel_.State().vfo == vfo;
    // The new VFO's mode, at once rather than at the poll's next mode read: a client asks
    // for it right after.
    if (took) panel_.Commands().LeggiModo();
    return {Outcome(took), {}};
}

RigctldCommands::Answer RigctldCommands::GetSplit() {
    const bool on = panel_.Controls().Lit(ctl::kSplit);
    const int current = panel_.State().vfo;
    // Split transmits on the other VFO (on A from VFO C), as the panel's split button sets it.
    const int tx = !on ? current : current == 3 ? 1 : OtherVfo();
    return {RIG_OK, {on ? "1" : "0", vfoName(tx)}};
}

RigctldCommands::Answer RigctldCommands::SetSplit(const QByteArray& split,
                                                  const QByteArray& txVfo) {
    long value = 0;
    if (!rigctld::ParseInt(split, &value)) return {-RIG_EINVAL, {}};
    // The transmit VFO name is only checked to be one hamlib knows. split_ receives just on or
    // off.
    if (panelVfoOf(txVfo, panel_.State().vfo) < 0) return {-RIG_EINVAL, {}};
    // hamlib's split call on the VFO that transmits: no VFO is left, nothing synchronises.
    return {HamlibCode(split_.SetSplit(value != 0)), {}};
}

RigctldCommands::Answer RigctldCommands::SetSplitFrequency(const QByteArray& text) {
    int hz = 0;
    if (!frequencyOf(text, &hz)) return {-RIG_EINVAL, {}};
    const int result = split_.SetFrequency(hz);
    // The written frequency is remembered together with the display it was set against, for
    // TransmitFrequency to use while split is off.
    if (result == RIG_OK) {
        writtenTx_ = hz;
        writtenTxAt_ = panel_.State().displayFrequency;
    }
    return {HamlibCode(result), {}};
}

RigctldCommands::Answer RigctldCommands::SetSplitMode(const QByteArray& name,
                                                      const QByteArray& text) {
    long width = 0;
    if (!rigctld::ParseInt(text, &width)) return {-RIG_EINVAL, {}};
    const int index = ModeTable::FromHamlib(rig_parse_mode(name.constData()));
    if (index < 0) return {-RIG_EINVAL, {}};
    // The width is mapped to a filter code in the same way as in SetMode.
    return {HamlibCode(split_.SetMode(index, FilterOfWidth(index, width))), {}};
}

RigctldCommands::Answer RigctldCommands::GetSplitMode() {
    const int index = TransmitModeIndex();
    if (index < 0 || index >= ModeTable::kCount) return {RIG_OK, {"", "0"}};
    const auto& other = panel_.State().otherVfo;
    // The other VFO's filter is used only when its mode is known; otherwise the receive filter is
    // used.
    const int filter = other.modeText.isEmpty() ? panel_.State().filter : other.filter;
    return {
        RIG_OK,
        {rig_strrmode(ModeTable::ToHamlib(index)), QByteArray::number(Passband(index, filter))}};
}

RigctldCommands::Answer RigctldCommands::GetVfoInfo(const QByteArray& name) {
    const PanelState& s = panel_.State();
    const int vfo = panelVfoOf(name, s.vfo);
    if (vfo < 0) return {-RIG_EINVAL, {}};
    if (vfo == 0) return {-RIG_ENAVAIL, {}};
    const QByteArray split = panel_.Controls().Lit(ctl::kSplit) ? "1" : "0";
    // The current VFO is answered from the receive values. Any other VFO the panel can select is
    // answered from the one other VFO the panel holds. The fields are frequency, mode, width,
    // split and a fixed 0.
    if (vfo == s.vfo) {
        const Answer mode = GetMode();
        return {RIG_OK,
                {QByteArray::number(s.displayFrequency), mode.values.value(0), mode.values.value(1),
                 split, "0"}};
    }
    const Answer mode = GetSplitMode();
    // An unknown other frequency (0) falls back to the displayed one.
    const int other = s.otherVfo.frequency != 0 ? s.otherVfo.frequency : s.displayFrequency;
    return {RIG_OK,
            {QByteArray::number(other), mode.values.value(0), mode.values.value(1), split, "0"}};
}

RigctldCommands::Answer RigctldCommands::SetLockMode(const QByteArray& text) {
    long value = 0;
    if (!rigctld::ParseInt(text, &value)) return {-RIG_EINVAL, {}};
    // Any nonzero value turns lock mode on.
    lockMode_ = value != 0;
    return {RIG_OK, {}};
}

// --- PTT, levels, functions -----------------------------------------------------------------

RigctldCommands::Answer RigctldCommands::SetPtt(const QByteArray& text) {
    long value = 0;
    if (!rigctld::ParseInt(text, &value)) return {-RIG_EINVAL, {}};
    const int result = panel_.Ptt().SetPtt(value != 0);
    // A PTT refusal is answered as invalid input; other results go through HamlibCode.
    return {result == PttControl::kRefused ? -RIG_EINVAL : HamlibCode(result), {}};
}

RigctldCommands::Answer RigctldCommands::GetLevel(const QByteArray& name) {
    const setting_t level = rig_parse_level(name.constData());
    if (level == RIG_LEVEL_NONE) return {-RIG_EINVAL, {}};
    RigLink& link = panel_.Connection().Link();
    // Levels outside this set, or levels the model cannot read, are not available.
    if (!isCarriedLevel(level) || !link.HasGetLevel(level)) return {-RIG_ENAVAIL, {}};
    value_t value{};
    const int result = link.GetLevel(level, &value);
    if (result != RIG_OK) return {HamlibCode(result), {}};
    return {
        RIG_OK,
        {RIG_LEVEL_IS_FLOAT(level) ? rigctld::FormatFloat(value.f) : QByteArray::number(value.i)}};
}

RigctldCommands::Answer RigctldCommands::SetLevel(const QByteArray& name, const QByteArray& text) {
    const setting_t level = rig_parse_level(name.constData());
    if (level == RIG_LEVEL_NONE || level == RIG_LEVEL_STRENGTH || !isCarriedLevel(level))
        return {-RIG_ENAVAIL, {}};
    double number = 0;
    if (!rigctld::ParseDouble(text, &number)) return {-RIG_EINVAL, {}};
    value_t value{};
    // Both levels SetLevel carries are float levels in hamlib, so the number goes into value.f.
    value.f = static_cast<float>(number);
    return {HamlibCode(panel_.Connection().Link().SetLevel(level, value)), {}};
}

RigctldCommands::Answer RigctldCommands::GetFunction(const QByteArray& name) {
    const setting_t bit = rig_parse_func(name.constData());
    if (bit == RIG_FUNC_NONE) return {-RIG_EINVAL, {}};
    const FunctionInfo* info = functionOf(bit);
    if (!info || !panel_.Connection().Link().HasGetFunc(bit)) return {-RIG_ENAVAIL, {}};
    // The answer is the panel control's light, not a radio read. The model must still be able to
    // read the function.
    return {RIG_OK, {panel_.Controls().Lit(info->control) ? "1" : "0"}};
}

RigctldCommands::Answer RigctldCommands::SetFunction(const QByteArray& name,
                                                     const QByteArray& text) {
    const setting_t bit = rig_parse_func(name.constData());
    const FunctionInfo* info = bit == RIG_FUNC_NONE ? nullptr : functionOf(bit);
    // An unknown name, or one no panel function carries, is answered as not available rather than
    // invalid.
    if (!info) return {-RIG_ENAVAIL, {}};
    long on = 0;
    if (!rigctld::ParseInt(text, &on)) return {-RIG_EINVAL, {}};
    const int result = panel_.Commands().SettaFunzione(info->function, on != 0);
    // Changed is emitted whatever the result.
    emit panel_.Changed();
    return {HamlibCode(result), {}};
}

RigctldCommands::Answer RigctldCommands::DumpState() {
    const RigCapabilities& caps = panel_.Connection().Link().Capabilities();
    // An empty dump description is answered as an internal error.
    if (caps.rigctldState.isEmpty()) return {-RIG_EINTERNAL, {}};
    // rigctld adds its settings once any client has sent "\chk_vfo", on every connection.
    return {RIG_OK, {caps.rigctldState + (chkVfoDone_ ? caps.rigctldSettings : QByteArray())}};
}

}  // namespace olvane
