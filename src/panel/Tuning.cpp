// Tuning: the step buttons, the wheel, the function keys, typed entry, frequencies from
// outside, band tracking, the tuning scale and Synchronize.

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include "ControlIds.h"
#include "ManualInput.h"
#include "Panel.h"
#include "base/EventWait.h"
#include "base/Services.h"
#include "controls/NumEditBuffer.h"
#include "rig/NoPortWarning.h"

namespace olvane {

namespace {
constexpr int kGeneralRow = 13;
constexpr int k40mRow = 2;
constexpr int kSynchronizationCaption = 1408;
}  // namespace

// Power off is reported before off line; only with both clear is the frequency shown, grouped.
QString Panel::DisplayText() const {
    if (state_.poweredOff) return QStringLiteral("Power OFF");
    if (state_.offLine) return QStringLiteral("OFF LINE");
    return NumEditBuffer::Grouped(state_.displayFrequency);
}

// When the request queue is idle the step is written at once. Otherwise steps add up in
// pendingStep_ and a single queued job writes their sum, so three +10 steps while busy become one
// +30 write. The sum is clamped to the stored limits.
void Panel::StepFrequency(qint64 step) {
    if (state_.panelNotReady || state_.closing) return;
    auto tune = [this](qint64 steps) {
        // Never below 1 Hz, whatever limits are stored.
        const qint64 low = std::max<qint64>(1, state_.lowerLimit);
        // The upper bound is raised to at least the lower one, because std::clamp needs low <=
        // high.
        const qint64 high = std::max<qint64>(low, state_.upperLimit);
        WriteFrequency(
            static_cast<int>(std::clamp<qint64>(state_.displayFrequency + steps, low, high)));
    };
    if (requests_.Idle()) {
        tune(step);
        return;
    }
    pendingStep_ += step;
    if (stepQueued_) return;
    stepQueued_ = true;
    requests_.Submit([this, tune] {
        stepQueued_ = false;
        // Zeroing the sum here means steps that arrive after this job starts queue a new job.
        const qint64 steps = std::exchange(pendingStep_, 0);
        // The panel can become not ready, or start closing, while the job waits, so both are
        // checked again.
        if (steps != 0 && !state_.panelNotReady && !state_.closing) tune(steps);
    });
}

// The column is a digit position and the step is 10 to that power. Column 3 tunes by 1000 Hz and
// column 9 by 1,000,000,000 Hz, which still fits an int. Columns outside 0..9 are ignored.
void Panel::WheelStep(int column, bool up) {
    if (column < 0 || column > 9) return;
    int step = 1;
    for (int i = 0; i < column; ++i) step *= 10;
    StepFrequency(up ? step : -step);
}

// A step of 0 from the function keys means the key does not tune. The return value tells only
// whether the key was consumed.
bool Panel::OnKey(int key, bool pressed) {
    bool handled = false;
    const int step = functionKeys_.OnKey(key, pressed, &handled);
    if (step != 0) StepFrequency(step);
    return handled;
}

// The display takes the new value before the write, so the write reports it. A refused write
// restores currentFrequency. Band tracking and Changed follow in both cases.
int Panel::WriteFrequency(int hz) {
    state_.displayFrequency = hz;
    const int result = commands_.ScriviFrequenza(hz);
    // Not taken: the display goes back to what the radio holds.
    if (result != RIG_OK) state_.displayFrequency = state_.currentFrequency;
    TrackBand();
    emit Changed();
    return result;
}

// While the panel is not ready nothing is written and kOffLine is returned.
int Panel::ApplyDisplayedFrequency(qint64 value) {
    if (state_.panelNotReady) return RigLink::kOffLine;
    // Typed values are not clamped to the tuning limits (the radio decides), only to what a
    // frequency can hold.
    return WriteFrequency(static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX)));
}

int Panel::SetFrequencyAutoMode(int frequency) {
    // The display shows the new value before the write, so that the write announces it.
    int result = WriteFrequency(frequency);
    if (result != RIG_OK) return result;
    // With automatic mode on, the mode comes from the sub-band. Without a sub-band, frequencies
    // above the upper limit of row k40mRow get mode 1 and lower ones get mode 0. The mode write's
    // result is what the caller gets.
    if (autoMode_ == 1) {
        int mode = bands_.SubBandMode(frequency);
        if (mode < 0) mode = frequency > bands_.Row(k40mRow).limits.high ? 1 : 0;
        result = commands_.ScriviModo(mode, state_.filter);
    }
    TrackBand();
    emit Changed();
    return result;
}

// With band tracking on, a frequency inside a band stores its frequency, filter and mode (mode
// indexes up to 6 only) in that band's row. The scale then shows the band. Outside every band, the
// scale gets -1 limits (a general-coverage window) and the band menu shows the kGeneralRow text.
void Panel::TrackBand() {
    if (!state_.bandTracking) return;
    const int f = state_.displayFrequency;
    const int band = bands_.BandOf(f);
    currentBand_ = band;
    if (band >= 0) {
        BandRow& row = bands_.Row(band);
        controls_.SetCaption(ctl::kBand, BandTable::MenuText(band));
        row.lastFrequency = f;
        if (state_.modeIndex <= 6) row.lastMode = state_.modeIndex;
        row.lastFilter = commands_.FilterCodeOfCaption(controls_.Caption(ctl::kFilter));
        UpdateTuningScale(row.limits.low, row.limits.high, f);
    } else {
        UpdateTuningScale(-1, -1, f);
        controls_.SetCaption(ctl::kBand, BandTable::MenuText(kGeneralRow));
    }
}

void Panel::UpdateTuningScale(int low, int high, int frequency) {
    // Changed is emitted only when the scale really changed, but the shown frequency is announced
    // on every call.
    if (scale_.Update(low, high, frequency, state_.lowerLimit)) emit Changed();
    emit ScaleFrequencyShown(frequency);
}

