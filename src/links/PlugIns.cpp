/*
 * Reads and writes the plug-in description files and checks the programs they name; every call is
 * static and shares only the folder and extension constants.
 */
#include "PlugIns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/TextLines.h"

namespace olvane {

QStringList PlugIns::Files(const QString& folder) {
    QStringList files;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(QLatin1String(kExtension), Qt::CaseInsensitive)) files.append(name);
    return files;
}

QString PlugIns::NameOf(const QString& fileName) {
    // Only the extension's length is cut, so this expects a name from Files: "Logger.VXN" gives
    // "Logger".
    return fileName.left(fileName.size() - qsizetype(qstrlen(kExtension)));
}

std::optional<PlugIns::Contents> PlugIns::Read(const QString& filePath) {
    const auto lines = ReadTextLines(filePath);
    if (!lines) return std::nullopt;
    return Contents{lines->value(0), lines->value(1), static_cast<int>(lines->size())};
}

QString PlugIns::Write(const QString& folder, const PlugInEntry& entry) {
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot create ") + folder;
    return WriteTextLines(folder + entry.name + QLatin1String(kExtension),
                          {entry.description, entry.path});
}

bool PlugIns::ProgramReadable(const QString& path) {
    QFile program(path);
    // isFile turns away folders, and opening for reading proves the file can be read; the QFile
    // closes when it goes out of scope.
    return QFileInfo(path).isFile() && program.open(QIODevice::ReadOnly);
}

}  // namespace olvane
