#pragma once
// The Utility page's core (CUtility): the station's maintenance in one place. Configuration,
// the update check, the band limits, backup and restore, the startup programs, the switches of
// the three tool windows (audio recorder, PTT, custom keys), the reset of the window positions
// (with its restart) and the prints. The page shows the switches and forwards its buttons here;
// the work is done by the panel and the subsystems each button names.

#include <QObject>
#include <memory>

#include "print/PrintJobs.h"

namespace olvane {

class BackupRestore;
class Services;
class Panel;

class UtilityPage : public QObject {
    Q_OBJECT
public:
    enum ToolWindow { kAudioRecorder, kPtt, kCustomKeys };
    static constexpr int kResetQuestion = 1420;
    static constexpr int kRestartNotice = 149;

    UtilityPage(Panel& panel, PrintJobs::PrinterChoice printer, QObject* parent = nullptr);
    ~UtilityPage() override;

    void Configuration();
    void CheckForUpdate();
    void BandLimits();
    void Backup();
    void Restore();
    void Startup();
    // The tool window switches ("AudioRec", "PTT", "CustomKey" of "Setup").
    bool ToolWindowOn(ToolWindow window) const;
    void SetToolWindow(ToolWindow window, bool on);
    void ResetWindowPosition();
    void Print(bool split, bool skeds, bool bandLimits);

    PrintJobs& Prints() { return *prints_; }
    // Where the prints take the split and sked lists from (their pages' lists once they exist;
    // until then the files they are saved to).
    void SetListSources(std::function<QStringList()> splitRecords,
                        std::function<QStringList()> skedLines);

signals:
    void BusyChanged(bool busy);
    // A tool window switch changed: the window shows or hides.
    void ToolWindowSwitched(int window, bool on);

private:
    Panel& panel_;
    Services& app_;
    std::unique_ptr<BackupRestore> backup_;
    std::unique_ptr<PrintJobs> prints_;
    PrintJobs::PrinterChoice printer_;
};

}  // namespace olvane
