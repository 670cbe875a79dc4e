#pragma once
// COlvaneApp: the application object and the composition root. It resolves the data folder,
// owns the shared services (settings stores, language table, prompt), runs the start-up steps,
// joins the panel, the station functions and the links, and starts a successor when a
// configuration change needs a restart.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

#include "RestartLock.h"
#include "base/CommandLine.h"
#include "base/Services.h"

namespace olvane {

class FileProblemNotice;
class Panel;
class PanelLinks;
class Station;
class ShellUi;

class COlvaneApp : public Services {
public:
    // arguments as main() got them (the first is the program); executablePath is the program
    // file. The folders are resolved at once; nothing is read or written before InitInstance.
    COlvaneApp(const QStringList& arguments, const QProcessEnvironment& env,
               const QString& executablePath, Prompt& prompt);
    ~COlvaneApp() override;

    // The start of the process; returns the exit code.
    int InitInstance(ShellUi& ui);

    Panel* GetPanel() { return panel_.get(); }
    // The station functions around the panel (skeds, audio, periodic checks), while it runs.
    Station* GetStation() { return station_.get(); }
    // The ways other programs reach the panel, while it runs.
    PanelLinks* GetLinks() { return links_.get(); }

    // Starts the successor ("--Restart") unless another instance is closing, this one is
    // closing already or has started its successor; the lock is kept until this object ends.
    // Returns true when a successor was started.
    bool Restart() override;
    // The restart lock, for tests that keep it away from other runs.
    void SetRestartLockPath(const QString& path) {
        restartLock_ = std::make_unique<RestartLock>(path);
    }

    // Start-up steps, public so tests can run them one by one.
    void ResetWindowPositions();
    void FinishRestore();
    bool LoadStartLanguage(ShellUi& ui);  // false: the user cancelled
    bool WritePermissionTest();
    // A file can be created in the data folder (made when missing) and read back.
    bool FolderWriteProbe() const;
    // Text 194 with the data folder named.
    void ReportUnwritableFolder();
    // False (after saying so) when "Olvane.ini" is there in a form the program does not read.
    bool SettingsFileReadable();
    void InstallShippedLanguages();

private:
    CommandLine commandLine_;
    std::unique_ptr<FileProblemNotice> fileProblems_;
    std::unique_ptr<RestartLock> restartLock_ = std::make_unique<RestartLock>();
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<PanelLinks> links_;
    std::unique_ptr<Station> station_;
    bool successorStarted_ = false;
};

}  // namespace olvane
