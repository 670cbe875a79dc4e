/*
 * Drives the Backup and Restore buttons. ChooseFolder asks for a folder. Backup first has the
 * panel write its in-memory data, archives the program folder with WriteBackupArchive, and stores
 * the archive's path under Backup of CurrentSet, where the next folder question starts. Restore
 * finds the archive in the chosen folder, asks before overwriting and runs RestoreBackupArchive on
 * the program folder. Both wrap the archive work in BusyChanged(true) and BusyChanged(false), then
 * turn the ArchiveResult into one message: a refusal with its limit, the problem and same-name
 * lists, or the files a backup left out.
 */
#include "BackupRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BackupArchive.h"
#include "base/FolderChoice.h"
#include "base/Services.h"
#include "base/TextLines.h"

namespace olvane {

namespace {
constexpr int kAskCreate = 131;     // "Folder < %1 > does not exist, create ?"
constexpr int kNotValid = 132;      // "Folder < %1 > not valid."
constexpr int kNotCreated = 133;    // "Folder < %1 > cannot be created."
constexpr int kBackupFailed = 134;  // "Error performing backup : %1"
constexpr int kNoBackup = 135;      // "Folder < %1 > doesn't contains any files of backup."
constexpr int kSavePrompt = 1142;   // "Select the folder/file in which to save"
constexpr int kRestorePrompt = 1143;
constexpr int kAskOverwrite = 1144;  // "ATTENTION !!!\nProceeding the actual files ..."
constexpr int kBackupDone = 1145;
constexpr int kRestoreDone = 1146;
constexpr int kArchiveInvalid = 1178;  // "Backup file not valid or damaged"
constexpr int kLeftOut = 2224;         // "These files are not in the archive:"
constexpr int kSameName = 2225;        // "its name differs from %1 only in letter case"
constexpr int kTooMany = 2226;         // "more files than a backup holds (%1)"
constexpr int kTooManyEntries = 2227;  // "The archive holds more than %1 files: ..."
constexpr int kTooLarge = 2228;        // "The archive's files come to more than %1: ..."

const QString kCurrentSet = QStringLiteral("CurrentSet");
const QString kBackupKey = QStringLiteral("Backup");

// When any per-file problems exist they replace error, each on its own line after a leading
// newline; with none, the archive-wide error is shown, which may itself be empty.
QString problemList(const ArchiveResult& result) {
    return result.problems.isEmpty()
               ? result.error
               : QStringLiteral("\n") + result.problems.join(QLatin1Char('\n'));
}

}  // namespace

// An unreadable file shows its detail as it stands. A same-name skip passes the kept file's name
// through the kSameName text, and a too-many skip shows the cap kMaxBackupEntries rather than the
// detail, which is empty for that case.
QString BackupRestore::SkippedText(const QList<SkippedFile>& skipped) const {
    QStringList lines;
    for (const SkippedFile& file : skipped) {
        QString why = file.detail;
        if (file.why == SkippedFile::kSameName) why = app_.FormatText(kSameName, file.detail);
        if (file.why == SkippedFile::kTooMany)
            why = app_.FormatText(kTooMany, QString::number(kMaxBackupEntries));
        lines.append(file.name + QStringLiteral(": ") + why);
    }
    return app_.LoadText(kLeftOut) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

BackupRestore::BackupRestore(Services& app, std::function<void()> savePanelData)
    : app_(app), savePanelData_(std::move(savePanelData)) {}

// The exact name is tried first, so the usual case needs no listing. Otherwise the folder's files
// are scanned in QDir::Name order and the first case-insensitive match is taken.
QString BackupRestore::FindArchive(const QString& folder) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(QLatin1String(kBackupArchiveName))).isFile())
        return dir.filePath(QLatin1String(kBackupArchiveName));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (name.compare(QLatin1String(kBackupArchiveName), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

std::optional<QString> BackupRestore::ChooseFolder(int prompt, bool createMissing) {
    FolderChoice choice{app_.LoadText(prompt), {}, {}};
    // Backup stores the archive's full path, so the dialog opens in the folder that holds the last
    // archive written.
    const QString last = app_.GetProfileString(kCurrentSet, kBackupKey);
    if (!last.isEmpty()) choice.start = QFileInfo(last).absolutePath();
    if (app_.Dialogs().Run(choice, kDialogRejected) != kDialogAccepted) return std::nullopt;

    const QString typed = choice.folder.trimmed();
    // A relative path is refused because it would resolve against the working directory rather
    // than a folder the user sees.
    if (!QDir::isAbsolutePath(typed)) {
        app_.ShowMessage(app_.FormatText(kNotValid, typed), mb::kIconError);
        return std::nullopt;
    }
    const QFileInfo info(typed);
    if (info.isFile()) return info.absolutePath();  // the archive itself was chosen
    // For a restore (createMissing false), a path that does not exist is passed on as typed;
    // FindArchive then finds nothing there and Restore reports that no backup is present.
    if (info.isDir() || !createMissing) return QDir::cleanPath(typed);
    if (app_.ShowMessage(app_.FormatText(kAskCreate, typed), mb::kIconQuestion | mb::kYesNo) !=
        IDYES)
        return std::nullopt;
    // mkpath also creates every missing parent folder.
    if (!QDir().mkpath(typed)) {
        app_.ShowMessage(app_.FormatText(kNotCreated, typed), mb::kIconWarning);
        return std::nullopt;
    }
    return QDir::cleanPath(typed);
}

bool BackupRestore::Backup() {
    const auto folder = ChooseFolder(kSavePrompt, true);
    if (!folder) return false;
    // The panel's in-memory data goes to its files first, so the archive holds the current state
    // rather than what was last saved.
    if (savePanelData_) savePanelData_();
    const QString archive = QDir(*folder).filePath(QLatin1String(kBackupArchiveName));
    emit BusyChanged(true);
    // Whatever folder was chosen, the archive is always made of the program folder; the choice
    // only sets where the archive is written.
    const ArchiveResult result = WriteBackupArchive(app_.ProgramFolder(), archive);
    emit BusyChanged(false);
    if (!result.Ok()) {
        app_.ShowMessage(app_.FormatText(kBackupFailed, problemList(result)), mb::kIconError);
        return false;
    }
    // This is written only on success, so a failed backup does not change where the next dialog
    // starts.
    app_.WriteProfileString(kCurrentSet, kBackupKey, archive);
    // The files left out are named; the archive holds all the others.
    if (result.skipped.isEmpty())
        app_.ShowText(kBackupDone, mb::kIconInformation);
    else
        app_.ShowMessage(
            app_.LoadText(kBackupDone) + QStringLiteral("\n\n") + SkippedText(result.skipped),
            mb::kIconWarning);
    return true;
}

bool BackupRestore::Restore() {
    const auto folder = ChooseFolder(kRestorePrompt, false);
    if (!folder) return false;
    const QString archive = FindArchive(*folder);
    // A missing archive and one that cannot be opened for reading get the same message, naming the
    // folder in native separators.
    if (QFile file(archive); archive.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        app_.ShowMessage(app_.FormatText(kNoBackup, QDir::toNativeSeparators(*folder)),
                         mb::kIconError);
        return false;
    }
    // The default button is the second one, and any answer but Yes stops before a file is touched.
    if (app_.ShowText(kAskOverwrite, mb::kIconQuestion | mb::kYesNo | mb::kDefaultButton2) != IDYES)
        return false;
    emit BusyChanged(true);
    const ArchiveResult result = RestoreBackupArchive(archive, app_.ProgramFolder());
    emit BusyChanged(false);
    // A refusal is reported on its own with the limit it went over: an entry count for too many
    // entries, a byte size for too large.
    if (result.refusal != ArchiveResult::kNotRefused) {
        const bool many = result.refusal == ArchiveResult::kTooManyEntries;
        app_.ShowMessage(
            app_.FormatText(many ? kTooManyEntries : kTooLarge,
                            many ? QString::number(result.limit) : SizeText(result.limit)),
            mb::kIconError);
        return false;
    }
    // Refused entries and case-duplicate names come from one pass over the archive, so they are
    // listed together under the invalid-archive text.
    if (!result.Ok()) {
        QString text = app_.LoadText(kArchiveInvalid);
        QStringList problems = result.problems;
        for (const auto& [name, other] : result.sameName)
            problems.append(name + QStringLiteral(": ") + app_.FormatText(kSameName, other));
        if (!problems.isEmpty()) text += QStringLiteral("\n\n") + problems.join(QLatin1Char('\n'));
        app_.ShowMessage(text, mb::kIconError);
        return false;
    }
    app_.ShowText(kRestoreDone, mb::kIconInformation);
    // This is emitted only on full success; the header requires the program to end when it
    // arrives.
    emit RestoreCompleted();
    return true;
}

}  // namespace olvane
