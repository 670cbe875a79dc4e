#include "PttControl.h"

#include <QCoreApplication>
#include <QTimer>

#include "PttGuard.h"
#include "PttSetDialog.h"
#include "base/EventWait.h"
#include "base/LogCategories.h"
#include "base/SerialPorts.h"
#include "base/Services.h"
#include "rig/RigLink.h"
#include "rig/TraceFile.h"

namespace olvane {

namespace {
const QString kTxRx = QStringLiteral("TxRx");
const char* const kResetPartial = "Reset partial transmission time ?";
const char* const kResetTotal = "Reset total trasmission time ?";
const char* const kOnFailed = "The RTX did not switch to transmit:\n%1";
const char* const kOffFailed =
    "The RTX did not switch back to receive:\n%1\n\nThe program keeps trying; check the "
    "transmitter.";
const char* const kTimedOut =
    "The transmitter was keyed for more than %1 seconds and has been switched back to receive.";
const char* const kTimedOutNotTaken =
    "The transmitter was keyed for more than %1 seconds; the RTX did not take the switch back "
    "to receive:\n%2\n\nThe program keeps trying; check the transmitter.";
constexpr int kTuneMode = 3;  // AM, as request 3 numbers the modes
constexpr int kSecondMs = 1000;
}  // namespace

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

QString TransmitTime::Text() const {
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

PttControl::PttControl(Services& app, RigLink& link, TraceFile& trace, const bool* closing)
    : app_(app), link_(link), trace_(trace), closing_(closing) {
    keyRelease_.setSingleShot(true);
    keyRelease_.setInterval(kRepeatGapMs);
    connect(&keyRelease_, &QTimer::timeout, this, [this] {
        keyHeld_ = false;
        FollowKey();
    });
}

PttControl::~PttControl() = default;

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
    TellGuard();
}

void PttControl::DisarmGuard() {
    if (guard_) guard_->Stop();
}

bool PttControl::GuardRunning() const {
    return guard_ && guard_->Running();
}

void PttControl::TellGuard() {
    if (guard_) guard_->SetKeyed(keyed_ || unkeyPending_);
}

void PttControl::ReadSettings() {
    const CIni& ini = app_.Ini();
    settings_ = PttSettings::Read(ini);
    txTimeoutSeconds_ = std::max(0, ini.GetInt(kTxRx, QStringLiteral("TxTimeout"), 0));
    windowOption_ = ini.GetInt(QStringLiteral("Setup"), QStringLiteral("PTT"), 1) != 0;
    total_ = {};
    total_.hours = ini.GetInt(kTxRx, QStringLiteral("TotalTimeO"), 0);
    total_.minutes = ini.GetInt(kTxRx, QStringLiteral("TotalTimeM"), 0);
    total_.seconds = ini.GetInt(kTxRx, QStringLiteral("TotalTimeS"), 0);
    emit Changed();
}

void PttControl::SaveTotals() {
    CIni& ini = app_.Ini();
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeS"), total_.seconds);
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeM"), total_.minutes);
    ini.WriteInt(kTxRx, QStringLiteral("TotalTimeO"), total_.hours);
}

// --- Keying -----------------------------------------------------------------------------------

int PttControl::Key(bool on) {
    trace_.Trace("rig_set_ptt");
    const int result = link_.SetPtt(on ? RIG_PTT_ON : RIG_PTT_OFF);
    trace_.Trace("rig_set_ptt", result);
    return result;
}

int PttControl::Unkey() {
    trace_.Trace("rig_set_ptt");
    unkeying_ = true;
    const int result = link_.Unkey();
    unkeying_ = false;
    trace_.Trace("rig_set_ptt", result);
    return result;
}

void PttControl::TellUser(const QString& text, unsigned icon) {
    // The caller (a network client, a plug-in) has its answer first; one message at a time.
    if (messageWaiting_) return;
    messageWaiting_ = true;
    QTimer::singleShot(0, this, [this, text, icon] {
        // While the program closes nobody is asked: the closing must not wait for a person,
        // whatever the radio does. The message goes to standard error.
        if (closed_ || Closing())
            qCWarning(lcRig, "%s", qPrintable(text));
        else
            app_.ShowMessage(text, icon);
        messageWaiting_ = false;
    });
}

int PttControl::SetPtt(bool on) {
    if (on) {
        // While an unkeying has not been taken the transmitter's state is unknown: no keying.
        if (!Configured() || closed_ || Closing() || unkeyPending_ || keying_ || unkeying_)
            return kRefused;
        if (keyed_) return 0;
        releaseAfterKeying_ = false;
        keying_ = true;
        // The guard hears of it first: a crash in the middle of keying is covered too.
        if (guard_) guard_->SetKeyed(true);
        const int result = Key(true);
        keying_ = false;
        if (result != RIG_OK) {
            // Not keyed: the button goes back and the user learns why. A keying that got no
            // answer may still have reached the radio: it is unkeyed to be sure.
            buttonPressed_ = radioTransmits_;
            if (RigLink::IsTimeout(result)) {
                unkeyPending_ = true;
                unkeyWarned_ = true;
                SetPtt(false);
            }
            TellGuard();
            emit Changed();
            TellUser(Services::FormatPlaceholders(app_.Translate(QString::fromLatin1(kOnFailed)),
                                                  RigLink::ErrorText(result), {}),
                     mb::kIconError);
            return result;
        }
        keyed_ = true;
        buttonPressed_ = true;
        StartTransmission();
        emit PttChanged(true);
        emit Changed();
        if (releaseAfterKeying_) {
            // Released while the keying call ran: the last word was "receive".
            releaseAfterKeying_ = false;
            SetPtt(false);
        }
        return result;
    }
    if (keying_) {
        // Asked while the keying call waits for the radio: carried out as soon as it returns.
        releaseAfterKeying_ = true;
        return 0;
    }
    if (unkeying_) return -RIG_BUSBUSY;
    if (!keyed_ && !unkeyPending_) {
        // Nothing of ours to release; an unkeying still goes out when asked for.
        if (!Configured()) return kRefused;
        const int result = Unkey();
        if (result == RIG_OK && radioTransmits_) {
            radioTransmits_ = false;
            buttonPressed_ = false;
            emit Changed();
        }
        return result;
    }
    const int result = Unkey();
    if (result != RIG_OK) {
        // The transmitter may still be keyed: the flag stays, the guard knows, every caller
        // hears of it and every tick tries again, quietly after the first message.
        if (!unkeyPending_) trace_.Trace("still keyed");
        unkeyPending_ = true;
        TellGuard();
        emit Changed();
        if (!unkeyWarned_) {
            unkeyWarned_ = true;
            TellUser(Services::FormatPlaceholders(app_.Translate(QString::fromLatin1(kOffFailed)),
                                                  RigLink::ErrorText(result), {}),
                     mb::kIconWarning);
        }
        return result;
    }
    if (unkeyPending_) trace_.Trace("unkeyed");
    unkeyPending_ = false;
    unkeyWarned_ = false;
    keyed_ = false;
    // The radio took it: its own report of transmitting is over too.
    radioTransmits_ = false;
    TellGuard();
    buttonPressed_ = false;
    EndTransmission();
    emit PttChanged(false);
    emit Changed();
    return result;
}

int PttControl::DropForShutdown() {
    if (!keyed_ && !unkeyPending_) return 0;
    return SetPtt(false);
}

void PttControl::Close() {
    tuning_ = false;
    ++tuneGeneration_;
    keyRelease_.stop();
    keyHeld_ = false;
    DropForShutdown();
    closed_ = true;
    SaveTotals();
    // Unkeyed: the guard ends. Not taken: the guard goes on trying after the program's end.
    if (!unkeyPending_)
        DisarmGuard();
    else if (guard_)
        guard_->HandOver();
}

// --- Transmit time ----------------------------------------------------------------------------

void PttControl::StartTransmission() {
    if (!lastCounted_.isValid()) lastCounted_.start();
    keyedFor_.start();
}

void PttControl::EndTransmission() {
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
        const qint64 ms = lastCounted_.restart();
        partial_.Add(ms);
        total_.Add(ms);
    }
    blink_ = !blink_;
    emit Changed();
    return true;
}

