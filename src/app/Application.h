#pragma once
// COlvaneApp: the application object. It resolves the data folder, owns the two settings
// stores, the language table and the prompt, runs the start-up steps and the panel, and starts
// a successor when a configuration change needs a restart. Every window and core object reaches
// the shared services through it.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

#include "CommandLine.h"
#include "CustomWinApp.h"
#include "DialogHost.h"
#include "ExternalDriver.h"
#include "Ini.h"
#include "Language.h"
#include "Prompt.h"
#include "RestartLock.h"

namespace olvane {

class Panel;
class Station;
class ShellUi;

struct FontSetting {
    QString face;
    int size = 9;
};

class COlvaneApp : public CMyCustomWinApp {
public:
    static constexpr const char* kRegistryBase = "Software\\ZZ9VXN\\Olvane";
    static constexpr const char* kIniName = "Olvane.ini";

    // arguments as main() got them (the first is the program); executablePath is the program
    // file. The folders are resolved at once; nothing is read or written before InitInstance.
    COlvaneApp(const QStringList& arguments, const QProcessEnvironment& env,
               const QString& executablePath, Prompt& prompt);
    ~COlvaneApp();

    // The start of the process; returns the exit code.
    int InitInstance(ShellUi& ui);

    // Services
    const QString& ProgramFolder() const { return programFolder_; }
    const QString& ConfigFolder() const { return configFolder_; }
    const QString& ExecutablePath() const { return executablePath_; }
    CIni& Ini() { return ini_; }
    CMyCustomWinApp& Registry() { return *this; }
    LanguageTable& Language() { return language_; }
    Prompt& GetPrompt() { return prompt_; }
    Panel* GetPanel() { return panel_.get(); }
    // The station functions around the panel (skeds, audio, periodic checks), while it runs.
    Station* GetStation() { return station_.get(); }
    DialogHost& Dialogs() { return dialogs_; }
    // The installed external driver ("VXNDriver.so" in the data folder).
    ExternalDriver& Driver() { return driver_; }

    static QString ProgramTitle();
    static QString ProgramVersion();
    const QString& HamlibVersion() const { return hamlibVersion_; }
    void SetHamlibVersion(const QString& text) { hamlibVersion_ = text; }

    // Texts
    QString Translate(const QString& text) const { return language_.Translate(text); }
    QString LoadText(int number) const;
    int ShowText(int number, unsigned style);
    int ShowMessage(const QString& text, unsigned style);
    QString FormatText(int number, const QString& first, const QString& second = {}) const;
    static QString FormatPlaceholders(const QString& text, const QString& first,
                                      const QString& second);

    // "ToolTips" as last read (at every opening of the rig connection).
    bool ToolTipsEnabled() const { return toolTips_; }
    void SetToolTipsEnabled(bool on) { toolTips_ = on; }

    FontSetting MainFont() const;
    FontSetting OtherFont() const;

    // Starts the successor ("--Restart") unless another instance is closing, this one is
    // closing already or has started its successor; the lock is kept until this object ends.
    // Returns true when a successor was started.
    bool Restart();
    // The restart lock, for tests that keep it away from other runs.
    void SetRestartLockPath(const QString& path) {
        restartLock_ = std::make_unique<RestartLock>(path);
    }

    // A quit asked from outside (a signal) before or while the panel runs.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Start-up steps, public so tests can run them one by one.
    void ResetWindowPositions();
    void FinishRestore();
    bool LoadStartLanguage(ShellUi& ui);  // false: the user cancelled
    bool WritePermissionTest();
    // A file can be created in the data folder (made when missing) and read back.
    bool FolderWriteProbe() const;
    // Text 194 with the data folder named.
    void ReportUnwritableFolder();
    void InstallShippedLanguages();

private:
    QString programFolder_;
    QString configFolder_;
    QString executablePath_;
    CommandLine commandLine_;
    CIni ini_;
    LanguageTable language_;
    Prompt& prompt_;
    QString hamlibVersion_;
    std::unique_ptr<RestartLock> restartLock_ = std::make_unique<RestartLock>();
    DialogHost dialogs_;
    ExternalDriver driver_;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<Station> station_;
    bool quitRequested_ = false;
    bool successorStarted_ = false;
    bool toolTips_ = true;
};

}  // namespace olvane
