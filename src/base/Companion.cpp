/*
 * Checks and starts companion programs found in the data folder, without waiting for them.
 * StartCompanion runs CompanionProblem first, so a missing or non-executable file fails before any
 * process is tried. The hamlib-version starter falls back to the copy installed beside the running
 * executable.
 */
#include "Companion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>

namespace olvane {

QString CompanionProblem(const QString& programFolder, const QString& name) {
    const QFileInfo program(programFolder + name);
    // The reasons are the C library's texts for ENOENT and EACCES, so they read like the system's
    // own messages in its language.
    if (!program.exists()) return QString::fromLocal8Bit(std::strerror(ENOENT));
    if (!program.isFile() || !program.isExecutable())
        return QString::fromLocal8Bit(std::strerror(EACCES));
    return {};
}

bool StartCompanion(const QString& programFolder, const QString& name, const QStringList& arguments,
                    QString* error, qint64* pid) {
    if (const QString problem = CompanionProblem(programFolder, name); !problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    QProcess process;
    process.setProgram(QFileInfo(programFolder + name).absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(programFolder);
    // startDetached does not wait for the program and fills pid when one is given.
    if (process.startDetached(pid)) return true;
    if (error) *error = process.errorString();
    return false;
}

bool StartHamlibVersionStarter(const QString& programFolder, const QString& configFolder) {
    const QStringList arguments{QStringLiteral("--data-dir"), programFolder,
                                QStringLiteral("--config-dir"), configFolder};
    const QString name = QString::fromLatin1(kHamlibVersionStarter);
    if (StartCompanion(programFolder, name, arguments)) return true;
    // The fallback gets the same arguments and the data folder as working directory, but reports
    // no error text when it fails.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    if (!beside.isFile() || !beside.isExecutable()) return false;
    return QProcess::startDetached(beside.absoluteFilePath(), arguments, programFolder);
}

}  // namespace olvane
