#pragma once
// The transceiver panel's core (the view-model behind COlvaneDlg): it owns the rig connection
// and command set, the panel state and controls, the band table and the one-second timer, and
// carries out the panel's operations: opening, polling, tuning, synchronising and shutdown.
// The window shows this state and forwards the user's actions here; no rule lives in the window.

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "BandTable.h"
#include "FunctionKeys.h"
#include "PanelControls.h"
#include "PanelState.h"
#include "PttControl.h"
#include "RigCommands.h"
#include "RigConnection.h"
#include "TuningScale.h"
#include "base/Progress.h"
#include "base/WindowRect.h"
#include "rig/RequestQueue.h"

namespace olvane {

class Services;

class Panel : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabCount = 9;
    static constexpr int kInfoTab = 8;
    static constexpr int kTimerPeriodMs = 1000;

    explicit Panel(Services& app);
    ~Panel() override;

    Services& App() { return app_; }
    PanelState& State() { return state_; }
    const PanelState& State() const { return state_; }
    PanelControls& Controls() { return controls_; }
    RigConnection& Connection() { return connection_; }
    RigCommands& Commands() { return commands_; }
    BandTable& Bands() { return bands_; }
    Progress& ProgressWindow() { return progress_; }
    const TuningScale& Scale() const { return scale_; }
    QTimer& Timer() { return timer_; }
    // Requests from other programs and input that arrive while the panel is busy wait here.
    RequestQueue& Requests() { return requests_; }
    // The one way to key the transmitter, and the transmit time.
    PttControl& Ptt() { return ptt_; }

    // --- Life cycle -------------------------------------------------------------------------
    // The window's opening sequence. False when the panel must close at once (its run ends
    // without a shutdown, as when the user gave up configuring the radio).
    bool OnInitDialog();
    // "Exit": the orderly shutdown, ending with EndModal(). Also the end of a restart, a
    // closed main window and a termination signal. Does nothing while Exit is disabled.
    void Exit();
    void SavePanelData();

    // --- The one-second tick ------------------------------------------------------------------
    void OnTimer();
    void Tick(const QDateTime& now);  // the tick at a given local time
    void Poll();

    // --- Tuning -------------------------------------------------------------------------------
    // One step of the display (buttons, wheel, keys). While the radio is busy the steps add up
    // and go out as one write when it is free.
    void StepFrequency(qint64 step);
    // The wheel over the digits: column 0 is 1 Hz ... 9 is 1 GHz, -1 outside the digits.
    void WheelStep(int column, bool up);
    // A key event from the application-wide filter; true when it was used and is swallowed.
    bool OnKey(int key, bool pressed);
    // The display's value is written to the radio (leaving the display, "Set RTX"). These
    // operations return 0 when the radio took the change, else the failure's code; a change
    // the radio did not take leaves the panel showing what the radio holds.
    int ApplyDisplayedFrequency(qint64 value);
    int ApplyDisplayedFrequency() { return ApplyDisplayedFrequency(state_.displayFrequency); }
    int SetFrequencyAutoMode(int frequency);
    void TrackBand();
    void UpdateTuningScale(int low, int high, int frequency);
    // The tuning scale: left button released at a position, right button released.
    void ScaleReleased(int position);
    void ScaleManualInput();
    void Synchronize();

    // --- Operating controls -------------------------------------------------------------------
    int SelectVfo(int vfo);  // 1 A, 2 B, 3 C
    int CopyVfoAtoB();
    // The VFO in use before a split change, asking the user when the radio does not say;
    // 0 when the user cancelled.
    int CheckCurrentVfo();
    int ToggleSplit();
    int ChooseMode(int item);  // an item of the mode menu (0-based)
    int ChooseModeName(const QString& name);
    int ChooseFilter(int code);
    // Band row 0..12 (13: the General row) with an optional frequency inside the band.
    void RecallBand(int band, int frequency = 0);
    // The band menu's rows (the probe drops the bands above the radio's coverage).
    const QList<int>& BandMenu() const { return bandMenu_; }

    // --- Level and function controls ----------------------------------------------------------
    void ChooseAttenuator(int item);  // 0 "OFF", 1..8 the attenuator steps
    void ChoosePreamp(int item);
    void ChooseAgc(int index);  // 0..6
    void ToggleFunction(int control);
    void ToggleDuplex(int control);  // DUP + or DUP -
    void SetDuplexValue(qint64 value, const QString& text);
    void ToggleSMeter();
    void ToggleClipboardHook();
    void PowerOn();
    void PowerOff();  // asks first
    QString DonationPage() const;

    // --- Capability probe ---------------------------------------------------------------------
    void ProbeCapabilities();
    // The mode menu of a model's mode bits (all modes when it lists none), in the program's
    // order, at most 20; the "%02d" texts of level steps; the caption of the AIP function.
    static QStringList MenuModesOf(rmode_t modes);
    static std::array<QString, 8> StepTexts(const std::vector<int>& steps);
    static QString AipCaption(int model);
    void DisableControl(int control);
    void EnableControl(int control);

    // --- Refresh and status -----------------------------------------------------------------
    void Refresh();
    void UpdateStatusLines();
    void SetRefreshSettleMs(int ms) { refreshSettleMs_ = ms; }

