#pragma once
// Plug-in description files: "PlugIn/<name>.vxn" in the data folder, line 1 the description
// (the button's tooltip), line 2 the full path of the program; the name is the button's
// caption. Up to eight plug-ins are used, in the order of their file names.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace olvane {

struct PlugInEntry {
    QString name;
    QString description;
    QString path;
};

class PlugIns {
public:
    static constexpr int kSlots = 8;
    static constexpr const char* kFolder = "PlugIn/";
    static constexpr const char* kExtension = ".vxn";

    static QString Folder(const QString& programFolder) {
        return programFolder + QLatin1String(kFolder);
    }
    // The description files of the folder ("*.vxn" in any letter case), ordered by name
    // without regard to case; file names only.
    static QStringList Files(const QString& folder);
    // The name a description file gives its plug-in (the file name without its extension).
    static QString NameOf(const QString& fileName);
    // The description and path of a file: nothing when it cannot be read; missing lines are
    // empty (lines counts those present).
    struct Contents {
        QString description;
        QString path;
        int lines = 0;
    };
    static std::optional<Contents> Read(const QString& filePath);
    // Writes name's description file (created or emptied); an empty text when written, else
    // the system's description of the error.
    static QString Write(const QString& folder, const PlugInEntry& entry);
    // True when the program file can be opened for reading.
    static bool ProgramReadable(const QString& path);
};

}  // namespace olvane
