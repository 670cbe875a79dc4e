// Tuning: the step buttons, the wheel, the function keys, typed entry, frequencies from
// outside, band tracking, the tuning scale and Synchronize.

#include <algorithm>
#include <climits>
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

QString Panel::DisplayText() const {
    if (state_.poweredOff) return QStringLiteral("Power OFF");
    if (state_.offLine) return QStringLiteral("OFF LINE");
    return NumEditBuffer::Grouped(state_.displayFrequency);
}

void Panel::StepFrequency(qint64 step) {
    if (state_.panelNotReady || state_.closing) return;
    auto tune = [this](qint64 steps) {
        // Never below 1 Hz, whatever limits are stored.
        const qint64 low = std::max<qint64>(1, state_.lowerLimit);
        const qint64 high = std::max<qint64>(low, state_.upperLimit);
        state_.displayFrequency =
            static_cast<int>(std::clamp<qint64>(state_.displayFrequency + steps, low, high));
        commands_.ScriviFrequenza(state_.displayFrequency);
        TrackBand();
        emit Changed();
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
        const qint64 steps = std::exchange(pendingStep_, 0);
        if (steps != 0 && !state_.panelNotReady && !state_.closing) tune(steps);
    });
}

void Panel::WheelStep(int column, bool up) {
    if (column < 0 || column > 9) return;
    int step = 1;
    for (int i = 0; i < column; ++i) step *= 10;
    StepFrequency(up ? step : -step);
}

bool Panel::OnKey(int key, bool pressed) {
    bool handled = false;
    const int step = functionKeys_.OnKey(key, pressed, &handled);
    if (step != 0) StepFrequency(step);
    return handled;
}

void Panel::ApplyDisplayedFrequency(qint64 value) {
    if (state_.panelNotReady) return;
    // Typed values are not clamped to the tuning limits (the radio decides), only to what a
    // frequency can hold.
    state_.displayFrequency = static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
    commands_.ScriviFrequenza(state_.displayFrequency);
    TrackBand();
    emit Changed();
}

void Panel::SetFrequencyAutoMode(int frequency) {
    // The display shows the new value before the write, so that the write announces it.
    const int previous = state_.displayFrequency;
    state_.displayFrequency = frequency;
    if (commands_.ScriviFrequenza(frequency) != RIG_OK) {
        state_.displayFrequency = previous;
        emit Changed();
        return;
    }
    if (autoMode_ == 1) {
        int mode = bands_.SubBandMode(frequency);
        if (mode < 0) mode = frequency > bands_.Row(k40mRow).limits.high ? 1 : 0;
        commands_.ScriviModo(mode, state_.filter);
    }
    TrackBand();
    emit Changed();
}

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
    if (app_.Dialogs().Run(input, 0) != 1 || state_.closing) return;
    if (input.value < state_.lowerLimit || input.value > state_.upperLimit) return;
    ApplyDisplayedFrequency(input.value);
}

void Panel::Synchronize() {
    if (state_.closing) return;
    // A radio switched off from here is switched on first (which restarts the program); opening
    // it again while it is off would only wait for reads that time out.
    if (state_.poweredOff) {
        controls_.SetLit(ctl::kSynchronize, false);
        PowerOn();
        return;
    }
    if (state_.offLine || !connection_.IsOpen() || connection_.Link().Lost()) {
        const int modelBefore =
            app_.Ini().GetInt(QStringLiteral("Setup"), QStringLiteral("RTX"), -1);
        const int opened = connection_.OpenRig(false);
        emit SchemeChanged();
        if (state_.closing) return;
        controls_.SetLit(ctl::kSynchronize, false);
        if (opened == RigConnection::kChangeSetup) {
            Reconfigure();  // the user asked to change the configuration
            return;
        }
        if (opened == RigConnection::kDialogShown) {
            AfterConfiguration(modelBefore);
            return;
        }
        if (opened != RigConnection::kConnected) {
            GoOffLine();
            emit Changed();
            return;
        }
    }
    state_.commandRunning = true;  // the poll keeps out of the test read
    const int result = commands_.TestVelocita();
    state_.commandRunning = false;
    if (state_.closing) return;
    if (RigLink::IsLost(result) || result == RigLink::kOffLine || !connection_.IsOpen()) {
        NoPortWarning warning(app_, result, false);
        const int choice = app_.Dialogs().Run(warning, NoPortWarning::kWorkOffLine);
        if (state_.closing) return;
        if (choice == NoPortWarning::kExit) {
            Exit();
            return;
        }
        GoOffLine();
        SavePanelData();
        controls_.SetLit(ctl::kSynchronize, false);
        return;
    }
    state_.offLine = false;
    Refresh();
    SavePanelData();
    controls_.SetLit(ctl::kSynchronize, false);
    emit Changed();
}

void Panel::Refresh() {
    state_.refreshing = true;
    commands_.LeggiFrequenza();
    if (!state_.offLine && !state_.closing) SynchronisationSequence();
    UpdateStatusLines();
    state_.refreshing = false;
    emit Changed();
}

void Panel::SynchronisationSequence() {
    const bool polling = state_.pollingEnabled;
    state_.pollingEnabled = false;
    progress_.OpenProgress(app_.LoadText(kSynchronizationCaption));
    progress_.SetProgressRange(1, 22);
    progress_.SetProgressStep(1);
    progress_.SetProgressPosition(1);
    WaitProcessingEvents(refreshSettleMs_, &state_.closing);
    const std::function<void()> steps[] = {
        [this] { commands_.LeggiAtt(); },
        [this] { commands_.LeggiPre(); },
        [this] { commands_.LeggiAgc(); },
        [this] { commands_.LeggiFunzione(Function::NB); },
        [this] { commands_.LeggiFunzione(Function::NR); },
        [this] { commands_.LeggiFunzione(Function::ANF); },
        [this] { commands_.LeggiFunzione(Function::Fagc); },
        [this] { commands_.LeggiFunzione(Function::Aip); },
        [this] { commands_.LeggiFunzione(Function::Apf); },
        [this] { commands_.LeggiFunzione(Function::SqlM); },
        [this] { commands_.LeggiFunzione(Function::Comp); },
        [this] { commands_.LeggiFunzione(Function::Vox); },
        [this] { commands_.LeggiFunzione(Function::Tone); },
        [this] { commands_.LeggiFunzione(Function::Tsql); },
        [this] { commands_.LeggiFunzione(Function::Mon); },
        [this] { commands_.LeggiFunzione(Function::Mn); },
        [this] { commands_.LeggiFunzione(Function::SBkin); },
        [this] { commands_.LeggiFunzione(Function::FBkin); },
        [] {},
        [] {},
        [this] { commands_.LeggiDup(); },
        [this] { commands_.LeggiDupVal(); },
    };
    for (const auto& step : steps) {
        // A radio that stops answering ends the sequence: the rest would not reach it.
        if (state_.closing || state_.offLine) break;
        step();
        progress_.StepIt();
        if (progress_.AbortRequested()) break;
    }
    progress_.CloseProgress();
    state_.pollingEnabled = polling;
}

}  // namespace olvane
