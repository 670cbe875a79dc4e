/*
 * Builds and restores the data-folder backup as a ZIP archive. The kGroups table alone decides
 * which extensions are stored and what they become, so BackupFiles, BackupEntryName and
 * IsRestorableEntryName always agree. WriteBackupArchive walks BackupFiles and names each entry
 * through BackupEntryName. RestoreBackupArchive accepts only names that IsRestorableEntryName
 * passes. Both sides write into a temporary file or folder beside the target and rename the result
 * into place, so an archive is replaced only when complete and a restore writes only copies with
 * the archived extensions.
 */
#include "BackupArchive.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>

#include "ZipArchive.h"

namespace olvane {

namespace {

// Pairs an extension a backup takes with the extension its copy gets in the archive; the array
// order is the order in which BackupFiles lists the groups.
struct Group {
    const char* extension;
    const char* archived;
};
constexpr Group kGroups[] = {{"dat", "da_"}, {"mem", "me_"}, {"wav", "wa_"}, {"ini", "bkp"}};

// A name that stays inside the data folder and shows as it is: no folder parts (of either
// system), not hidden, no control characters.
bool isPlainName(const QString& name) {
    // A leading dot is refused too, so neither hidden names nor "." and ".." can come out of an
    // entry.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') ||
            c == QLatin1Char('\\'))
            return false;
    return true;
}

QString describe(const QString& name, const QString& reason) {
    return reason.isEmpty() ? name : name + QStringLiteral(": ") + reason;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opens the file again only to reach a descriptor for fsync, so the written bytes are on disk
// before the rename makes them the archive.
bool syncFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

// std::rename replaces an existing target in one step when both paths are on one file system,
// which is why the temporaries are made beside their targets.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

// Only the text after the last dot counts, compared without case, and the part before it keeps its
// case: "Log.DAT" gives "Log.da_", while "notes.txt" and "README" give an empty name.
QString BackupEntryName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const QString extension = fileName.mid(dot + 1);
    for (const Group& group : kGroups)
        if (extension.compare(QLatin1String(group.extension), Qt::CaseInsensitive) == 0)
            return fileName.left(dot + 1) + QLatin1String(group.archived);
    return {};
}

bool IsRestorableEntryName(const QString& name) {
    if (!isPlainName(name)) return false;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return false;
    const QString extension = name.mid(dot + 1);
    // These are the archived extensions, not the live ones: "Log.da_" passes and "Log.dat" does
    // not, so a restore cannot write over a live file.
    for (const Group& group : kGroups)
        if (extension.compare(QLatin1String(group.archived), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList BackupFiles(const QString& dataFolder) {
    // Regular files only, sorted by name without case; hidden files are left out since
    // QDir::Hidden is not given.
    const QStringList names =
        QDir(dataFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    // Groups on the outside, names inside: every ".dat" file comes first, then ".mem", ".wav" and
    // ".ini", each group in name order.
    for (const Group& group : kGroups)
        for (const QString& name : names)
            if (QFileInfo(name).suffix().compare(QLatin1String(group.extension),
                                                 Qt::CaseInsensitive) == 0 &&
                !BackupEntryName(name).isEmpty())
                files.append(name);
    return files;
}

ArchiveResult WriteBackupArchive(const QString& dataFolder, const QString& archivePath) {
    ArchiveResult result;
    const QFileInfo target(archivePath);
    // Created readable by its owner only; it becomes the archive only when complete.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.Olvane_BACKUP.XXXXXX"));
    if (!temporary.open()) {
        result.error = temporary.errorString();
        return result;
    }
    ZipWriter archive(temporary.fileName());
    if (!archive.IsOpen()) {
        result.error = systemError();
        return result;
    }
    const QDir folder(dataFolder);
    // A file that cannot be opened or stored is listed in problems and the loop goes on, so one
    // report names every failing file; any problem still stops the replacement below.
    for (const QString& name : BackupFiles(dataFolder)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            result.problems.append(describe(name, file.errorString()));
            continue;
        }
        if (!archive.Add(BackupEntryName(name), file, QFileInfo(file).lastModified())) {
            // A read error of the file, or the archive could not be written (a full disk).
            result.problems.append(describe(
                name, file.error() != QFile::NoError ? file.errorString() : systemError()));
        }
    }
    if (!archive.Close()) result.error = systemError();
    // On any problem the temporary is still set to auto-remove, so it is deleted and the old
    // archive stays in place.
    if (!result.Ok()) return result;
    if (!syncFile(temporary.fileName()) || !replaceFile(temporary.fileName(), archivePath)) {
        result.error = systemError();
        return result;
    }
    // After the rename the temporary's name no longer exists; turning auto-removal off keeps
    // QTemporaryFile from trying to delete it.
    temporary.setAutoRemove(false);
    return result;
}

ArchiveResult RestoreBackupArchive(const QString& archivePath, const QString& dataFolder) {
    ArchiveResult result;
    ZipReader archive(archivePath);
    // An archive that cannot be opened, whose entry list cannot be read, or that is empty all give
    // the same error, and nothing is written.
    if (!archive.IsOpen() || !archive.ReadEntries() || archive.Entries().isEmpty()) {
        result.error = QStringLiteral("no entries");
        return result;
    }
    // The whole list is checked before anything is extracted: folders, encrypted entries and names
    // outside the backup's extensions are each refused by name.
    for (const ZipReader::Entry& entry : archive.Entries())
        if (!entry.plainFile || entry.encrypted || !IsRestorableEntryName(entry.name))
            result.problems.append(entry.name);
    if (!result.Ok()) return result;

    // The staging folder lies inside the data folder so each move below is a rename on one file
    // system; QTemporaryDir deletes it, with anything left in it, on return.
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid()) {
        result.error = staging.errorString();
        return result;
    }
    const QList<ZipReader::Entry>& entries = archive.Entries();
    for (int i = 0; i < entries.size(); ++i) {
        QFile file(staging.filePath(entries[i].name));
        // NewOnly makes a second entry of the same name fail here instead of overwriting the
        // first; the copies are readable and writable by their owner only.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            result.problems.append(describe(entries[i].name, file.errorString()));
            continue;
        }
        // Flush and fsync put each copy on disk before any is moved, so the moves only rename
        // finished files.
        if (!archive.Extract(i, file) || !file.flush() || ::fsync(file.handle()) != 0)
            result.problems.append(entries[i].name);
    }
    if (!result.Ok()) return result;

    QStringList moved;
    for (const ZipReader::Entry& entry : entries) {
        if (!replaceFile(staging.filePath(entry.name), QDir(dataFolder).filePath(entry.name))) {
            result.problems.append(describe(entry.name, systemError()));
            // A failed move removes the copies already moved into the data folder, so all of the
            // archive's files arrive there or none; the unmoved ones go with the staging folder.
            for (const QString& name : moved) QFile::remove(QDir(dataFolder).filePath(name));
            return result;
        }
        moved.append(entry.name);
    }
    return result;
}

}  // namespace olvane
