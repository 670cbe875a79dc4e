#pragma once
// The backup archive of the data folder: every "*.dat", "*.mem", "*.wav" and "*.ini" file,
// stored without folders under its name with the extension changed ("da_", "me_", "wa_",
// "bkp") so that a restore puts the copies next to the live files; the start-up turns them
// back (Services::FinishRestore).
//
// Writing builds a new archive beside the old one and replaces it only when every file went
// in; the archive is readable by its owner only, since the INI file in it holds the scrambled
// on-air code. Restoring checks the whole archive before it changes anything: only plain files
// with the backup's extensions and simple names are taken; they are extracted into a staging
// folder inside the data folder, every checksum verified, and only then moved into place.

#include <QPair>
#include <QString>
#include <QStringList>

namespace olvane {

inline constexpr const char* kBackupArchiveName = "Olvane_BACKUP.ZIP";
// The most files a backup holds, and so the most entries a restore takes.
inline constexpr int kMaxBackupEntries = 10000;
// A restore writes at most the greatest of this, ten times the data folder's files and ten
// times the archive itself.
inline constexpr qint64 kRestoreSizeFloor = qint64{1} << 30;
inline constexpr qint64 kRestoreSizeFactor = 10;

// A part archive that a backup killed part way left behind is removed at the next backup into
// its folder, once it has not changed for this long (one still growing is another backup's).
inline constexpr int kPartArchiveSettledSeconds = 60;

// A file of the data folder that a backup left out.
struct SkippedFile {
    enum Why { kUnreadable, kSameName, kTooMany };
    QString name;
    Why why = kUnreadable;
    QString detail;  // the system's description, or the name of the file kept instead
};

struct ArchiveResult {
    enum Refusal { kNotRefused, kTooManyEntries, kTooLarge };
    // The files that could not be stored, extracted or accepted, each as "name: reason" or the
    // name alone; the error of the archive as a whole (empty when there is none).
    QStringList problems;
    QString error;
    // A backup: the files left out (the archive holds the others). A restore: why the whole
    // archive was refused, with the limit it went over.
    QList<SkippedFile> skipped;
    // A restore: entries whose names differ from an earlier entry's only in letter case (each
    // with that earlier name).
    QList<QPair<QString, QString>> sameName;
    Refusal refusal = kNotRefused;
    qint64 limit = 0;
    bool Ok() const {
        return problems.isEmpty() && sameName.isEmpty() && error.isEmpty() &&
               refusal == kNotRefused;
    }
};

// The name a file of the data folder has in the archive; empty when it is not backed up.
QString BackupEntryName(const QString& fileName);
// True when a restore may write an entry of this name into the data folder.
bool IsRestorableEntryName(const QString& name);

// The data folder's files that a backup stores, in the order it stores them. The files it
// leaves out because of their names are added to skipped when given.
QStringList BackupFiles(const QString& dataFolder, QList<SkippedFile>* skipped = nullptr);
// The most bytes a restore of archivePath into dataFolder writes.
qint64 RestoreSizeLimit(const QString& archivePath, const QString& dataFolder);

// Writes the backup of dataFolder to archivePath, replacing an archive there only on success.
// A file that cannot be read, a second file whose name differs from another's only in letter
// case (both would come back under one name), and files past kMaxBackupEntries are left out
// and listed in skipped; the others make the archive.
ArchiveResult WriteBackupArchive(const QString& dataFolder, const QString& archivePath);

// Puts the archive's files into dataFolder under their archive names, all of them or none.
// error is set when the archive cannot be read or holds no entries; problems lists entries
// that are refused or cannot be extracted, sameName those whose names differ from another's
// only in letter case; refusal is set, before anything is written, for an
// archive of more than kMaxBackupEntries entries or whose entries declare more bytes than the
// restore limit (an entry that holds more than it declares fails as it is extracted).
ArchiveResult RestoreBackupArchive(const QString& archivePath, const QString& dataFolder);

}  // namespace olvane