void Panel::ScaleReleased(int position) {
    ApplyDisplayedFrequency(position);
}

void Panel::ScaleManualInput() {
    if (state_.panelNotReady) return;
    const QString lower = QStringLiteral("%1 Hz").arg(state_.lowerLimit);
    const QString upper = QStringLiteral("%1 Hz").arg(state_.upperLimit);
    const QString middle = QStringLiteral("%1 Hz").arg(state_.lowerLimit +
                                                       (state_.upperLimit - state_.lowerLimit) / 2);
    ManualInput input(state_.displayFrequency, lower, middle, upper, state_.upperLimit);
    // A cancelled dialog, or one closed while the panel is closing, changes nothing. Unlike typed
    // display entry, values here must lie within the tuning limits.
    if (app_.Dialogs().Run(input, 0) != 1 || state_.closing) return;
    if (input.value < state_.lowerLimit || input.value > state_.upperLimit) return;
    ApplyDisplayedFrequency(input.value);
}

void Panel::Refresh() {
    state_.refreshing = true;
    // Frequency, VFO, mode with its filter, split: what the radio holds now, also what was
    // changed at the radio itself.
    const int frequency = commands_.LeggiFrequenza();
    if (frequency != RIG_OK && (RigLink::IsLost(frequency) || frequency == RigLink::kOffLine))
        connection_.Link().GoneAtPoll(frequency);
    if (!state_.offLine && !state_.closing) {
        state_.vfo = commands_.LeggiVfo(true);
        commands_.LeggiModo();
        commands_.LeggiSplit();
    }
    if (!state_.offLine && !state_.closing) SynchronisationSequence();
    UpdateStatusLines();
    state_.refreshing = false;
    emit Changed();
}

// Returns true when the radio is taken as gone. After a timeout a frequency read decides: if it
// fails the radio is gone. If it answers, only this control is disabled and remembered, together
// with its minus partner for the duplex pair.
bool Panel::RadioGoneAfter(int code, int control, const QByteArray& label) {
    if (RigLink::IsDeviceGone(code) || code == RigLink::kOffLine) {
        connection_.Link().GoneAtPoll(code);
        return true;
    }
    if (!RigLink::IsTimeout(code)) return false;
    const int frequency = commands_.LeggiFrequenza();
    if (frequency != RIG_OK) {
        connection_.Link().GoneAtPoll(frequency);
        return true;
    }
    // The radio is there: it only does not answer this read.
    const QList<int> controls =
        control == ctl::kDupPlus ? QList<int>{ctl::kDupPlus, ctl::kDupMinus} : QList<int>{control};
    for (int c : controls) {
        DisableControl(c);
        if (!unansweredControls_.contains(c)) unansweredControls_.append(c);
    }
    connection_.Trace().Trace(label + ": no answer, control disabled for this connection");
    return false;
}

// Polling is paused for the sequence and restored afterwards. The 22 steps, the two empty ones
// included, match the progress range 1..22, so each step advances the bar by one.
void Panel::SynchronisationSequence() {
    const bool polling = state_.pollingEnabled;
    state_.pollingEnabled = false;
    progress_.OpenProgress(app_.LoadText(kSynchronizationCaption));
    progress_.SetProgressRange(1, 22);
    progress_.SetProgressStep(1);
    progress_.SetProgressPosition(1);
    // Events keep being processed for refreshSettleMs_ before the first read.
    WaitProcessingEvents(refreshSettleMs_, &state_.closing);
    struct Step {
        int control;  // 0: an empty step
        const char* label;
        std::function<int()> read;
    };
    // Builds a step from the function's RigCommands::Info entry, giving it that entry's control,
    // its trace label and a read of that function.
    auto function = [this](Function f) {
        const FunctionInfo& info = RigCommands::Info(f);
        return Step{info.control, info.readLabel, [this, f] { return commands_.LeggiFunzione(f); }};
    };
    const Step steps[] = {
        {ctl::kAtt, "LeggiAtt", [this] { return commands_.LeggiAtt(); }},
        {ctl::kPre, "LeggiPre", [this] { return commands_.LeggiPre(); }},
        {ctl::kAgc, "LeggiAgc", [this] { return commands_.LeggiAgc(); }},
        function(Function::NB),
        function(Function::NR),
        function(Function::ANF),
        function(Function::Fagc),
        function(Function::Aip),
        function(Function::Apf),
        function(Function::SqlM),
        function(Function::Comp),
        function(Function::Vox),
        function(Function::Tone),
        function(Function::Tsql),
        function(Function::Mon),
        function(Function::Mn),
        function(Function::SBkin),
        function(Function::FBkin),
        {0, "", {}},
        {0, "", {}},
        {ctl::kDupPlus, "LeggiDup", [this] { return commands_.LeggiDup(); }},
        {ctl::kDupValue, "LeggiDupVal", [this] { return commands_.LeggiDupVal(); }},
    };
    for (const Step& step : steps) {
        // A radio that stops answering ends the sequence: the rest would not reach it.
        if (state_.closing || state_.offLine) break;
        // A read the radio did not answer on this connection is not asked again.
        if (step.read && !unansweredControls_.contains(step.control)) {
            const int code = step.read();
            // A failure that does not mean a lost radio moves on to the next step.
            if (code != RIG_OK && RadioGoneAfter(code, step.control, step.label)) break;
        }
        progress_.StepIt();
        // An abort from the progress window ends the sequence, and polling is still restored.
        if (progress_.AbortRequested()) break;
    }
    progress_.CloseProgress();
    state_.pollingEnabled = polling;
}

}  // namespace olvane
