#include "Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileProblemNotice.h"
#include "LanguageChooser.h"
#include "ShellUi.h"
#include "StaleTemporaries.h"
#include "base/EventWait.h"
#include "base/FileProblems.h"
#include "base/LanguageLocale.h"
#include "base/TextLines.h"
#include "flrig/FlrigServer.h"
#include "links/PanelLinks.h"
#include "lists/PanelLists.h"
#include "panel/Panel.h"
#include "resources/ShippedLanguages.h"
#include "rigctld/RigctldServer.h"
#include "station/Station.h"
#include "web/WebServer.h"

namespace olvane {

namespace {
constexpr int kCannotRunWithoutSettings = 2355;
}

COlvaneApp::COlvaneApp(const QStringList& arguments, const QProcessEnvironment& env,
                       const QString& executablePath, Prompt& prompt)
    : Services(executablePath, prompt),
      commandLine_(CommandLine::Parse(arguments)),
      fileProblems_(std::make_unique<FileProblemNotice>(
          *this, [this] { return quitRequested_ || (panel_ && panel_->Closing()); })) {
    programFolder_ = ResolveDataFolder(commandLine_, env, QFileInfo(executablePath).absolutePath());
    configFolder_ = ResolveConfigFolder(commandLine_, env);
    driver_.SetPath(programFolder_ + QString::fromLatin1(ExternalDriver::kInstalledName));
}

COlvaneApp::~COlvaneApp() = default;

void COlvaneApp::ResetWindowPositions() {
    const QString current = QStringLiteral("CurrentSet");
    const int reset = GetProfileInt(current, QStringLiteral("ResetPosition"), 0);
    if (reset == 0) return;
    if (reset == 1) {
        for (const char* key :
             {"FontDisplaySize", "FontSizeMain", "FontSizeOther", "FontMain", "FontOther"})
            DeleteProfileValue(current, QString::fromLatin1(key));
    }
    for (const char* key : {"MainBottom", "MainLeft", "MainRight", "MainTop"})
        DeleteProfileValue(current, QString::fromLatin1(key));
    for (const char* section : {"TxRx", "AudioRecorder", "Mini"})
        for (const char* key : {"Bottom", "Left", "Right", "Top"})
            DeleteProfileValue(QString::fromLatin1(section), QString::fromLatin1(key));
    DeleteProfileValue(current, QStringLiteral("ResetPosition"));
}

void COlvaneApp::FinishRestore() {
    const QDir folder(programFolder_);
    const struct {
        const char* suffix;
        const char* replacement;
    } groups[] = {{"bkp", "ini"}, {"da_", "dat"}, {"me_", "mem"}, {"wa_", "wav"}};
    // The folder is listed once. Windows matches names without regard to case, so a restored
    // "Split.da_" replaces "Split.Dat": the existing file's spelling (or the program's own
    // spelling of its data files) is kept so the program finds the restored data.
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QHash<QString, QString> spelling;  // lower case -> the name on disk or the program's own
    for (const char* own : {"Olvane.ini", "Split.Dat", "Skeds.Dat", "Startup.dat"})
        spelling.insert(QString::fromLatin1(own).toLower(), QString::fromLatin1(own));
    for (const QString& name : names) spelling.insert(name.toLower(), name);

    QDir::setCurrent(programFolder_);
    for (const auto& group : groups) {
        for (const QString& name : names) {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot < 0 ||
                name.mid(dot + 1).compare(QLatin1String(group.suffix), Qt::CaseInsensitive) != 0)
                continue;
            const QString restored = name.left(dot + 1) + QLatin1String(group.replacement);
            const QString target = spelling.value(restored.toLower(), restored);
            spelling.insert(restored.toLower(), target);
            // One rename replaces the live file: should it fail, the old file is still there.
            if (std::rename(QFile::encodeName(folder.filePath(name)).constData(),
                            QFile::encodeName(folder.filePath(target)).constData()) != 0)
                ShowMessage(
                    QStringLiteral("Error: ") + QString::fromLocal8Bit(std::strerror(errno)),
                    mb::kOk);
        }
    }
}

void COlvaneApp::InstallShippedLanguages() {
    InstallMissingLanguageFiles(programFolder_);
}

bool COlvaneApp::LoadStartLanguage(ShellUi& ui) {
    const QString name = ini_.GetString(QStringLiteral("Setup"), QStringLiteral("Language"));
    if (!name.isEmpty() &&
        language_.LoadLanguage(programFolder_ + name, true, programFolder_) == 0) {
        LanguageLocale::Apply(name);
        return true;
    }
    LanguageChooser chooser(*this);
    return ui.RunLanguageDialog(chooser);
}

bool COlvaneApp::FolderWriteProbe() const {
    // A new file of a random name is created, read back and deleted. A name that is taken is
    // never opened for writing: the user's file stays as it is and another name is tried.
    if (!QDir().mkpath(programFolder_)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString probe = programFolder_ + QStringLiteral("%1.dat").arg(
                                                   QRandomGenerator::global()->bounded(32767) + 1);
        QFile create(probe);
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(probe)) continue;
            return false;
        }
        create.close();
        QFile read(probe);
        const bool readable = read.open(QIODevice::ReadOnly);
        read.close();
        QFile::remove(probe);
        return readable;
    }
    return false;
}

