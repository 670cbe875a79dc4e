#pragma once
// PttControl: the one way the program keys and unkeys the transmitter (`SetPtt`), whoever asks
// (the PTT window, the PTT key, Tune, the clipboard, Auto CQ, the LAN protocol, the rigctld port,
// plug-ins), and the transmit time it counts. It keys through the rig door (by CAT or a serial
// line, as hamlib was set up), follows what the radio reports at every poll, unkeys at the
// transmit time-out, and reports every change with PttChanged. The PTT window (CTxRx) and its
// configuration dialog (CPTTSet) only show this state and forward clicks.
//
// Safety: keying is refused when no PTT is configured or the program is closing. An unkeying is
// a safety call that is tried on the radio whatever the link's state (off line, closing); until
// the radio takes it the transmitter counts as still keyed, every caller hears of the failure,
// and it is tried again every second; the program's end tries once more and then hands the
// radio to a guard process (see PttGuard), which also unkeys it after a crash. Failures are
// told to the user without holding the caller. The totals are written at every
// transmit-to-receive change.

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "Keying.h"
#include "rig/RigLink.h"
#include "rig/SerialSettings.h"

namespace olvane {

class Services;
class RigLink;
class TraceFile;

// Hours, minutes and seconds of transmission, with the fraction of a second not yet counted.
struct TransmitTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    qint64 pendingMs = 0;

    // Adds ms, carrying whole seconds into minutes and minutes into hours.
    void Add(qint64 ms);
    QString Text() const;  // "%d:%02d:%02d"
    bool operator==(const TransmitTime& o) const {
        return hours == o.hours && minutes == o.minutes && seconds == o.seconds;
    }
};

class PttControl : public QObject, public Keying {
    Q_OBJECT
public:
    // Keys that can be the PTT key ("PTTKey"): virtual-key codes of the settings.
    static constexpr int kKeyNone = 0;
    static constexpr int kKeyControl = 17;
    static constexpr int kKeyAltGr = 18;
    static constexpr int kKeyF11 = 122;
    static constexpr int kKeyF12 = 123;
    static constexpr int kRefused = -1;  // SetPtt: no PTT configured, or the program is closing

    PttControl(Services& app, RigLink& link, TraceFile& trace, const bool* closing);
    ~PttControl() override;

    // Reads the PTT settings, "TxTimeout" and the stored totals (at every opening of the rig).
    void ReadSettings();
    const PttSettings& Settings() const { return settings_; }
    // A way to key is configured: by CAT, or a serial port's line.
    bool Configured() const { return settings_.viaCat != 0 || settings_.port != 0; }
    bool CanKey() const override { return Configured(); }

    // Keys (on) or unkeys the transmitter: 0 when the radio took it, kRefused when keying is not
    // possible, else hamlib's code. A failed unkeying keeps the flag and is retried at every tick.
    // An unkeying asked for while a keying call is under way is carried out as soon as it ends.
    int SetPtt(bool on) override;
    // An unkeying the radio has not taken yet: the transmitter may still be keyed.
    bool UnkeyUnconfirmed() const { return unkeyPending_; }
    // Unkeys whatever else is going on (the shutdown, a rig about to close): the call reaches the
    // radio even while the program is closing. Returns SetPtt's result, 0 when not keyed.
    int DropForShutdown();
    // The transmitting flag: keyed by this program.
    bool Keyed() const { return keyed_; }
    // Keyed by this program or reported by the radio at the last poll.
    bool Transmitting() const { return keyed_ || radioTransmits_; }
    // The TX/RX button's state as the window shows it, and its blink phase.
    bool ButtonPressed() const { return buttonPressed_; }
    bool BlinkPhase() const { return blink_; }

    // The poll's PTT step (after rig_get_ptt): the radio's report; returns true while
    // transmitting (the poll then reads neither frequency nor mode).
    bool Poll(bool radioReportsTransmit);
    // Retries a failed unkeying and checks the transmit time-out; called at every tick.
    void Tick();

    // Transmit times.
    const TransmitTime& Partial() const { return partial_; }
    const TransmitTime& Total() const { return total_; }
    void SaveTotals();
    // The Reset button: asks for the partial and the total time.
    void Reset();

