#pragma once
// Windows-1252 text conversion. Settings files and language files keep the 8-bit code page
// their Windows counterparts used, so every text that crosses into them is converted here.

#include <QByteArray>
#include <QString>

namespace olvane {

QString fromCp1252(const QByteArray& bytes);
// Characters without a Windows-1252 code become '?'.
QByteArray toCp1252(const QString& text);
// True when every character of text has a Windows-1252 code.
bool FitsCp1252(QStringView text);

}  // namespace olvane
