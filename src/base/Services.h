#pragma once
// Services: what every part of the program shares, created and owned by the application object:
// the data and configuration folders, the two settings stores (the per-user profile this class
// is, and "Olvane.ini"), the language table and numbered texts, the prompt every message and
// question goes through, the open-dialog host, the external driver and the program's own
// lifecycle (a restart, a quit asked from outside). Core classes and windows take a Services&;
// only the composition root knows the application object itself.

#include <QString>

#include "CustomWinApp.h"
#include "DialogHost.h"
#include "ExternalDriver.h"
#include "Ini.h"
#include "Language.h"
#include "Prompt.h"

namespace olvane {

struct FontSetting {
    QString face;
    int size = 9;
};

class Services : public CMyCustomWinApp {
public:
    static constexpr const char* kRegistryBase = "Software\\ZZ9VXN\\Olvane";
    static constexpr const char* kIniName = "Olvane.ini";

    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const QString& ProgramFolder() const { return programFolder_; }
    const QString& ConfigFolder() const { return configFolder_; }
    const QString& ExecutablePath() const { return executablePath_; }
    CIni& Ini() { return ini_; }
    CMyCustomWinApp& Registry() { return *this; }
    LanguageTable& Language() { return language_; }
    Prompt& GetPrompt() { return prompt_; }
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

    // Starts the program again (a configuration change that needs a fresh start); true when a
    // successor was started.
    virtual bool Restart() = 0;
    // A quit asked from outside (a signal) before or while the panel runs.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

protected:
    Services(const QString& executablePath, Prompt& prompt);
    virtual ~Services();

    QString programFolder_;
    QString configFolder_;
    QString executablePath_;
    CIni ini_;
    LanguageTable language_;
    Prompt& prompt_;
    QString hamlibVersion_;
    DialogHost dialogs_;
    ExternalDriver driver_;
    bool quitRequested_ = false;
    bool toolTips_ = true;
};

}  // namespace olvane
