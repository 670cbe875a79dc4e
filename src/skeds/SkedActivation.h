#pragma once
// Sked activation: once a minute the panel hands the UTC minute to CheckDueSked, which finds the
// skeds due then and counts each down for 30 seconds in the countdown window (CAttivaSkeds),
// where Abort can cancel it; a sked that counted down is put on the radio through a SkedTarget
// and may start a recording through a SkedRecorder, which is stopped again when its minutes
// have passed.
//
// Each stamp fires at most once per run, also when the clock is set back. Minutes without a
// check (a suspended machine, a long radio wait, the timer stopped by a dialog) are caught up:
// a stamp up to five minutes old that no check covered is still counted down; an older one was
// missed, and the user is told of it (SkedsMissed, and a message). Skeds that fall due while
// another counts down wait for it and then count down on their own. A sked is taken from the list
// when its countdown starts, so what the page shows meanwhile does not change what is activated.

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "Sked.h"

namespace olvane {

class Services;
class SkedList;
class SkedRecorder;
class SkedTarget;

class SkedActivation : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Olvane - ATTENTION";
    static constexpr int kCountdownSeconds = 30;
    static constexpr int kCatchUpMinutes = 5;
    static constexpr int kBusyRetryMs = 50;

    SkedActivation(Services& app, SkedList& list, SkedTarget& target);

    void SetRecorder(SkedRecorder* recorder) { recorder_ = recorder; }
    // Whether the countdown counts its seconds on its own one-second timer (on by default);
    // tests count them with Tick().
    void SetOwnTimer(bool on);

    // The minute task, with the current UTC minute as "yyyyMMddHHmm" or as a time.
    void CheckDueSked(const QString& stamp);
    void CheckDueSked(const QDateTime& utc) { CheckDueSked(Sked::StampOf(utc.toUTC())); }

    // The countdown window
    bool CountdownRunning() const { return counting_.has_value(); }
    int SecondsLeft() const { return secondsLeft_; }
    QString CountdownText() const;
    // One second of the countdown; the last one activates the sked.
    void Tick();
    // The window's Abort button (and its close box): asks, and on Yes the sked is not activated.
    void Abort();
    // The program is closing: a countdown ends without activating anything, waiting skeds are
    // dropped and no further check starts one.
    void Close();

    // Puts a sked on the radio: both VFOs (B first) within the limits, the active VFO, split,
    // the recording, then the refresh.
    void ActivateSked(const Sked& sked);

    int RecordingMinutesLeft() const { return minutesLeft_; }
    bool TimedRecording() const { return timedRecording_; }

signals:
    void CountdownStarted();
    void CountdownChanged();
    void CountdownEnded();
    // The warning sound when a countdown starts.
    void Beep();
    // Skeds whose minute passed without a check, too long ago to be activated: each as
    // "yyyy-MM-dd HH:mm UTC  description".
    void SkedsMissed(const QStringList& skeds);

private:
    void CountRecordingMinutes(qint64 elapsed);
    void ReportMissed(qint64 fromMinute, qint64 toMinute);
    void StartNext();
    void Finish(bool activate);

    Services& app_;
    SkedList& list_;
    SkedTarget& target_;
    SkedRecorder* recorder_ = nullptr;
    QTimer timer_;
    bool ownTimer_ = true;

    std::optional<qint64> lastMinute_;  // minutes since 1970 of the last check
    QSet<QString> fired_;               // stamps counted down in this run
    QSet<QString> missed_;              // stamps told as missed in this run
    QStringList waiting_;               // stamps due during another countdown
    std::optional<Sked> counting_;
    int secondsLeft_ = 0;
    bool asking_ = false;
    bool activating_ = false;
    bool closing_ = false;

    int minutesLeft_ = 0;
    bool timedRecording_ = false;
};

}  // namespace olvane
