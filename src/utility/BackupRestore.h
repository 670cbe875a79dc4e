#pragma once
// The Utility page's Backup and Restore buttons: the folder question, the archive of the data
// folder and its restore, with the messages the user sees. A completed restore announces
// RestoreCompleted: the program must then end at once (the restored files take effect at the
// next start, which finishes the restore); any other outcome leaves the program running.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "BackupArchive.h"

namespace olvane {

class Services;

class BackupRestore : public QObject {
    Q_OBJECT
public:
    // savePanelData writes the panel's in-memory lists and settings to their files.
    BackupRestore(Services& app, std::function<void()> savePanelData);

    // True when the archive was written ("Backup" of "CurrentSet" then names it).
    bool Backup();
    // True when the files were restored; RestoreCompleted has then been emitted.
    bool Restore();

    // The archive in folder, whatever the letter case of its name; empty when there is none.
    static QString FindArchive(const QString& folder);

signals:
    void BusyChanged(bool busy);
    void RestoreCompleted();

private:
    // The folder the user chose, or nothing when cancelled or refused. createMissing: offer
    // to create a folder that does not exist.
    std::optional<QString> ChooseFolder(int prompt, bool createMissing);
    // The list of files a backup left out, with why.
    QString SkippedText(const QList<SkippedFile>& skipped) const;

    Services& app_;
    std::function<void()> savePanelData_;
};

}  // namespace olvane
