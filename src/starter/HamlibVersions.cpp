/*
 * Lists the Hamlib libraries a start can choose from. The first is the one found by its bare
 * library name; after it come the libraries found in each subfolder of the data folder's "hamlib"
 * folder and in each extra folder, each shown with the text its own rig_version returns. The
 * chosen index is stored under Setup in the ini file. Environment puts the chosen library's folder
 * first on LD_LIBRARY_PATH for the child process, and ProgramPath and Arguments build its command
 * line.
 */
#include "HamlibVersions.h"

#include <dlfcn.h>
#include <QDir>
#include <QFileInfo>

#include "base/Ini.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kKey = QStringLiteral("HamLibD");

// A library directly in the folder, or in its "lib" subfolder (an install prefix).
QString LibraryIn(const QString& folder) {
    // The folder itself is tried before its "lib" subfolder, and the first existing file is
    // returned as an absolute path.
    for (const QString& candidate :
         {QDir(folder).filePath(QString::fromLatin1(HamlibVersions::kLibraryName)),
          QDir(folder).filePath(QStringLiteral("lib/") +
                                QString::fromLatin1(HamlibVersions::kLibraryName))})
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).absoluteFilePath();
    return {};
}
}  // namespace

QString HamlibVersions::VersionOf(const QString& path) {
    // A library of its own (RTLD_LOCAL), so its rig_version is its own and not the one already
    // linked into this process.
    void* handle = ::dlopen(path.isEmpty() ? kLibraryName : QFile::encodeName(path).constData(),
                            RTLD_NOW | RTLD_LOCAL);
    // A library that fails to load gives an empty version.
    if (!handle) return {};
    QString text;
    using VersionFunction = const char* (*)();
    // A missing symbol or a null result also leaves the text empty.
    if (auto version = reinterpret_cast<VersionFunction>(::dlsym(handle, "rig_version")))
        if (const char* v = version()) text = QString::fromLatin1(v);
    ::dlclose(handle);
    return text;
}

QList<HamlibLibrary> HamlibVersions::Find(const QString& dataFolder,
                                          const QStringList& otherFolders) {
    // The entry with the empty path always comes first and is kept even with an empty version, so
    // index 0 is the default library.
    QList<HamlibLibrary> found{{QString(), VersionOf(QString())}};
    QStringList folders;
    const QDir hamlib(QDir(dataFolder).filePath(QStringLiteral("hamlib")));
    // Only directories, excluding "." and "..", sorted by name, so the list order is stable
    // between runs.
    for (const QString& name : hamlib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << hamlib.filePath(name);
    folders << otherFolders;
    for (const QString& folder : folders) {
        const QString library = LibraryIn(folder);
        if (library.isEmpty()) continue;
        const QString version = VersionOf(library);
        // Libraries that report no version are left out, so a stored index counts only listed
        // entries and can point elsewhere if the folders change.
        if (!version.isEmpty()) found.append({library, version});
    }
    return found;
}

int HamlibVersions::Recorded(const CIni& ini, int count) {
    const int index = ini.GetInt(kSetup, kKey, 0);
    // An out-of-range index falls back to 0. For example, a stored 3 with count 2 gives 0.
    return index >= 0 && index < count ? index : 0;
}

bool HamlibVersions::Record(CIni& ini, int index) {
    return ini.WriteInt(kSetup, kKey, index);
}

QProcessEnvironment HamlibVersions::Environment(const HamlibLibrary& library,
                                                QProcessEnvironment base) {
    // The default library needs no change to the environment.
    if (library.path.isEmpty()) return base;
    const QString folder = QFileInfo(library.path).absolutePath();
    const QString old = base.value(QStringLiteral("LD_LIBRARY_PATH"));
    // For example, folder /x with an existing /usr/lib gives "/x:/usr/lib", so the chosen folder
    // is searched first.
    base.insert(QStringLiteral("LD_LIBRARY_PATH"),
                old.isEmpty() ? folder : folder + QLatin1Char(':') + old);
    return base;
}

QString HamlibVersions::ProgramPath(const QString& starterFolder, const QString& dataFolder) {
    // The starter's folder is tried before the data folder, and only an executable regular file
    // counts.
    for (const QString& folder : {starterFolder, dataFolder}) {
        const QFileInfo program(QDir(folder).filePath(QStringLiteral("olvane")));
        if (program.isFile() && program.isExecutable()) return program.absoluteFilePath();
    }
    return {};
}

QStringList HamlibVersions::Arguments(const QString& dataFolder, const QString& configFolder) {
    QStringList arguments{QStringLiteral("--data-dir"), dataFolder};
    // --config-dir is passed only when a configuration folder is given.
    if (!configFolder.isEmpty()) arguments << QStringLiteral("--config-dir") << configFolder;
    return arguments;
}

}  // namespace olvane
