#pragma once
// The backup archive of the data folder: every "*.dat", "*.mem", "*.wav" and "*.ini" file,
// stored without folders under its name with the extension changed ("da_", "me_", "wa_",
// "bkp") so that a restore puts the copies next to the live files; the start-up turns them
// back (COlvaneApp::FinishRestore).
//
// Writing builds a new archive beside the old one and replaces it only when every file went
// in; the archive is readable by its owner only, since the INI file in it holds the scrambled
// on-air code. Restoring checks the whole archive before it changes anything: only plain files
// with the backup's extensions and simple names are taken; they are extracted into a staging
// folder inside the data folder, every checksum verified, and only then moved into place.

#include <QString>
#include <QStringList>

namespace olvane {

inline constexpr const char* kBackupArchiveName = "Olvane_BACKUP.ZIP";

struct ArchiveResult {
    // The files that could not be stored, extracted or accepted, each as "name: reason" or the
    // name alone; the error of the archive as a whole (empty when there is none).
    QStringList problems;
    QString error;
    bool Ok() const { return problems.isEmpty() && error.isEmpty(); }
};

// The name a file of the data folder has in the archive; empty when it is not backed up.
QString BackupEntryName(const QString& fileName);
// True when a restore may write an entry of this name into the data folder.
bool IsRestorableEntryName(const QString& name);

// The data folder's files that a backup stores, in the order it stores them.
QStringList BackupFiles(const QString& dataFolder);

// Writes the backup of dataFolder to archivePath, replacing an archive there only on success.
ArchiveResult WriteBackupArchive(const QString& dataFolder, const QString& archivePath);

// Puts the archive's files into dataFolder under their archive names, all of them or none.
// error is set when the archive cannot be read or holds no entries; problems lists entries
// that are refused or cannot be extracted.
ArchiveResult RestoreBackupArchive(const QString& archivePath, const QString& dataFolder);

}  // namespace olvane
