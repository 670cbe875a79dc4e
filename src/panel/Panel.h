#pragma once
// The transceiver panel's core (the view-model behind COlvaneDlg): its state, its opening
// sequence, its one-second timer and its orderly shutdown. The window shows this state and
// forwards the user's actions here; no rule lives in the window.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "PanelControls.h"
#include "PanelState.h"
#include "rig/RigCommands.h"
#include "rig/RigConnection.h"

namespace olvane {

class COlvaneApp;

class Panel : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabCount = 9;
    static constexpr int kTimerPeriodMs = 1000;

    explicit Panel(COlvaneApp& app);
    ~Panel() override;

    COlvaneApp& App() { return app_; }
    PanelState& State() { return state_; }
    const PanelState& State() const { return state_; }
    PanelControls& Controls() { return controls_; }
    RigConnection& Connection() { return connection_; }
    RigCommands& Commands() { return commands_; }

    // The window's opening sequence. False when the panel must close at once (its run ends
    // without a shutdown, as when the user gave up configuring the radio).
    bool OnInitDialog();

    // "Exit": the orderly shutdown, ending with EndModal(). Also the end of a restart, a
    // closed main window and a termination signal. Does nothing while Exit is disabled.
    void Exit();
    void SavePanelData();

    // Window state
    const QString& Caption() const { return caption_; }
    const QString& StationText() const { return stationText_; }
    QStringList TabTitles() const;
    int CurrentTab() const { return currentTab_; }
    void SetCurrentTab(int index);
    bool ExitEnabled() const { return exitEnabled_; }
    bool Closing() const { return state_.closing; }
    // True from a successful opening until the shutdown has ended the run.
    bool Running() const { return running_; }
    const bool* ClosingFlag() const { return &state_.closing; }
    const QString& LocalClockLabel() const { return localLabel_; }
    const QString& UtcClockLabel() const { return utcLabel_; }
    qint64 StartTimeSeconds() const { return startTime_; }

    // The main window's place: where to move it at opening (nothing keeps its default place),
    // and what it is now (reported by the window whenever it changes).
    std::optional<QPoint> SavedWindowPlace(const QRect& desktop) const;
    void SetWindowState(bool visible, bool minimized, bool maximized, const QRect& rect);

    int RestartRequest() const { return state_.restartRequest; }
    void SetRestartRequest(int request) { state_.restartRequest = request; }
    int DelayMemory() const { return connection_.Settings().delayMemory; }

signals:
    // A change announced to the reduced interface and the registered plug-ins.
    void PanelEvent(int code, int value);
    // The colours or the display settings were read again.
    void SchemeChanged();
    void EndModal();
    void BusyChanged(bool busy);
    void TimerTick();

private:
    // The connect loop of the opening; false when the panel must close.
    bool Connect();
    void ReadInitialState();
    void OnTimer();
    void SetCaption();
    void SaveWindowRect();

    COlvaneApp& app_;
    PanelState state_;
    PanelControls controls_;
    RigConnection connection_;
    RigCommands commands_;
    QTimer timer_;
    QString caption_;
    QString stationText_;
    QString localLabel_;
    QString utcLabel_;
    int currentTab_ = 8;
    bool exitEnabled_ = true;
    bool running_ = false;
    qint64 startTime_ = 0;

    struct WindowState {
        bool visible = false;
        bool minimized = false;
        bool maximized = false;
        QRect rect;
    } window_;
};

}  // namespace olvane
