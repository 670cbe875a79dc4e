/*
 * Keys and unkeys the transmitter through RigLink and keeps the bookkeeping around it: the keyed
 * state, the button shown, the partial and total transmit times, and a guard process told of each
 * change. SetPtt is the path that keys and unkeys; Tick retries a failed unkeying and enforces the
 * transmit time-out, Poll folds in what the radio reports, and ClickTune, OnKey and FocusLost key
 * or unkey through SetPtt. Totals are read from the ini by ReadSettings and written back at each
 * counted end of a transmission, on Reset and on Close. After Close, keying is refused.
 */
#include "PttControl.h"

#include <QCoreApplication>
#include <QTimer>

#include "PttGuard.h"
#include "PttSetDialog.h"
#include "app/Application.h"
#include "app/EventWait.h"
#include "app/SerialPorts.h"
#include "rig/RigLink.h"
#include "rig/TraceFile.h"

namespace olvane {

namespace {
// The ini section holding the time-out and the stored total transmit time.
const QString kTxRx = QStringLiteral("TxRx");
const char* const kResetPartial = "Reset partial transmission time ?";
const char* const kResetTotal = "Reset total trasmission time ?";
const char* const kOnFailed = "The RTX did not switch to transmit:\n%1";
const char* const kOffFailed =
    "The RTX did not switch back to receive:\n%1\n\nThe program keeps trying; check the "
    "transmitter.";
const char* const kTimedOut =
    "The transmitter was keyed for more than %1 seconds and has been switched back to receive.";
constexpr int kTuneMode = 3;  // AM, as request 3 numbers the modes
constexpr int kSecondMs = 1000;
}  // namespace

// Carries milliseconds into seconds, minutes and hours, keeping the part under a second in
// pendingMs. Example: pendingMs 700, Add(1500) gives 2200, so 2 whole seconds and pendingMs 200;
// with 59 seconds and 59 minutes, s is 61 and m is 60, leaving seconds 1, minutes 0 and one more
// hour.
void TransmitTime::Add(qint64 ms) {
    pendingMs += ms;
    const qint64 whole = pendingMs / kSecondMs;
    pendingMs %= kSecondMs;
    qint64 s = seconds + whole;
    qint64 m = minutes + s / 60;
    seconds = static_cast<int>(s % 60);
    hours += static_cast<int>(m / 60);
    minutes = static_cast<int>(m % 60);
}

// Hours unpadded, minutes and seconds to two digits, e.g. 1:05:09.
QString TransmitTime::Text() const {
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

// The closing flag is held by pointer and handed on to WaitProcessingEvents during the tune waits.
PttControl::PttControl(COlvaneApp& app, RigLink& link, TraceFile& trace, const bool* closing)
    : app_(app), link_(link), trace_(trace), closing_(closing) {}

PttControl::~PttControl() = default;

// With PTT not configured the guard is stopped rather than started; the guard object is made once,
// from the executable beside the program, and reused on later calls.
void PttControl::ArmGuard(int model, const QList<ConfValue>& conf) {
    if (!Configured()) {
        DisarmGuard();
        return;
    }
    if (!guard_)
        guard_ =
            std::make_unique<PttGuard>(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                       QString::fromLatin1(PttGuard::kProgramName));
    guard_->Start(model, conf);
    // Start already sends the guard's own last state; this sends the controller's, which also
    // counts a pending unkeying.
    TellGuard();
}

void PttControl::DisarmGuard() {
    if (guard_) guard_->Stop();
}

bool PttControl::GuardRunning() const {
    return guard_ && guard_->Running();
}

void PttControl::TellGuard() {
    // A failed unkeying counts as keyed, so the guard keeps watching a transmitter that may still
    // be on the air.
    if (guard_) guard_->SetKeyed(keyed_ || unkeyPending_);
}

void PttControl::ReadSettings() {
    const CIni& ini = app_.Ini();
    settings_ = PttSettings::Read(ini);
    // A negative value reads as 0, which turns the time-out off (Tick acts only on values above
    // 0).
    txTimeoutSeconds_ = std::max(0, ini.GetInt(kTxRx, QStringLiteral("TxTimeout"), 0));
    windowOption_ = ini.GetInt(QStringLiteral("Setup"), QStringLiteral("PTT"), 1) != 0;
    // Cleared first so pendingMs starts at zero; only hours, minutes and seconds are stored.
    total_ = {};
    total_.hours = ini.GetInt(kTxRx, QStringLiteral("TotalTimeO"), 0);
    total_.minutes = ini.GetInt(kTxRx, QStringLiteral("TotalTimeM"), 0);
    total_.seconds = ini.GetInt(kTxRx, QStringLiteral("TotalTimeS"), 0);
    emit Changed();
}

// The part under a second (pendingMs) is not written.
void PttControl::SaveTotals() {
    CIni& ini = app_.Ini();
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeS"), total_.seconds);
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeM"), total_.minutes);
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeO"), total_.hours);
}

// --- Keying -----------------------------------------------------------------------------------

int PttControl::Key(bool on, bool evenWhenClosing) {
    // Traced before and after, so the trace shows the call and then its result.
    trace_.Trace("rig_set_ptt");
    const int result = link_.SetPtt(on ? RIG_PTT_ON : RIG_PTT_OFF, evenWhenClosing);
    trace_.Trace("rig_set_ptt", result);
    return result;
}

int PttControl::SetPtt(bool on) {
    if (on) {
        // Already keyed returns 0 without another call to the rig.
        if (!Configured() || closed_ || Closing()) return kRefused;
        if (keyed_) return 0;
        // The guard hears of it first: a crash in the middle of keying is covered too.
        if (guard_) guard_->SetKeyed(true);
        const int result = Key(true, false);
        if (result != RIG_OK) {
            // Not keyed: the button goes back and the user learns why.
            buttonPressed_ = radioTransmits_;
            TellGuard();
            emit Changed();
            app_.ShowMessage(app_.Translate(QString::fromLatin1(kOnFailed))
                                 .replace(QLatin1String("%1"), RigLink::ErrorText(result)),
                             mb::kIconError);
            return result;
        }
        keyed_ = true;
        buttonPressed_ = true;
        // Counting starts only after the rig accepted the keying.
        StartTransmission();
        emit PttChanged(true);
        emit Changed();
        return result;
    }
    if (!keyed_ && !unkeyPending_) {
        // Nothing of ours to release; an unkeying still goes out when asked for.
        if (!Configured()) return kRefused;
        return Key(false, true);
    }
    // Unkeying passes true for evenWhenClosing, keying passes false.
    const int result = Key(false, true);
    if (result != RIG_OK) {
        // The flag stays: the transmitter may still be keyed. Every tick tries again.
        unkeyPending_ = true;
        // Warned once per stretch of failures; a successful unkeying clears the flag. The message
        // is posted to the event loop rather than shown inside this call, which Tick repeats.
        if (!unkeyWarned_) {
            unkeyWarned_ = true;
            QTimer::singleShot(0, this, [this, result] {
                app_.ShowMessage(app_.Translate(QString::fromLatin1(kOffFailed))
                                     .replace(QLatin1String("%1"), RigLink::ErrorText(result)),
                                 mb::kIconWarning);
            });
        }
        return result;
    }
    // All flags are cleared before TellGuard, so the guard hears "not keyed".
    unkeyPending_ = false;
    unkeyWarned_ = false;
    keyed_ = false;
    TellGuard();
    buttonPressed_ = radioTransmits_;
    EndTransmission();
    emit PttChanged(false);
    emit Changed();
    return result;
}

// 0 with nothing to release, otherwise the result of the unkeying.
int PttControl::DropForShutdown() {
    if (!keyed_ && !unkeyPending_) return 0;
    return SetPtt(false);
}

// Tuning is flagged off and the generation bumped first, so a ClickTune still waiting stops
// without ending the tune again.
void PttControl::Close() {
    tuning_ = false;
    ++tuneGeneration_;
    DropForShutdown();
    // Set after the unkeying; from here SetPtt refuses to key.
    closed_ = true;
    SaveTotals();
    // Unkeyed (or beyond our reach): the guard keeps watching only if the unkeying failed.
    if (!unkeyPending_) DisarmGuard();
}

// --- Transmit time ----------------------------------------------------------------------------

void PttControl::StartTransmission() {
    // A count already running (started by Poll) is kept; keyedFor_ restarts on each keying and
    // feeds the time-out.
    if (!lastCounted_.isValid()) lastCounted_.start();
    keyedFor_.start();
}

void PttControl::EndTransmission() {
    // While the radio still reports transmit, Poll keeps counting, so the time is added here only
    // once it does not.
    if (lastCounted_.isValid() && !radioTransmits_) {
        const qint64 ms = lastCounted_.elapsed();
        partial_.Add(ms);
        total_.Add(ms);
        lastCounted_.invalidate();
        // Written at every end of a transmission, so a crash loses no more than the current one.
        SaveTotals();
    }
    keyedFor_.invalidate();
}

// Records the radio's report; when it stops transmitting the transmission is ended, while it
// transmits the time since the last count is added and blink_ toggles. Returns whether it
// transmits.
bool PttControl::Poll(bool radioReportsTransmit) {
    const bool was = Transmitting();
    radioTransmits_ = radioReportsTransmit;
    if (!Transmitting()) {
        if (buttonPressed_) buttonPressed_ = false;
        if (was) EndTransmission();
        emit Changed();
        return false;
    }
    buttonPressed_ = true;
    if (!lastCounted_.isValid()) {
        // The radio keyed itself (its own PTT) some time within the last second.
        partial_.Add(kSecondMs);
        total_.Add(kSecondMs);
        lastCounted_.start();
    } else {
        // restart returns the elapsed time and starts again, so successive polls add intervals
        // that do not overlap.
        const qint64 ms = lastCounted_.restart();
        partial_.Add(ms);
        total_.Add(ms);
    }
    blink_ = !blink_;
    emit Changed();
    return true;
}

void PttControl::Tick() {
    // A pending unkeying is tried again once per tick.
    if (unkeyPending_) SetPtt(false);
    // Example: a time-out of 120 seconds fires once keyed for 120000 ms or more.
    if (keyed_ && txTimeoutSeconds_ > 0 && keyedFor_.isValid() &&
        keyedFor_.elapsed() >= qint64(txTimeoutSeconds_) * kSecondMs) {
        trace_.Trace("TxTimeout");
        // While tuning, EndTune also unkeys and puts the saved mode back.
        if (tuning_)
            EndTune();
        else
            SetPtt(false);
        emit TimedOut();
        QTimer::singleShot(0, this, [this] {
            app_.ShowMessage(app_.Translate(QString::fromLatin1(kTimedOut))
                                 .replace(QLatin1String("%1"), QString::number(txTimeoutSeconds_)),
                             mb::kIconWarning);
        });
    }
}

// Two separate questions; a reset partial time is not stored, a reset total is saved at once.
void PttControl::Reset() {
    if (app_.ShowMessage(QString::fromLatin1(kResetPartial), mb::kIconQuestion | mb::kYesNo) ==
        IDYES)
        partial_ = {};
    if (app_.ShowMessage(QString::fromLatin1(kResetTotal), mb::kIconQuestion | mb::kYesNo) ==
        IDYES) {
        total_ = {};
        SaveTotals();
    }
    emit Changed();
}

// --- Tune -------------------------------------------------------------------------------------

void PttControl::EndTune() {
    // Bumping the generation makes a waiting ClickTune stop and leave the restoring to this call.
    tuning_ = false;
    ++tuneGeneration_;
    SetPtt(false);
    // The mode comes back only if one was read (tuneSavedMode_ is -1 without a mode getter), a
    // setter exists and the program is not closing.
    if (tuneSavedMode_ > 0 && modeAccess_.setMode && !Closing())
        modeAccess_.setMode(tuneSavedMode_);
    emit Changed();
}

void PttControl::ClickTune() {
    if (tuning_) {
        // The second click: transmission ends and the mode comes back at once.
        EndTune();
        return;
    }
    if (closed_ || Closing()) return;
    tuning_ = true;
    // This tune's generation; EndTune, Close or another click changes it.
    const int generation = ++tuneGeneration_;
    tuneSavedMode_ = modeAccess_.mode ? modeAccess_.mode() : -1;
    emit Changed();
    // With no tune time nothing transmits; the button stays down until it is clicked again.
    if (settings_.tuneSeconds <= 0) return;
    // Runs the event loop in 20 ms steps, which is also how a second click reaches ClickTune while
    // it waits. True only if the whole wait passed with this tune still current and not closing.
    auto waitFor = [&](int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (generation == tuneGeneration_ && !Closing() && elapsed.elapsed() < ms)
            WaitProcessingEvents(20, closing_);
        return generation == tuneGeneration_ && !Closing();
    };
    // The mode changes first, then the delayMs wait before keying.
    if (modeAccess_.setMode) modeAccess_.setMode(kTuneMode);
    // If the keying fails, the tune goes straight to EndTune without the tune wait.
    if (waitFor(modeAccess_.delayMs ? modeAccess_.delayMs() : 0) && SetPtt(true) == RIG_OK)
        waitFor(settings_.tuneSeconds * kSecondMs);
    // Ended by a second click or the time-out: that path has already put everything back.
    if (generation == tuneGeneration_) EndTune();
}

// --- The PTT key ------------------------------------------------------------------------------

bool PttControl::OnKey(int virtualKey, bool pressed) {
    // Other keys return false and are left to the caller.
    if (settings_.key == kKeyNone || virtualKey != settings_.key) return false;
    // Further presses while keyed (key repeat) change nothing.
    if (pressed && !keyed_) {
        keyHeld_ = true;
        SetPtt(true);
    } else if (!pressed) {
        keyHeld_ = false;
        if (keyed_) SetPtt(false);
    }
    return true;
}

// The release of a held key is lost with the focus, so the transmitter is unkeyed here.
void PttControl::FocusLost() {
    if (!keyHeld_) return;
    keyHeld_ = false;
    if (keyed_) SetPtt(false);
}

// Only these four keys have names; any other gives an empty name and so an empty KeyCaption.
QString PttControl::KeyName(int virtualKey) {
    switch (virtualKey) {
        case kKeyControl:
            return QStringLiteral("CTRL");
        case kKeyAltGr:
            return QStringLiteral("ALT GR");
        case kKeyF11:
            return QStringLiteral("F11");
        case kKeyF12:
            return QStringLiteral("F12");
        default:
            return {};
    }
}

QString PttControl::KeyCaption() const {
    const QString name = KeyName(settings_.key);
    return name.isEmpty() ? QString() : QStringLiteral("PTT Key : ") + name;
}

// --- The PTT window ----------------------------------------------------------------------------

bool PttControl::WindowWanted(bool reducedActive) const {
    return Configured() && windowOption_ && !reducedActive;
}

// A saved rectangle with top and bottom 0 counts as none saved; the window then sits left of the
// panel, bottoms aligned. Example: panel left 800, bottom 600, window 200×100 gives (600, 500). A
// negative x moves to the panel's right, a negative y to its top.
QPoint PttControl::WindowPlace(const QRect& saved, const QRect& panel, const QSize& window) {
    QPoint at;
    if (saved.top() == 0 && saved.bottom() == 0)
        at = QPoint(panel.left() - window.width(), panel.bottom() - window.height());
    else
        at = saved.topLeft();
    if (at.x() < 0) at.setX(panel.right());
    if (at.y() < 0) at.setY(panel.top());
    return at;
}

bool PttControl::OpenSettings() {
    PttSetDialog dialog(app_, settings_, SystemSerialPorts(), {});
    if (app_.Dialogs().Run(dialog, kDialogRejected) != kDialogAccepted) return false;
    // On acceptance everything is read back from the ini, time-out and totals included, then
    // portSetup_ runs if set.
    ReadSettings();
    if (portSetup_) portSetup_();
    return true;
}

}  // namespace olvane
