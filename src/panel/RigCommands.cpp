/*
 * Carries out the panel's exchanges with the radio through the RigLink and mirrors each answer
 * into PanelState, the panel controls and the signals. Most operations wrap their hamlib call in
 * Begin and End. Begin traces the label and, for frequency, mode, VFO, split and memory exchanges,
 * raises commandRunning. End clears that flag, flips the activity flag and traces the result.
 * Reads set state and controls from the radio, some only when the value differs from what the
 * panel holds. Writes update them only after the radio accepts. Failed frequency, mode, VFO and
 * split exchanges go through Reset to the handler set with SetResetHandler; other failures are
 * returned as they are.
 */
#include "RigCommands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "ControlIds.h"
#include "PanelControls.h"
#include "PanelState.h"
#include "base/Services.h"
#include "rig/ModeTable.h"
#include "rig/RigLink.h"
#include "rig/TraceFile.h"

namespace olvane {

namespace {

// Text ids, loaded through LoadText, of the translated captions for filter codes 1, 2 and 3,
// indexed by code minus one.
constexpr int kFilterTexts[] = {1393, 1394, 1395};

// One row per Function, in the enum's order. Info indexes this array by the enum value, so a row
// out of order gives a function another row's labels, hamlib bit, button and event code.
const std::array<FunctionInfo, 15> kFunctions = {{
    {Function::NB, "LeggiNB", "SettaNB", RIG_FUNC_NB, ctl::kNB, 28},
    {Function::NR, "LeggiNR", "SettaNR", RIG_FUNC_NR, ctl::kNR, 30},
    {Function::ANF, "LeggiAnf", "SettaAnf", RIG_FUNC_ANF, ctl::kANF, 32},
    {Function::Tone, "LeggiToni", "SettaToni", RIG_FUNC_TONE, ctl::kTone, 39},
    {Function::Tsql, "LeggiTsql", "SettaTsql", RIG_FUNC_TSQL, ctl::kTSQL, 41},
    {Function::Vox, "LeggiVox", "SettaVox", RIG_FUNC_VOX, ctl::kVox, 46},
    {Function::SBkin, "LeggiBkin", "SettaBkin", RIG_FUNC_SBKIN, ctl::kSBKin, 48},
    {Function::Comp, "LeggiComp", "SettaComp", RIG_FUNC_COMP, ctl::kComp, 50},
    {Function::FBkin, "LeggiFBkin", "SettaFBkin", RIG_FUNC_FBKIN, ctl::kFBKin, 76},
    {Function::Fagc, "LeggiFagc", "SettaFagc", RIG_FUNC_FAGC, ctl::kFAGC, 78},
    {Function::Aip, "LeggiAip", "SettaAip", RIG_FUNC_AIP, ctl::kAIP, 80},
    {Function::SqlM, "LeggiSqlM", "SettaSqlM", RIG_FUNC_SQL, ctl::kSQL, 82},
    {Function::Mn, "LeggiMn", "SettaMn", RIG_FUNC_MN, ctl::kMN, 84},
    {Function::Mon, "LeggiMon", "SettaMon", RIG_FUNC_MON, ctl::kMon, 86},
    {Function::Apf, "LeggiApf", "SettaApf", RIG_FUNC_APF, ctl::kAPF, 88},
}};

}  // namespace

RigCommands::RigCommands(Services& app, RigLink& link, TraceFile& trace, PanelState& state,
                         PanelControls& controls)
    : app_(app), link_(link), trace_(trace), state_(state), controls_(controls) {}

// --- Convention -------------------------------------------------------------------------

void RigCommands::Begin(const QByteArray& label, bool running) {
    trace_.Trace(label);
    // Only exchanges marked running raise commandRunning. End clears the flag whatever Begin set.
    if (running) state_.commandRunning = true;
}

int RigCommands::End(const QByteArray& label, int result) {
    // The flag is cleared unconditionally, so an exchange begun without running also leaves it
    // down. The activity flag flips once for each finished exchange.
    state_.commandRunning = false;
    ToggleActivity();
    trace_.Trace(label, result);
    return result;
}

// The handler runs only when one was set. Its own return value is dropped, and the caller gets the
// original failure code.
int RigCommands::Reset(int result) {
    if (reset_) reset_(result);
    return result;
}

void RigCommands::ToggleActivity() {
    state_.activity = !state_.activity;
}

// --- Frequency, mode, VFO, split ---------------------------------------------------------

int RigCommands::LeggiFrequenza() {
    Begin("LeggiFrequenza", true);
    double hz = 0;
    // A failed read resets through the handler and leaves both frequencies as they were.
    const int result = End("LeggiFrequenza", link_.GetFreq(&hz));
    if (result != RIG_OK) return Reset(result);
    // Some receivers tune above what the panel's whole hertz hold: shown at the top.
    const int f = static_cast<int>(std::clamp<double>(hz, 0, INT_MAX));
    // Only a changed value updates both frequencies and fires the three signals; reading the same
    // frequency again emits nothing. The clamp turns 3.2e9 Hz into INT_MAX and a negative reading
    // into 0.
    if (f != state_.displayFrequency) {
        state_.displayFrequency = f;
        state_.currentFrequency = f;
        emit FrequencyAnnounced(f);
        emit DisplayedFrequencyRead();
        emit PanelEvent(0, f);
    }
    return result;
}

int RigCommands::ScriviFrequenza(int hz) {
    Begin("ScriviFrequenza", true);
    const int result = End("ScriviFrequenza", link_.SetFreq(hz));
    if (result != RIG_OK) return Reset(result);
    // The written value goes only to currentFrequency. The announcement and event carry
    // displayFrequency, which only LeggiFrequenza changes in this file.
    state_.currentFrequency = hz;
    emit FrequencyAnnounced(state_.displayFrequency);
    emit PanelEvent(0, state_.displayFrequency);
    return result;
}

int RigCommands::FilterCodeOfCaption(const QString& caption) const {
    // For each code, this tries the English name and then the translated text, ignoring case.
    // "normal" gives 2, and a caption matching no code gives 0.
    for (int code = 1; code <= 3; ++code) {
        const QString english = code == 1 ? "Narrow" : code == 2 ? "Normal" : "Wide";
        if (caption.compare(english, Qt::CaseInsensitive) == 0 ||
            caption.compare(app_.LoadText(kFilterTexts[code - 1]), Qt::CaseInsensitive) == 0)
            return code;
    }
    return 0;
}

QString RigCommands::FilterCaption(int code) const {
    // Codes outside 1..3 give an empty caption.
    return code >= 1 && code <= 3 ? app_.LoadText(kFilterTexts[code - 1]) : QString();
}

int RigCommands::LeggiModo() {
    Begin("LeggiModo", true);
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    pbwidth_t normal = 0;
    // End is not used here, so the trace can be placed separately: a failure is traced before
    // Reset, and a success only at the end, after the captions are set.
    const int call = link_.GetMode(&mode, &width, &normal);
    state_.commandRunning = false;
    ToggleActivity();
    if (call != RIG_OK) {
        trace_.Trace("LeggiModo", call);
        return Reset(call);
    }
    const int index = ModeTable::FromHamlib(mode);
    // A mode the ModeTable does not know returns 1, with no trace and no change to state or
    // captions.
    if (index < 0) return 1;
    if (index != state_.modeIndex) {
        state_.modeIndex = index;
        state_.modeName = ModeTable::Name(index);
        emit ModeAnnounced(state_.modeName);
        emit PanelEvent(2, index + 1);
    }
    // The Mode button shows what the radio holds, whatever it showed before.
    controls_.SetCaption(ctl::kMode, state_.modeName);
    // A zero width returns 1 and leaves the Filter caption and filter state as they were.
    if (width == 0) return 1;
    // The passband is compared with the mode's normal one: width 500 against normal 2400 gives 1,
    // equal widths give 2, and anything wider gives 3.
    const int filter = width < normal ? 1 : width == normal ? 2 : 3;
    controls_.SetCaption(ctl::kFilter, FilterCaption(filter));
    if (filter != state_.filter) {
        state_.filter = filter;
        emit PanelEvent(4, filter);
    }
    trace_.Trace("LeggiModo", call);
    return call;
}

int RigCommands::ScriviModo(int modeIndex, int filter) {
    const rmode_t mode = ModeTable::ToHamlib(modeIndex);
    // A mode index with no hamlib mode returns 0 without any exchange.
    if (mode == RIG_MODE_NONE) return 0;
    Begin("ScriviModo", true);
    int code = filter;
    // Filter 0 takes its code from the current Filter caption. A caption that maps to no code
    // sends the normal passband, 2.
    if (filter == 0) code = FilterCodeOfCaption(controls_.Caption(ctl::kFilter));
    // Without a filter to keep, the mode goes out with its normal passband.
    const int result = link_.SetMode(mode, code >= 1 && code <= 3 ? code : 2);
    state_.commandRunning = false;
    ToggleActivity();
    trace_.Trace("ScriviModo", result);
    if (result != RIG_OK) return Reset(result);
    // The state and the captions first: who hears the events reads them (the reduced
    // interface shows the panel's Filter caption).
    if (filter >= 1 && filter <= 3) {
        state_.filter = filter;
        controls_.SetCaption(ctl::kFilter, FilterCaption(filter));
        emit PanelEvent(4, filter);
    }
    // The mode state changes on every success. The filter state changes only for an explicit
    // filter 1..3, never for one taken from the caption.
    state_.modeIndex = modeIndex;
    state_.modeName = ModeTable::Name(modeIndex);
    controls_.SetCaption(ctl::kMode, state_.modeName);
    emit PanelEvent(2, modeIndex + 1);
    emit ModeAnnounced(state_.modeName);
    return result;
}

int RigCommands::ScriviVFO(int vfo) {
    // Only 0, 1, 2 and 4 go on. Values 3, negatives and anything above 4 return kNoVfoOp with no
    // exchange, as does 0 on a rig without the copy operation.
    if (vfo > 4 || vfo == 3 || vfo < 0) return kNoVfoOp;
    if (vfo == 0 && !link_.HasVfoOp(RIG_OP_CPY)) return kNoVfoOp;
    Begin("ScriviVFO", true);
    // 1, 2 and 4 are passed to SetVfo as vfo_t values unchanged; 0 runs the A-to-B copy operation
    // instead.
    const int call = vfo == 0 ? link_.VfoOp(RIG_OP_CPY) : link_.SetVfo(static_cast<vfo_t>(vfo));
    const int result = End("ScriviVfo", call);
    if (result != RIG_OK) return Reset(result);
    // VfoAActive is true only for 1, so a copy reports false. A copy sends no panel event.
    emit VfoAActive(vfo == 1);
    if (vfo != 0) emit PanelEvent(vfo == 1 ? 9 : vfo == 2 ? 10 : 90, 1);
    return result;
}

int RigCommands::LeggiVfo(bool lightButtons) {
    // Not marked running, so this read may fall between other exchanges.
    Begin("LeggiVfo", false);
    vfo_t vfo = RIG_VFO_NONE;
    const int result = End("LeggiVfo", link_.GetVfo(&vfo));
    int current = 0;
    if (result != RIG_OK) {
        // A radio that cannot say: the buttons keep what the panel knows.
        return controls_.Lit(ctl::kVfoA)   ? 1
               : controls_.Lit(ctl::kVfoB) ? 2
               : controls_.Lit(ctl::kVfoC) ? 3
                                           : 0;
    }
    if (vfo == RIG_VFO_A || vfo == RIG_VFO_MAIN || vfo == RIG_VFO_MAIN_A) {
        current = 1;  // a rig with main and sub receivers calls VFO A "Main"
    } else if (vfo == RIG_VFO_B || vfo == RIG_VFO_SUB || vfo == RIG_VFO_SUB_A) {
        current = 2;
    } else if (vfo == RIG_VFO_C) {
        current = 3;
    } else if (vfo == RIG_VFO_MEM) {
        current = 4;
    }
    // Without lightButtons, the buttons and memory indicator are left alone and only the number is
    // returned. An unrecognised answer gives 0, and with lightButtons it turns all three buttons
    // off.
    if (lightButtons) {
        controls_.SetLit(ctl::kVfoA, current == 1);
        controls_.SetLit(ctl::kVfoB, current == 2);
        controls_.SetLit(ctl::kVfoC, current == 3);
        emit MemoryIndicator(current == 4);
    }
    return current;
}

int RigCommands::ScriviSplitVfo(vfo_t rx, bool on, vfo_t tx) {
    Begin("ScriviSplitVfo", true);
    int result =
        End("ScriviSplitVfo", link_.SetSplitVfo(rx, on ? RIG_SPLIT_ON : RIG_SPLIT_OFF, tx));
    // RIG_ENAVAIL in either sign reports kNoVfoOp without a reset. Any other failure resets, and
    // RIG_OK passes through.
    if (std::abs(result) == RIG_ENAVAIL) return kNoVfoOp;
    return result == RIG_OK ? result : Reset(result);
}

int RigCommands::ScriviSplitFreq(vfo_t tx, int hz) {
    Begin("ScriviSplitFreq", true);
    int result = End("ScriviSplitFreq", link_.SetSplitFreq(tx, hz));
    // Same mapping as ScriviSplitVfo: unavailable gives kNoVfoOp, and other failures reset.
    if (std::abs(result) == RIG_ENAVAIL) return kNoVfoOp;
    return result == RIG_OK ? result : Reset(result);
}

int RigCommands::ScriviSplitModo(vfo_t tx, rmode_t mode, int filter) {
    Begin("ScriviSplitModo", true);
    int result = End("ScriviSplitModo", link_.SetSplitMode(tx, mode, filter));
    // Same mapping as ScriviSplitVfo.
    if (std::abs(result) == RIG_ENAVAIL) return kNoVfoOp;
    return result == RIG_OK ? result : Reset(result);
}

int RigCommands::TestVelocita() {
    const QByteArray label = "TestVelocit\xE0-LeggiFrequenza";
    Begin(label, true);
    double hz = 0;
    // The result is returned as is: no reset and no change to the panel, whatever the read gives.
    return End(label, link_.TestFreq(&hz));
}

int RigCommands::LeggiSplit() {
    Begin("LeggiSplit", false);
    bool on = false;
    const int result = End("LeggiSplit", link_.GetSplit(&on));
    // A failed read returns without a reset. The button, the event and SplitRead follow only a
    // change.
    if (result != RIG_OK) return result;
    if (on != controls_.Lit(ctl::kSplit)) {
        controls_.SetLit(ctl::kSplit, on);
        emit PanelEvent(6, on ? 1 : 0);
        emit SplitRead(on);
    }
    return result;
}

// --- Levels ------------------------------------------------------------------------------

QString RigCommands::LevelCaption(int dB) const {
    // The caption is two digits with a leading zero: 6 gives "06", 12 gives "12", and 0 gives
    // "OFF".
    return dB == 0 ? QStringLiteral("OFF") : QStringLiteral("%1").arg(dB, 2, 10, QChar('0'));
}

int RigCommands::LeggiAtt() {
    Begin("LeggiAtt", false);
    value_t v{};
    const int result = End("LeggiAtt", link_.GetLevel(RIG_LEVEL_ATT, &v));
    if (result != RIG_OK) return result;
    // The caption and event follow every successful read, even an unchanged one. The caption shows
    // the number itself, not the probe's text as SettaAtt does.
    controls_.SetCaption(ctl::kAtt, LevelCaption(v.i));
    emit PanelEvent(22, v.i);
    return result;
}

int RigCommands::LeggiPre() {
    Begin("LeggiPre", false);
    value_t v{};
    const int result = End("LeggiPre", link_.GetLevel(RIG_LEVEL_PREAMP, &v));
    if (result != RIG_OK) return result;
    controls_.SetCaption(ctl::kPre, LevelCaption(v.i));
    emit PanelEvent(24, v.i);
    return result;
}

namespace {
// The caption a level write shows: the probe's text for that number of dB, or "OFF".
QString stepCaption(const std::array<QString, 8>& texts, int dB) {
    // Returns the first non-empty text whose number equals dB. A text that is not a number reads
    // as 0 and so matches dB 0. No match gives "OFF".
    for (const QString& t : texts)
        if (!t.isEmpty() && t.toInt() == dB) return t;
    return QStringLiteral("OFF");
}
}  // namespace

int RigCommands::SettaAtt(int dB) {
    // Availability comes from the link's level-read list. A missing level returns kNotAvailable
    // before any exchange.
    if (!link_.HasGetLevel(RIG_LEVEL_ATT)) return kNotAvailable;
    Begin("SettaAtt", false);
    value_t v{};
    v.i = dB;
    // Returns 1 on success and 0 on any failure, not the hamlib code.
    if (End("SettaAtt", link_.SetLevel(RIG_LEVEL_ATT, v)) != RIG_OK) return 0;
    controls_.SetCaption(ctl::kAtt, stepCaption(state_.attTexts, dB));
    emit PanelEvent(22, dB);
    return 1;
}

int RigCommands::SettaPre(int dB) {
    // Same scheme as SettaAtt, using the preamp level and the preamp texts.
    if (!link_.HasGetLevel(RIG_LEVEL_PREAMP)) return kNotAvailable;
    Begin("SettaPre", false);
    value_t v{};
    v.i = dB;
    if (End("SettaPre", link_.SetLevel(RIG_LEVEL_PREAMP, v)) != RIG_OK) return 0;
    controls_.SetCaption(ctl::kPre, stepCaption(state_.preTexts, dB));
    emit PanelEvent(24, dB);
    return 1;
}

int RigCommands::LeggiAgc() {
    Begin("LeggiAgc", false);
    value_t v{};
    const int result = End("LeggiAgc", link_.GetLevel(RIG_LEVEL_AGC, &v));
    if (result != RIG_OK) return result;
    // A value outside the AGC names leaves the caption unchanged, but the event still carries the
    // value.
    if (v.i >= 0 && v.i < state_.agcNames.size())
        controls_.SetCaption(ctl::kAgc, state_.agcNames[v.i]);
    emit PanelEvent(26, v.i);
    return result;
}

int RigCommands::SettaAgc(int agc) {
    if (!link_.HasGetLevel(RIG_LEVEL_AGC)) return kNotAvailable;
    Begin("SettaAgc", false);
    value_t v{};
    v.i = agc;
    const int result = End("SettaAgc", link_.SetLevel(RIG_LEVEL_AGC, v));
    // Unlike SettaAtt, this returns the hamlib code. The caption rule is the same as LeggiAgc's.
    if (result != RIG_OK) return result;
    if (agc >= 0 && agc < state_.agcNames.size())
        controls_.SetCaption(ctl::kAgc, state_.agcNames[agc]);
    emit PanelEvent(26, agc);
    return result;
}

MeterReading MeterReading::Of(int level) {
    MeterReading m;
    // Negative levels are dB below S9, and the division truncates toward zero. -18 gives S6, value
    // 6, bar 36; -5 gives S9; -60 or lower gives S0. Levels from 0 are dB over S9: 20 gives
    // "S9+20", value 12, bar 66.
    if (level < 0) {
        // 6 dB per S unit below S9
        const int n = std::max(0, 9 - std::abs(level / 6));
        m.text = QStringLiteral("S%1").arg(n);
        m.value = n;
        m.bar = 6 * n;
    } else {
        m.text = QStringLiteral("S9+%1").arg(level);
        m.value = level / 10 + 10;
        m.bar = m.value + 54;
    }
    return m;
}

void RigCommands::ShowMeter(int v) {
    // Shared by the calibrated and raw reads. It stores text, value and bar in the state, then
    // updates the caption and emits.
    const MeterReading m = MeterReading::Of(v);
    state_.meterText = m.text;
    state_.meterValue = m.value;
    state_.meterBar = m.bar;
    controls_.SetCaption(ctl::kSMeterValue, state_.meterText);
    emit PanelEvent(20, state_.meterValue);
    emit SMeterAnnounced(state_.meterText);
}

int RigCommands::LeggiSegnaleCalibrato() {
    // Runs only with the S-meter switch on and mode 2 chosen; otherwise it returns 1 with no
    // exchange.
    if (!state_.sMeterSwitch || state_.sMeterMode != 2) return 1;
    Begin("LeggiSegnaleCalibrato", false);
    value_t v{};
    const int result = End("LeggiSegnaleCalibrato", link_.GetLevel(RIG_LEVEL_STRENGTH, &v));
    if (result == RIG_OK) ShowMeter(v.i);
    return result;
}

int RigCommands::LeggiSegnaleNonCalibrato() {
    // Runs only with the switch on and mode 1 chosen; otherwise it returns 1 with no exchange.
    if (!state_.sMeterSwitch || state_.sMeterMode != 1) return 1;
    Begin("LeggiSegnaleNonCalibrato", false);
    value_t v{};
    const int result = End("LeggiSegnaleNonCalibrato", link_.GetLevel(RIG_LEVEL_RAWSTR, &v));
    if (result == RIG_OK) ShowMeter(v.i);
    return result;
}

int RigCommands::LeggiSMeter() {
    // Any mode other than 2 goes to the raw read, which itself returns 1 unless the mode is 1.
    return state_.sMeterMode == 2 ? LeggiSegnaleCalibrato() : LeggiSegnaleNonCalibrato();
}

// --- Functions ---------------------------------------------------------------------------

const FunctionInfo& RigCommands::Info(Function f) {
    return kFunctions[static_cast<size_t>(f)];
}

const FunctionInfo* RigCommands::InfoOfControl(int control) {
    for (const FunctionInfo& info : kFunctions)
        if (info.control == control) return &info;
    // A control that belongs to no function gives nullptr.
    return nullptr;
}

int RigCommands::LeggiFunzione(Function f) {
    const FunctionInfo& info = Info(f);
    Begin(info.readLabel, false);
    int on = 0;
    // Any non-zero status the radio gives counts as on.
    const int result = End(info.readLabel, link_.GetFunc(info.bit, &on));
    if (result != RIG_OK) return result;
    controls_.SetLit(info.control, on != 0);
    emit PanelEvent(info.event, on != 0 ? 1 : 0);
    return result;
}

int RigCommands::SettaFunzione(Function f, bool on) {
    const FunctionInfo& info = Info(f);
    // A function missing from the link's read list returns kNotAvailable before any exchange.
    if (!link_.HasGetFunc(info.bit)) return kNotAvailable;
    Begin(info.writeLabel, false);
    const int result = End(info.writeLabel, link_.SetFunc(info.bit, on ? 1 : 0));
    if (result != RIG_OK) return result;
    controls_.SetLit(info.control, on);
    emit PanelEvent(info.event, on ? 1 : 0);
    return result;
}

// --- Squelch, repeater, power --------------------------------------------------------------

int RigCommands::LeggiSql() {
    // With the S-meter switch off, no exchange is made and 0 is returned.
    if (!state_.sMeterSwitch) return 0;
    Begin("LeggiSql", false);
    dcd_t dcd = RIG_DCD_OFF;
    const int result = End("LeggiSql", link_.GetDcd(&dcd));
    if (result != RIG_OK) return result;
    // The squelch counts as closed when the carrier detect is off. The indicator is shown while it
    // is closed.
    const bool closed = dcd == RIG_DCD_OFF;
    state_.squelchClosed = closed;
    controls_.SetShown(ctl::kSqlIndicator, closed);
    emit SquelchChanged(closed);
    emit PanelEvent(21, closed ? 1 : 0);
    return result;
}

int RigCommands::LeggiDup() {
    Begin("LeggiDup", false);
    rptr_shift_t shift = RIG_RPT_SHIFT_NONE;
    const int result = End("LeggiDup", link_.GetRptrShift(&shift));
    if (result != RIG_OK) return result;
    // Each button lights only for its own direction, so no shift turns both off. Both events fire
    // on every successful read.
    controls_.SetLit(ctl::kDupPlus, shift == RIG_RPT_SHIFT_PLUS);
    controls_.SetLit(ctl::kDupMinus, shift == RIG_RPT_SHIFT_MINUS);
    emit StatusLinesStale();
    emit PanelEvent(52, shift == RIG_RPT_SHIFT_PLUS ? 1 : 0);
    emit PanelEvent(54, shift == RIG_RPT_SHIFT_MINUS ? 1 : 0);
    return result;
}

int RigCommands::SettaDup(int direction) {
    if (!link_.HasGetFunc(RIG_FUNC_ARO)) return kNotAvailable;
    // A direction outside -1..1 returns kNotAvailable, as does a link whose read list lacks
    // RIG_FUNC_ARO.
    if (direction < -1 || direction > 1) return kNotAvailable;
    const rptr_shift_t shift = direction < 0   ? RIG_RPT_SHIFT_MINUS
                               : direction > 0 ? RIG_RPT_SHIFT_PLUS
                                               : RIG_RPT_SHIFT_NONE;
    Begin("SettaDup", false);
    const int result = End("SettaDup", link_.SetRptrShift(shift));
    if (result != RIG_OK) return result;
    // The buttons are set from a fresh read, not from direction. The read's own result is not
    // returned.
    LeggiDup();
    return result;
}

int RigCommands::LeggiDupVal() {
    Begin("LeggiDupVal", false);
    shortfreq_t offset = 0;
    const int result = End("LeggiDupVal", link_.GetRptrOffs(&offset));
    if (result != RIG_OK) return result;
    // The offset is narrowed to int for the state, the event and the caption.
    state_.duplexValue = static_cast<int>(offset);
    emit PanelEvent(56, state_.duplexValue);
    controls_.SetCaption(ctl::kDupValue, QString::number(state_.duplexValue));
    return result;
}

int RigCommands::ScriviDupVal(int offset) {
    if (!link_.HasGetFunc(RIG_FUNC_ARO)) return kNotAvailable;
    Begin("ScriviDupVal", false);
    const int result = End("ScriviDupVal", link_.SetRptrOffs(offset));
    if (result != RIG_OK) return result;
    state_.duplexValue = offset;
    controls_.SetCaption(ctl::kDupValue, QString::number(offset));
    emit PanelEvent(56, offset);
    return result;
}

int RigCommands::SetPower(bool on) {
    Begin("rig_set_powerstat", false);
    return End("rig_set_powerstat", link_.SetPowerstat(on ? RIG_POWER_ON : RIG_POWER_OFF));
}

// --- Memories ------------------------------------------------------------------------------

int RigCommands::SettaModoMem() {
    // Raises commandRunning like the frequency exchanges, and the hamlib code is returned without
    // a reset.
    Begin("SettaModoMem", true);
    return End("SettaModoMem", link_.SetVfo(RIG_VFO_MEM));
}

int RigCommands::ScriviMemoria(int channel) {
    Begin("rig_set_mem", true);
    return End("rig_set_mem", link_.SetMem(channel));
}

int RigCommands::ScriviBanco(int bank) {
    Begin("rig_set_bank", true);
    return End("rig_set_bank", link_.SetBank(bank));
}

}  // namespace olvane
