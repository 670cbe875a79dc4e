#pragma once
// OnAir: the core of the "On-Air" page (COnAir, dialog 4004). While reports are enabled it
// publishes the station's frequency, mode and transceiver to the HRDLog service every refresh
// interval by starting the "OnAir" program of the data folder with the report text, and it
// starts the HRDLog CAT interface ("HrdLogCat") once per run when that is enabled, closing only
// the process it started at shutdown. The upload code is kept in the settings only scrambled.
// Owned by the panel; the page shows its state and forwards the user's actions here.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "CompanionProcess.h"

namespace olvane {

class Services;

// What a report says of the station.
struct OnAirStation {
    int frequency = 0;  // the frequency display's value, Hz
    QString mode;       // the panel's current mode name
    QString model;      // the open hamlib rig's model name, empty when none is open
};

class OnAir : public QObject {
    Q_OBJECT
public:
    // Controls of the page.
    static constexpr int kEnable = 1363;
    static constexpr int kEnableCat = 1367;
    static constexpr int kCall = 1104;
    static constexpr int kCode = 1021;
    static constexpr int kRadio = 1023;
    static constexpr int kMode = 1024;
    static constexpr int kRefresh = 1025;
    static constexpr int kSendNow = 1365;
    static constexpr int kCluster = 1267;

    static constexpr int kTickMs = 5000;
    static constexpr int kTickSeconds = 5;
    static constexpr int kFirstCounter = -30;
    static constexpr int kCloseWaitMs = 1000;
    static constexpr const char* kReportProgram = "OnAir";
    static constexpr const char* kCatProgram = "HrdLogCat";
    static constexpr const char* kClusterPage = "https://www.hrdlog.net/DxCluster.aspx";

    OnAir(Services& app, std::function<OnAirStation()> station, QObject* parent = nullptr);
    ~OnAir() override;

    // Opening the page: reads the settings into the fields and starts the 5-second timer.
    void Open();
    // Closing the page: the timer stops.
    void Close();
    // The shutdown: the timer stops and the CAT interface this run started is asked to close
    // (waiting up to one second for it).
    void Shutdown();

    // One tick of the 5-second timer.
    void Tick();
    // A report now, whatever the counter says: true when the "OnAir" program was started.
    bool SendReport();

    // The user's actions.
    void SetReportsEnabled(bool on);  // check box 1363
    void SendNow();                   // button 1365
    void SetCatEnabled(bool on);      // check box 1367
    void EditField(int control, const QString& text);
    void LeaveField(int control);  // writes the field's setting
    void ChooseRefresh(int position);

    // What the page shows.
    bool ReportsEnabled() const { return reportsEnabled_; }
    bool CatEnabled() const { return catEnabled_; }
    bool CatStarted() const { return catStarted_; }
    bool Counting() const { return counting_; }
    int Counter() const { return counter_; }
    int RefreshInterval() const { return refreshInterval_; }
    int RefreshPosition() const { return refreshPosition_; }
    QString Field(int control) const;
    QTimer& Timer() { return timer_; }
    CompanionProcess& CatProcess() { return cat_; }
    static QStringList RefreshItems();

signals:
    void Changed();
    // The input focus goes to a field (after a message about it).
    void FocusField(int control);

private:
    bool CheckAndSend();
    // The message that program (of the data folder) could not be started, and why.
    void ReportNotStarted(const QString& program);
    void StartCatInterface();
    void WriteCat();

    Services& app_;
    std::function<OnAirStation()> station_;
    QTimer timer_;
    CompanionProcess cat_;
    bool reportsEnabled_ = false;
    bool catEnabled_ = false;
    bool catStarted_ = false;
    bool counting_ = false;
    int counter_ = kFirstCounter;
    int refreshPosition_ = 2;
    int refreshInterval_ = 30;
    QString call_;
    QString code_;  // plain, in memory only
    QString radio_;
    QString mode_;
    QString startError_;  // why the last start of a companion failed
};

}  // namespace olvane
