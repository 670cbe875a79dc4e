#pragma once
// FileProblems: the files of the data and configuration folders that the program could not read
// as it reads its files (not a regular file, larger than its limit) or could not write (a full
// disk, a folder it may not write). The readers and writers report here; each file's problem is
// logged and told once (Told, for whoever shows it to the user) until a write of that file
// succeeds again. The writers meanwhile keep the old file as it was, and try again at their
// next save.

#include <QObject>
#include <QSet>
#include <QString>

namespace olvane {

class FileProblems : public QObject {
    Q_OBJECT
public:
    enum Kind { kNotWritten, kNotRegular, kTooLarge };

    static FileProblems& Instance();

    void NotWritten(const QString& path, const QString& error);
    void Refused(const QString& path, Kind kind);
    // A write of the file succeeded: a later problem is told again.
    void Written(const QString& path);

signals:
    // The first problem of a file since its last good write. detail: the system's description.
    void Told(int kind, const QString& path, const QString& detail);

private:
    void Report(const QString& path, Kind kind, const QString& detail);
    QSet<QString> told_;
};

}  // namespace olvane
