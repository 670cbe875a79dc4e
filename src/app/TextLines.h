#pragma once
// Small text files of the data folder that hold one record a line ("Startup.dat", the plug-in
// descriptions): read with CR LF or LF line ends, written with CR LF and replaced atomically.
// Files written on Windows hold Windows-1252 text; the program writes UTF-8, which is what
// file names are made of here, and reads either.

#include <QString>
#include <QStringList>
#include <optional>

namespace olvane {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString DecodeText(const QByteArray& bytes);

// The lines of a file without their line ends (a final line end adds no empty line); nothing
// when the file cannot be opened.
std::optional<QStringList> ReadTextLines(const QString& path, QString* error = nullptr);

// Writes the lines, each followed by CR LF, replacing the file at once. An empty text when
// written, else the system's description of the error.
QString WriteTextLines(const QString& path, const QStringList& lines);

}  // namespace olvane
