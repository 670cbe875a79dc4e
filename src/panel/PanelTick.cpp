// The panel's one-second tick: clocks and minute tasks, then the poll of the radio.

#include "Clocks.h"
#include "ControlIds.h"
#include "Panel.h"
#include "base/Services.h"

namespace olvane {

namespace {
constexpr int kLocalLabel = 1169;
constexpr int kUtcLabel = 1170;
}  // namespace

void Panel::OnTimer() {
    Tick(QDateTime::currentDateTime());
}

void Panel::Tick(const QDateTime& now) {
    if (now.time().minute() != state_.lastMinute) MinuteTasks(now);
    ++state_.tickCounter;
    ptt_.Tick();
    Poll();
    emit Ticked();
    emit Changed();
}

void Panel::MinuteTasks(const QDateTime& now) {
    state_.lastMinute = now.time().minute();
    localClock_ = Clocks::Line(app_.LoadText(kLocalLabel), now);
    const QDateTime utc = Clocks::Utc(now, connection_.Settings().utcOffset);
    utcClock_ = Clocks::Line(app_.LoadText(kUtcLabel), utc);
    app_.Ini().WriteInt(QStringLiteral("CurrentSet"), QStringLiteral("Vita"), ++minutesOfUse_);
    // The sked check and the periodic checks.
    emit MinutePassed(now, utc);
}

void Panel::Poll() {
    // A tick that arrives inside another operation's wait leaves the radio to that operation.
    if (!state_.pollingEnabled || state_.commandRunning || state_.offLine || state_.poweredOff ||
        !connection_.IsOpen() || requests_.Busy())
        return;
    state_.pollingEnabled = false;
    connection_.Trace().Trace("rig_get_ptt");
    ptt_t ptt = RIG_PTT_OFF;
    const int read = connection_.Link().GetPtt(&ptt);
    if (RigLink::IsLost(read)) connection_.Trace().Trace("rig_get_ptt", read);
    const bool rigTransmits = read == RIG_OK && ptt != RIG_PTT_OFF;
    // While transmitting (ours or the radio's own PTT) only the transmit time counts.
    const bool transmitting = !state_.offLine && ptt_.Poll(rigTransmits);
    // Each read that finds the radio gone takes the panel off line and ends the tick.
    if (!transmitting && !state_.offLine) {
        if (state_.readAlternation == 0) {
            if (commands_.LeggiFrequenza() == RIG_OK) state_.readAlternation = 1;
        } else {
            commands_.LeggiModo();
            state_.readAlternation = 0;
        }
        if (state_.sMeterSwitch && !state_.offLine && state_.sMeterMode != 0)
            commands_.LeggiSMeter();
        if (state_.sMeterSwitch && !state_.offLine && state_.squelchReadable) commands_.LeggiSql();
    }
    state_.pollingEnabled = !state_.closing;
}

void Panel::GoOffLine() {
    if (state_.offLine) return;
    state_.offLine = true;
    emit Changed();
}

}  // namespace olvane