    // Tune: a click on the button (a second click while tuning ends it). setMode/mode reach the
    // panel's mode (1-based index as requests 2 and 3 use it).
    struct ModeAccess {
        std::function<int()> mode;
        std::function<void(int)> setMode;
        std::function<int()> delayMs;
    };
    void SetModeAccess(ModeAccess access) { modeAccess_ = std::move(access); }
    void ClickTune();
    bool Tuning() const { return tuning_; }

    // The PTT key rule: a press of the configured key keys, its release unkeys, and the key's
    // last state wins (a release during the keying call unkeys as soon as it ends). A release
    // followed within kRepeatGapMs by a press of the same key is the keyboard's auto-repeat, not
    // the user's: the pair is dropped, so a held key keys once. Returns true when the key event
    // is the PTT key's (it is swallowed).
    static constexpr int kRepeatGapMs = 60;
    bool OnKey(int virtualKey, bool pressed);
    // The application lost the focus: a held PTT key unkeys.
    void FocusLost();
    // The key caption of the window ("PTT Key : %s", or empty).
    QString KeyCaption() const;
    static QString KeyName(int virtualKey);

    // The program is closing: unkeys and refuses keying from now on.
    void Close();

    // The PTT window: whether it is wanted (a way to key is configured, option "PTT" is on and
    // the reduced interface is not showing), and where it goes: the saved place, else just left
    // of the panel with its bottom on the panel's bottom.
    bool WindowWanted(bool reducedActive) const;
    bool KeepInFront() const { return settings_.front != 0; }
    // The Utility page's "PTT" switch.
    void SetWindowOption(bool on) { windowOption_ = on; }
    static QPoint WindowPlace(const QRect& saved, const QRect& panel, const QSize& window);
    // The PTT settings dialog from the PTT window; on OK the settings are read again and the
    // rig takes the new PTT port (through the hook the panel gives).
    bool OpenSettings();
    void SetPortSetup(std::function<void()> setup) { portSetup_ = std::move(setup); }

    // The guard process that unkeys the radio should the program die while keyed: started for a
    // rig that can be keyed, with the settings it was opened with; stopped in order at the end.
    void ArmGuard(int model, const QList<ConfValue>& conf);
    void DisarmGuard();
    bool GuardRunning() const;

signals:
    void PttChanged(bool keyed);
    // The times, the button or its blink phase changed: the window redraws.
    void Changed();
    // The transmit time-out unkeyed the radio (Tune and Auto CQ end with it).
    void TimedOut();

private:
    int Key(bool on);
    int Unkey();
    void FollowKey();
    void TellUser(const QString& text, unsigned icon);
    int EndTune();
    void EndTransmission();
    void StartTransmission();
    bool Closing() const { return closing_ && *closing_; }

    Services& app_;
    RigLink& link_;
    TraceFile& trace_;
    const bool* closing_;
    PttSettings settings_;
    int txTimeoutSeconds_ = 0;
    bool keyed_ = false;
    bool radioTransmits_ = false;
    bool buttonPressed_ = false;
    bool blink_ = false;
    bool unkeyPending_ = false;
    bool unkeyWarned_ = false;
    bool keying_ = false;    // a keying call is under way
    bool unkeying_ = false;  // an unkeying call is under way
    bool releaseAfterKeying_ = false;
    bool messageWaiting_ = false;  // a message is waiting to be shown
    QTimer keyRelease_;            // a release of the PTT key waiting for its gap
    bool closed_ = false;
    bool keyHeld_ = false;
    bool tuning_ = false;
    int tuneGeneration_ = 0;
    int tuneSavedMode_ = -1;
    TransmitTime partial_;
    TransmitTime total_;
    QElapsedTimer keyedFor_;     // since our keying (the time-out)
    QElapsedTimer lastCounted_;  // the transmit time counted up to here
    ModeAccess modeAccess_;
    std::function<void()> portSetup_;
    std::unique_ptr<class PttGuard> guard_;
    void TellGuard();
    bool windowOption_ = true;
};

}  // namespace olvane
