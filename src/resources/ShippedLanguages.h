#pragma once
// The language files that come with the program. They are written into the data folder when
// missing, so that the first start always finds languages to choose from.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace olvane {

QStringList ShippedLanguageFiles();  // file names, e.g. "English.lng"
// The file's text as stored in the data folder (Windows-1252).
QByteArray ShippedLanguageBytes(const QString& fileName);
void InstallMissingLanguageFiles(const QString& folder);

}  // namespace olvane
