#pragma once
// The hamlib libraries OlvaneStart offers: the system's libhamlib.so.4 (entry 0) and every
// libhamlib.so.4 under "<data folder>/hamlib/*/" (or its "lib" subfolder) and /usr/local/lib,
// each with its rig_version() text. The choice is recorded in "HamLibD" of "Setup" (the entry's
// index, 0 the system's) and the program starts with the chosen library first on the library
// path and the same data folder. GUI-free; the starter's window only shows the list.

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace olvane {

class CIni;

struct HamlibLibrary {
    QString path;     // the library file; empty for the system's own
    QString version;  // rig_version(), or "" when it could not be read
};

class HamlibVersions {
public:
    static constexpr const char* kLibraryName = "libhamlib.so.4";

    // The libraries found: the system's first, then those of the data folder, then those of
    // the other folders (each folder holding a libhamlib.so.4 directly).
    static QList<HamlibLibrary> Find(const QString& dataFolder,
                                     const QStringList& otherFolders = {
                                         QStringLiteral("/usr/local/lib")});
    // rig_version() of a library file (the system's when path is empty); "" when the file is
    // not a hamlib library that can be loaded.
    static QString VersionOf(const QString& path);

    // The entry stored in "HamLibD" of "Setup", kept inside the list (0 otherwise).
    static int Recorded(const CIni& ini, int count);
    static bool Record(CIni& ini, int index);

    // The environment the program runs with: the chosen library's folder first on
    // LD_LIBRARY_PATH (nothing changed for the system's).
    static QProcessEnvironment Environment(const HamlibLibrary& library, QProcessEnvironment base);
    // The program to start: "olvane" beside the starter, else the one in the data folder.
    static QString ProgramPath(const QString& starterFolder, const QString& dataFolder);
    static QStringList Arguments(const QString& dataFolder, const QString& configFolder);
};

}  // namespace olvane
