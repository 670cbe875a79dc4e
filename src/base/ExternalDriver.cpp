/*
 * Lists, queries, installs and closes the optional driver libraries. List and Ask load a library
 * only while they read its exports and unload it at once. Install copies a chosen candidate over
 * the installed name, closing the instance's loaded library first.
 */
#include "ExternalDriver.h"
#include "TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace olvane {

namespace {
using Question = int (*)();
using Command = void (*)();
const QString kSeparator = QStringLiteral(" - ");
}  // namespace

QString ExternalDriver::Candidate::Line() const {
    return fileName + kSeparator + description + kSeparator +
           QStringLiteral("Ver. %1.%2").arg(major).arg(minor);
}

QList<ExternalDriver::Candidate> ExternalDriver::List(const QString& programFolder) {
    QList<Candidate> list;
    const QDir folder(programFolder + QString::fromLatin1(kFolder));
    for (const QString& name :
         folder.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name)) {
        Candidate c;
        c.fileName = name;
        // A file that does not load is still listed, with an empty description and version 0.0.
        QLibrary library(folder.filePath(name));
        if (library.load()) {
            if (auto* text =
                    reinterpret_cast<const char*>(library.resolve("VXNDriver_Description")))
                c.description = QString::fromUtf8(text);
            if (auto* version =
                    reinterpret_cast<const int*>(library.resolve("VXNDriver_Version"))) {
                // The version export is read as two consecutive ints.
                c.major = version[0];
                c.minor = version[1];
            }
            library.unload();
        }
        list.append(c);
    }
    return list;
}

// For example, "abc.so - Demo - Ver. 1.2" gives "abc.so", and "../x/abc.so" gives just "abc.so".
QString ExternalDriver::FileOfLine(const QString& line) {
    const qsizetype separator = line.indexOf(kSeparator);
    // Only a file of the drivers folder: a stored line naming another folder is not followed.
    return QFileInfo((separator < 0 ? line : line.left(separator)).trimmed()).fileName();
}

ExternalDriver::Answers ExternalDriver::Ask(const QString& libraryPath) {
    Answers answers;
    QLibrary library(libraryPath);
    // A library that does not load answers false to both questions, and a missing export leaves
    // its own answer false.
    if (!library.load()) return answers;
    if (auto ptt = reinterpret_cast<Question>(library.resolve("VXNDriver_DrivesPtt")))
        answers.drivesPtt = ptt() != 0;
    if (auto audio = reinterpret_cast<Question>(library.resolve("VXNDriver_SetsAudio")))
        answers.setsAudio = audio() != 0;
    library.unload();
    return answers;
}

void ExternalDriver::SetPath(const QString& path) {
    // While the library is loaded its path is not changed; Close must unload it first.
    if (library_.isLoaded()) return;
    library_.setFileName(path);
}

bool ExternalDriver::Load() {
    return library_.isLoaded() || library_.load();
}

void ExternalDriver::Close(const std::function<void(int ms)>& wait) {
    if (!library_.isLoaded()) return;
    if (auto close = reinterpret_cast<Command>(library_.resolve("VXNDriver_Close"))) close();
    // The driver gets 100 ms after its close call before it is unloaded, and another 100 ms after.
    wait(100);
    library_.unload();
    wait(100);
}

QString ExternalDriver::Install(const QString& programFolder, const QString& fileName,
                                ExternalDriver* active, const std::function<void(int ms)>& wait) {
    // Closing first unloads this process's copy before its file is replaced.
    if (active && active->IsActive()) active->Close(wait);
    QFile source(programFolder + QString::fromLatin1(kFolder) + fileName);
    if (!source.open(QIODevice::ReadOnly)) return source.errorString();
    const QByteArray bytes = source.readAll();
    // A read that stops part way returns its error instead of installing a truncated copy.
    if (source.error() != QFileDevice::NoError) return source.errorString();
    // A new file replaces the old one by rename: a library still mapped by some process keeps
    // its own copy instead of changing under it; a full disk leaves the old one whole.
    const QString target = programFolder + QString::fromLatin1(kInstalledName);
    const QString error = ReplaceFileContents(target, bytes);
    if (!error.isEmpty()) return error;
    // The source's permissions, such as its execute bits, are carried onto the new file.
    QFile::setPermissions(target, source.permissions());
    return {};
}

}  // namespace olvane