void PttControl::Tick() {
    if (keying_ || unkeying_) return;  // a tick inside a PTT call's wait
    if (unkeyPending_) SetPtt(false);
    if (keyed_ && !unkeyPending_ && txTimeoutSeconds_ > 0 && keyedFor_.isValid() &&
        keyedFor_.elapsed() >= qint64(txTimeoutSeconds_) * kSecondMs) {
        // Once per transmission: a failed unkeying goes on being retried quietly.
        keyedFor_.invalidate();
        trace_.Trace("TxTimeout");
        unkeyWarned_ = true;  // this message tells of a failure itself
        const int result = tuning_ ? EndTune() : SetPtt(false);
        emit TimedOut();
        const QString seconds = QString::number(txTimeoutSeconds_);
        TellUser(result == RIG_OK ? Services::FormatPlaceholders(
                                        app_.Translate(QString::fromLatin1(kTimedOut)), seconds, {})
                                  : Services::FormatPlaceholders(
                                        app_.Translate(QString::fromLatin1(kTimedOutNotTaken)),
                                        seconds, RigLink::ErrorText(result)),
                 mb::kIconWarning);
    }
}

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

int PttControl::EndTune() {
    tuning_ = false;
    ++tuneGeneration_;
    const int result = SetPtt(false);
    if (tuneSavedMode_ > 0 && modeAccess_.setMode && !Closing())
        modeAccess_.setMode(tuneSavedMode_);
    emit Changed();
    return result;
}