bool COlvaneApp::WritePermissionTest() {
    // Create a file and read it back, then write a key and read it back: a folder where either
    // fails cannot keep the program's settings and data.
    if (!FolderWriteProbe()) return false;
    const int m = QRandomGenerator::global()->bounded(32767) + 1;
    ini_.WriteInt(QStringLiteral("Setup"), QStringLiteral("TestWrite"), m);
    return ini_.GetInt(QStringLiteral("Setup"), QStringLiteral("TestWrite"), m - 1) == m;
}

bool COlvaneApp::SettingsFileReadable() {
    const QString path = programFolder_ + QString::fromLatin1(kIniName);
    const FileBytes read = ReadFileBytes(path, kSettingsFileLimit);
    if (read.outcome != FileBytes::kNotRegular && read.outcome != FileBytes::kTooLarge) return true;
    const int kind = read.outcome == FileBytes::kNotRegular ? FileProblems::kNotRegular
                                                            : FileProblems::kTooLarge;
    ShowMessage(fileProblems_->Text(kind, path, {}).section(QStringLiteral("\n\n"), 0, 0) +
                    QStringLiteral("\n\n") + LoadText(kCannotRunWithoutSettings),
                mb::kIconError);
    return false;
}

void COlvaneApp::ReportUnwritableFolder() {
    ShowMessage(LoadText(194) + QStringLiteral("\n\n") + QDir::toNativeSeparators(programFolder_),
                mb::kIconError);
}

bool COlvaneApp::Restart() {
    // Once the program is closing (a signal, the close box, the bus gone) nothing starts
    // again, and one run hands over to one successor at most.
    if (successorStarted_ || quitRequested_ || (panel_ && panel_->Closing())) return false;
    if (!restartLock_->AcquireForSuccessor([](int ms) { WaitProcessingEvents(ms); })) return false;
    QStringList arguments;
    arguments << QStringLiteral("--data-dir") << programFolder_ << QStringLiteral("--config-dir")
              << configFolder_ << QStringLiteral("--Restart");
    if (QProcess::startDetached(executablePath_, arguments, programFolder_)) {
        successorStarted_ = true;
        return true;
    }
    restartLock_->Release();
    return false;
}

int COlvaneApp::InitInstance(ShellUi& ui) {
    if (commandLine_.restart) {
        RestartLock().WaitForPredecessor([](int ms) { WaitProcessingEvents(ms); },
                                         [this] { return quitRequested_; });
        if (quitRequested_) return 0;
    }

    SetRegistryBase(configFolder_, QString::fromLatin1(kRegistryBase));
    // Temporaries a killed run left behind go before anything is written.
    RemoveStaleTemporaries(programFolder_,
                           {QString::fromLatin1(kIniName), QStringLiteral("Split.Dat"),
                            QStringLiteral("Skeds.Dat"), QStringLiteral("Startup.dat")});
    RemoveStaleTemporaries(QFileInfo(RegistryFile()).absolutePath(),
                           {QFileInfo(RegistryFile()).fileName()});
    WriteProfileString(QStringLiteral("Setup"), QStringLiteral("LastPath"), programFolder_);
    WriteProfileString(QStringLiteral("Setup"), QStringLiteral("LastExe"), executablePath_);

    ResetWindowPositions();
    FinishRestore();
    ini_.SetPathName(programFolder_ + QString::fromLatin1(kIniName));

    // A folder that cannot be written holds no language files to choose from: say which
    // folder it is before anything else.
    if (!FolderWriteProbe()) {
        ReportUnwritableFolder();
        return 1;
    }
    // A settings file in a form the program does not read (a FIFO, a device, a file of
    // megabytes) is named and left as it is: without it the program cannot run.
    if (!SettingsFileReadable()) return 1;
    InstallShippedLanguages();
    if (!LoadStartLanguage(ui) || quitRequested_) return 0;

    if (!WritePermissionTest()) {
        ReportUnwritableFolder();
        return 1;
    }

    // The panel, then what attaches to it from above: its lists, the links to other programs
    // (first, so that they open before the station's programs start) and the station functions.
    panel_ = std::make_unique<Panel>(*this);
    new PanelLists(*panel_);  // the split, memory and band pages' cores, a child of the panel
    links_ = std::make_unique<PanelLinks>(*panel_);
    station_ = std::make_unique<Station>(*this, *panel_, links_->Messages());
    {
        RigctldServer rigctld(*panel_);  // hamlib programs share the radio while the rig is open
        FlrigServer flrig(*panel_);      // and so do flrig's clients (fldigi, WSJT-X...)
        WebServer web(*panel_);          // the panel in a browser, while the rig is open
        if (!quitRequested_) ui.RunPanel(*panel_, *links_, station_.get());
    }
    station_.reset();
    links_.reset();
    panel_.reset();
    return 0;
}

}  // namespace olvane
