#pragma once
// Parts of the program that live in modules of their own, loaded at their first use rather
// than with the program, so that a station that never uses them keeps their libraries out of
// its memory (the printer with Qt's print support, the serial port list with Qt's serial port
// library). A module is looked for in lib/olvane/modules beside the folder of the program
// (/usr/bin and /usr/lib/olvane/modules installed; the build tree is laid out the same way).
// Once loaded it stays for the life of the process.

#include <QString>
#include <QStringList>

namespace olvane::Modules {

// The folders looked in, in order.
QStringList Folders();

// The named entry of the module file from the first folder that holds a loadable module with
// it, or nullptr, said on the olvane.modules category.
void* Entry(const QString& fileName, const char* entry, const QStringList& folders = Folders());

}  // namespace olvane::Modules
