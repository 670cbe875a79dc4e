/*
 * Logs and signals each file problem once. Report keeps the cleaned path of every file already
 * told and stays silent for it until Written removes that path.
 */
#include "FileProblems.h"

#include <QDir>

#include "LogCategories.h"

namespace olvane {

FileProblems& FileProblems::Instance() {
    static FileProblems problems;
    return problems;
}

void FileProblems::NotWritten(const QString& path, const QString& error) {
    Report(path, kNotWritten, error);
}

void FileProblems::Refused(const QString& path, Kind kind) {
    Report(path, kind, {});
}

void FileProblems::Written(const QString& path) {
    told_.remove(QDir::cleanPath(path));
}

void FileProblems::Report(const QString& path, Kind kind, const QString& detail) {
    // Paths are cleaned so that "a//b.ini" and "a/./b.ini" count as one file, here and in Written
    // alike.
    const QString name = QDir::cleanPath(path);
    if (told_.contains(name)) return;
    told_.insert(name);
    const QString native = QDir::toNativeSeparators(name);
    switch (kind) {
        case kNotWritten:
            qCWarning(lcFiles, "%s was not written (%s): it is kept as it was", qPrintable(native),
                      qPrintable(detail));
            break;
        case kNotRegular:
            qCWarning(lcFiles, "%s is not a regular file: not read, left as it is",
                      qPrintable(native));
            break;
        case kTooLarge:
            qCWarning(lcFiles,
                      "%s is larger than a file of its kind can be: not read, left as it is",
                      qPrintable(native));
            break;
    }
    // A refused file carries an empty detail, while NotWritten passes the system's message.
    emit Told(kind, name, detail);
}

}  // namespace olvane
