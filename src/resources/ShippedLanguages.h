#pragma once
// The language files that come with the program. They are written into the data folder when
// missing, empty or cut short (whole or not at all), so that every start finds languages to
// choose from; one there whole, or changed by its user, is left as it is.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace olvane {

QStringList ShippedLanguageFiles();  // file names, e.g. "English.lng"
// The file's text as stored in the data folder (Windows-1252).
QByteArray ShippedLanguageBytes(const QString& fileName);
// A file that cannot be written is reported to FileProblems.
void InstallMissingLanguageFiles(const QString& folder);

}  // namespace olvane
