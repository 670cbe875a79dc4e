#include "Companion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace olvane {

// Starts helper programs as detached processes working in the given program folder; a helper is
// started only when its file exists and is executable.
bool StartCompanion(const QString& programFolder, const QString& name,
                    const QStringList& arguments) {
    const QFileInfo program(programFolder + name);
    if (!program.isFile() || !program.isExecutable()) return false;
    return QProcess::startDetached(program.absoluteFilePath(), arguments, programFolder);
}

bool StartHamlibVersionStarter(const QString& programFolder, const QString& configFolder) {
    const QStringList arguments{QStringLiteral("--data-dir"), programFolder,
                                QStringLiteral("--config-dir"), configFolder};
    const QString name = QString::fromLatin1(kHamlibVersionStarter);
    // The helper is looked for in the given folder first, then beside the running executable; both
    // tries get the same arguments and working folder.
    if (StartCompanion(programFolder, name, arguments)) return true;
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    if (!beside.isFile() || !beside.isExecutable()) return false;
    return QProcess::startDetached(beside.absoluteFilePath(), arguments, programFolder);
}

}  // namespace olvane
