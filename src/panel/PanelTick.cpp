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
    ptt_t ptt = RIG_PTT_OFF;
    int read = RIG_OK;
    if (pttNoAnswers_ < kPttTries) {
        connection_.Trace().Trace("rig_get_ptt");
        read = connection_.Link().GetPtt(&ptt);
    }
    const bool noAnswer = RigLink::IsLost(read);
    if (read == RIG_OK) pttNoAnswers_ = 0;
    if (noAnswer) connection_.Trace().Trace("rig_get_ptt", read);
    const bool rigTransmits = read == RIG_OK && ptt != RIG_PTT_OFF;
    // While transmitting (ours or the radio's own PTT) only the transmit time counts, unless
    // the PTT read got no answer: then the frequency read tells whether the radio is there.
    const bool transmitting = ptt_.Poll(rigTransmits);
    if (!transmitting || noAnswer) {
        if (state_.readAlternation == 0 || noAnswer) {
            // Only this read decides that the radio is gone.
            const int frequency = commands_.LeggiFrequenza();
            if (frequency == RIG_OK) {
                state_.readAlternation = 1;
                // The radio is there but does not answer this read: after a few tries in a row
                // (a single collision on the bus is not the rule) it is not asked again.
                if (noAnswer && ++pttNoAnswers_ == kPttTries)
                    connection_.Trace().Trace("rig_get_ptt: no answer, not read again");
            } else if (RigLink::IsLost(frequency) || frequency == RigLink::kOffLine) {
                connection_.Link().GoneAtPoll(frequency);
            }
        } else {
            commands_.LeggiModo();
            state_.readAlternation = 0;
        }
        if (!transmitting && state_.sMeterSwitch && !state_.offLine && state_.sMeterMode != 0)
            commands_.LeggiSMeter();
        if (!transmitting && state_.sMeterSwitch && !state_.offLine && state_.squelchReadable)
            commands_.LeggiSql();
    }
    state_.pollingEnabled = !state_.closing;
}

}  // namespace olvane
