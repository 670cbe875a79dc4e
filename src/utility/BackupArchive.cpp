#include "BackupArchive.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ZipArchive.h"

namespace olvane {

namespace {

struct Group {
    const char* extension;
    const char* archived;
};
constexpr Group kGroups[] = {{"dat", "da_"}, {"mem", "me_"}, {"wav", "wa_"}, {"ini", "bkp"}};

// A name that stays inside the data folder and shows as it is: no folder parts (of either
// system), not hidden, no control characters.
bool isPlainName(const QString& name) {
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

bool syncFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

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
    for (const Group& group : kGroups)
        if (extension.compare(QLatin1String(group.archived), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// The spelling the program gives its own data files: of two files whose names differ only in
// letter case, the one the program reads goes into the backup.
bool isProgramSpelling(const QString& name) {
    for (const char* own : {"Olvane.ini", "Split.Dat", "Skeds.Dat", "Startup.dat"})
        if (name == QLatin1String(own)) return true;
    return false;
}

}  // namespace

QStringList BackupFiles(const QString& dataFolder, QList<SkippedFile>* skipped) {
    QStringList names = QDir(dataFolder).entryList(QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    QStringList files;
    // A restore puts a file back under its entry name whatever its letter case, so two files
    // whose entries differ only in case cannot both come back: one is left out and named.
    QHash<QString, qsizetype> stored;  // entry name in lower case -> position in files
    for (const Group& group : kGroups) {
        for (const QString& name : names) {
            if (QFileInfo(name).suffix().compare(QLatin1String(group.extension),
                                                 Qt::CaseInsensitive) != 0)
                continue;
            const QString entry = BackupEntryName(name).toLower();
            if (entry.isEmpty()) continue;
            const auto same = stored.constFind(entry);
            if (same == stored.constEnd()) {
                stored.insert(entry, files.size());
                files.append(name);
                continue;
            }
            QString left = name;
            QString& kept = files[*same];
            if (isProgramSpelling(left) && !isProgramSpelling(kept)) std::swap(left, kept);
            if (skipped) skipped->append({left, SkippedFile::kSameName, kept});
        }
    }
    while (files.size() > kMaxBackupEntries) {
        if (skipped) skipped->append({files.last(), SkippedFile::kTooMany, {}});
        files.removeLast();
    }
    return files;
}

qint64 RestoreSizeLimit(const QString& archivePath, const QString& dataFolder) {
    qint64 folder = 0;
    for (const QFileInfo& file : QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden))
        folder += file.size();
    return std::max({kRestoreSizeFloor, folder * kRestoreSizeFactor,
                     QFileInfo(archivePath).size() * kRestoreSizeFactor});
}

namespace {

void RemoveStalePartArchives(const QString& folder) {
    // "QTemporaryFile" names: the pattern's six letters and digits.
    static const QRegularExpression ours(QStringLiteral("^\\.Olvane_BACKUP\\.[A-Za-z0-9]{6}$"));
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-kPartArchiveSettledSeconds);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // A part archive still growing may be another run's backup under way.
        if (!file.isSymLink() && ours.match(file.fileName()).hasMatch() &&
            file.lastModified() < settled && file.ownerId() == ::getuid())
            QFile::remove(file.absoluteFilePath());
    }
}

}  // namespace

ArchiveResult WriteBackupArchive(const QString& dataFolder, const QString& archivePath) {
    ArchiveResult result;
    // What a backup killed part way left beside its archive goes first.
    RemoveStalePartArchives(QFileInfo(archivePath).absolutePath());
    QStringList files = BackupFiles(dataFolder, &result.skipped);
    const QFileInfo target(archivePath);
    const QDir folder(dataFolder);
    // A file whose reading fails part-way has left half an entry: the archive is made again
    // without it.
    for (bool again = true; again;) {
        again = false;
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
        for (qsizetype i = 0; i < files.size() && !again;) {
            QFile file(folder.filePath(files[i]));
            if (!file.open(QIODevice::ReadOnly)) {
                result.skipped.append(
                    {files.takeAt(i), SkippedFile::kUnreadable, file.errorString()});
                continue;
            }
            if (!archive.Add(BackupEntryName(files[i]), file, QFileInfo(file).lastModified())) {
                if (file.error() == QFile::NoError) {
                    // The archive could not be written (a full disk): no backup.
                    result.error = systemError();
                    return result;
                }
                result.skipped.append(
                    {files.takeAt(i), SkippedFile::kUnreadable, file.errorString()});
                again = true;
                continue;
            }
            ++i;
        }
        if (again) continue;
        if (!archive.Close()) {
            result.error = systemError();
            return result;
        }
        if (!syncFile(temporary.fileName()) || !replaceFile(temporary.fileName(), archivePath)) {
            result.error = systemError();
            return result;
        }
        temporary.setAutoRemove(false);
    }
    return result;
}

ArchiveResult RestoreBackupArchive(const QString& archivePath, const QString& dataFolder) {
    ArchiveResult result;
    ZipReader archive(archivePath);
    // The count the archive declares is checked before its directory is read.
    if (archive.IsOpen() &&
        archive.DeclaredEntryCount() > static_cast<quint64>(kMaxBackupEntries)) {
        result.refusal = ArchiveResult::kTooManyEntries;
        result.limit = kMaxBackupEntries;
        return result;
    }
    if (!archive.IsOpen() || !archive.ReadEntries(kMaxBackupEntries) ||
        archive.Entries().isEmpty()) {
        result.error = QStringLiteral("no entries");
        return result;
    }
    quint64 declared = 0;
    // Names that differ only in letter case would come back as two files of which the program
    // reads one: the archive is refused, whatever the folder's file system makes of them.
    QHash<QString, QString> lowerCase;
    for (const ZipReader::Entry& entry : archive.Entries()) {
        if (!entry.plainFile || entry.encrypted || !IsRestorableEntryName(entry.name))
            result.problems.append(entry.name);
        const auto same = lowerCase.constFind(entry.name.toLower());
        if (same != lowerCase.constEnd())
            result.sameName.append({entry.name, *same});
        else
            lowerCase.insert(entry.name.toLower(), entry.name);
        declared += std::min<quint64>(entry.size, quint64{1} << 62);
    }
    if (!result.Ok()) return result;
    const qint64 limit = RestoreSizeLimit(archivePath, dataFolder);
    if (declared > static_cast<quint64>(limit)) {
        result.refusal = ArchiveResult::kTooLarge;
        result.limit = limit;
        return result;
    }

    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid()) {
        result.error = staging.errorString();
        return result;
    }
    const QList<ZipReader::Entry>& entries = archive.Entries();
    for (int i = 0; i < entries.size(); ++i) {
        QFile file(staging.filePath(entries[i].name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            result.problems.append(describe(entries[i].name, file.errorString()));
            continue;
        }
        // An entry holding more than it declares fails here, at its declared size.
        if (!archive.Extract(i, file) || !file.flush() || ::fsync(file.handle()) != 0) {
            result.problems.append(entries[i].name);
            // Nothing more is written once one entry failed.
            return result;
        }
    }
    if (!result.Ok()) return result;

    QStringList moved;
    for (const ZipReader::Entry& entry : entries) {
        if (!replaceFile(staging.filePath(entry.name), QDir(dataFolder).filePath(entry.name))) {
            result.problems.append(describe(entry.name, systemError()));
            for (const QString& name : moved) QFile::remove(QDir(dataFolder).filePath(name));
            return result;
        }
        moved.append(entry.name);
    }
    return result;
}

}  // namespace olvane