    // --- What the window shows --------------------------------------------------------------
    QString DisplayText() const;
    const QString& Caption() const { return caption_; }
    const QString& StationText() const { return stationText_; }
    QStringList TabTitles() const;
    int CurrentTab() const { return currentTab_; }
    void SetCurrentTab(int index);
    bool ExitEnabled() const { return exitEnabled_; }
    bool Closing() const { return state_.closing; }
    // True from a successful opening until the shutdown has ended the run.
    bool Running() const { return running_; }
    const QString& LocalClock() const { return localClock_; }
    const QString& UtcClock() const { return utcClock_; }
    QString InfoTitle() const;
    QString InfoRunTime() const;
    int CurrentBand() const { return currentBand_; }
    qint64 StartTimeSeconds() const { return startTime_; }

    // The main window's place: where to move it at opening (nothing keeps its default place),
    // and what it is now (reported by the window whenever it changes).
    std::optional<QPoint> SavedWindowPlace(const QRect& desktop) const;
    void SetWindowState(bool visible, bool minimized, bool maximized, const QRect& rect);

    int RestartRequest() const { return state_.restartRequest; }
    void SetRestartRequest(int request) { state_.restartRequest = request; }
    int DelayMemory() const { return connection_.Settings().delayMemory; }

    // Raw bytes for the radio from another program, as hexadecimal text: 1 when sent.
    int SendRaw(const QString& hexBytes);

    // The about entry of the window's menu (string 101).
    QString AboutEntry() const;
    void About();

    // The configuration dialog from the Utility page, then a restart or a reconnection.
    void Reconfigure();
    // The end of a configuration dialog: restart when the model changed or a restart is due,
    // else reconnect. modelBefore is the model stored before the dialog ran.
    void AfterConfiguration(int modelBefore);

signals:
    // A change announced to the reduced interface and the registered plug-ins.
    void PanelEvent(int code, int value);
    // The state changed: the window redraws what it shows.
    void Changed();
    // The colours or the display settings were read again.
    void SchemeChanged();
    // The other VFO's frequency as the status line shows it (for the links).
    void OtherVfoAnnounced(int frequency);
    void SplitAnnounced(bool on);
    // The mode menu changed: lists that offer the same modes follow.
    void MenuModesChanged(const QStringList& modes);
    void Beep();
    // The tool windows (PTT, audio recorder, custom keys) hide while the radio is reconfigured.
    void HideToolWindows();
    void OpenUrl(const QString& url);
    void EndModal();
    void BusyChanged(bool busy);
    // A radio call has been waiting for a while (true) or the radio answered (false).
    void WaitingForRadio(bool waiting);
    // The shutdown began (the PTT already dropped): open dialogs and questions close so that it
    // can run.
    void ClosingStarted();
    // The opening begins: the radio is about to be connected.
    void Connecting();
    // The radio is connected and the run goes on (no restart is due).
    void Connected();
    // The opening is over: the links open to other programs, and the programs that start with
    // the panel follow.
    void Started();
    // The orderly shutdown begins (the LAN server closes first), and its last step before the
    // rig closes (the bus service goes).
    void ShutdownStarted();
    void ShutdownEnding();
    // A new minute of the clock (local time and the panel's UTC), after the clocks were set.
    void MinutePassed(const QDateTime& local, const QDateTime& utc);
    // The last step of every tick, after the poll.
    void Ticked();
    // The panel's data is being saved (the shutdown, Synchronize, a band change): lists save too.
    void SavingData();
    // The tuning scale shows a frequency (the band pages' scales follow).
    void ScaleFrequencyShown(int frequency);

private:
    // The connect loop of the opening; false when the panel must close.
    bool Connect();
    void ReadInitialState();
    void SynchronisationSequence();
    // Shows hz and writes it to the radio; the display goes back when the radio did not take it.
    int WriteFrequency(int hz);
    // A read of the refresh that got no answer: the frequency read decides whether the radio
    // is gone (true) or only does not answer that read, whose control is then disabled until
    // the panel comes back on line.
    bool RadioGoneAfter(int code, int control, const QByteArray& label);
    // Off line and back (OffLine.cpp).
    void FollowLinkState(LinkState state, int code);
    void RadioFound();
    void ComeBackIfStillOff();
    void ComeBack();
    void SetCaption();
    void BeginClosing();
    void SaveWindowRect();
    void MinuteTasks(const QDateTime& now);
    void ReportPowerError(int e);

    Services& app_;
    PanelState state_;
    PanelControls controls_;
    RigConnection connection_;
    RigCommands commands_;
    BandTable bands_;
    Progress progress_;
    TuningScale scale_;
    FunctionKeys functionKeys_;
    QTimer timer_;
    QList<int> bandMenu_;
    QList<int> unansweredControls_;  // reads the radio did not answer on this connection
    bool comeBackQueued_ = false;
    static constexpr int kPttTries = 3;
    int pttNoAnswers_ = 0;  // PTT reads in a row the radio did not answer
    RequestQueue requests_;
    PttControl ptt_;

    QString caption_;
    QString stationText_;
    QString localClock_;
    QString utcClock_;
    int currentTab_ = kInfoTab;
    int currentBand_ = -1;
    int autoMode_ = 1;
    int refreshSettleMs_ = 1000;
    int minutesOfUse_ = 0;  // "Vita", kept here so the window's once-a-second redraw reads no file
    bool exitEnabled_ = true;
    bool running_ = false;
    bool shuttingDown_ = false;
    bool exitScheduled_ = false;
    qint64 pendingStep_ = 0;
    bool stepQueued_ = false;
    qint64 startTime_ = 0;
    WindowRect window_;
};

}  // namespace olvane