void PttControl::ClickTune() {
    if (tuning_) {
        // The second click: transmission ends and the mode comes back at once.
        EndTune();
        return;
    }
    if (closed_ || Closing()) return;
    tuning_ = true;
    const int generation = ++tuneGeneration_;
    tuneSavedMode_ = modeAccess_.mode ? modeAccess_.mode() : -1;
    emit Changed();
    // With no tune time nothing transmits; the button stays down until it is clicked again.
    if (settings_.tuneSeconds <= 0) return;
    auto waitFor = [&](int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (generation == tuneGeneration_ && !Closing() && elapsed.elapsed() < ms)
            WaitProcessingEvents(20, closing_);
        return generation == tuneGeneration_ && !Closing();
    };
    if (modeAccess_.setMode) modeAccess_.setMode(kTuneMode);
    if (waitFor(modeAccess_.delayMs ? modeAccess_.delayMs() : 0) && SetPtt(true) == RIG_OK)
        waitFor(settings_.tuneSeconds * kSecondMs);
    // Ended by a second click or the time-out: that path has already put everything back.
    if (generation == tuneGeneration_) EndTune();
}

// --- The PTT key ------------------------------------------------------------------------------

bool PttControl::OnKey(int virtualKey, bool pressed) {
    if (settings_.key == kKeyNone || virtualKey != settings_.key) return false;
    if (!pressed) {
        // Held back for the gap: a press right behind it makes it an auto-repeat pair.
        keyRelease_.start();
        return true;
    }
    if (keyRelease_.isActive()) {
        keyRelease_.stop();
        return true;
    }
    keyHeld_ = true;
    FollowKey();
    return true;
}

void PttControl::FollowKey() {
    if (keying_) {
        // The keying call under way ends with an unkeying when the key is up by then.
        releaseAfterKeying_ = !keyHeld_;
        return;
    }
    if (unkeying_) return;
    // Until the transmitter follows the key's last state (a change during a call is seen here
    // when the call returns), or a call fails.
    for (int step = 0; step < 4; ++step) {
        if (keyHeld_ && !keyed_ && !unkeyPending_) {
            if (SetPtt(true) != RIG_OK) return;
        } else if (!keyHeld_ && keyed_) {
            if (SetPtt(false) != RIG_OK) return;
        } else {
            return;
        }
    }
}

void PttControl::FocusLost() {
    const bool releasing = keyRelease_.isActive();
    keyRelease_.stop();
    if (!keyHeld_ && !releasing) return;
    keyHeld_ = false;
    FollowKey();
}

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
    ReadSettings();
    if (portSetup_) portSetup_();
    return true;
}

}  // namespace olvane
