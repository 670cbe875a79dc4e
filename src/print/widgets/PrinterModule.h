#pragma once
// The printer (Qt's print support, the print dialog, CUPS) lives in a module of its own,
// "olvane-print.so", loaded at the first print rather than with the program. It is looked for
// beside the program (the build tree), then in lib/olvane/modules beside the program's bin/
// (the install tree). Once loaded it stays for the life of the process.

#include <QStringList>
#include <memory>

#include "print/PrintSurface.h"

class QWidget;

namespace olvane {

namespace PrinterModule {

using ChooseFunction = PrintSurface* (*)(QWidget* parent);

// The folders looked in, in order.
QStringList Folders();
// The module's entry from the first folder that holds a loadable module, or nullptr (said on
// the olvane.print category).
ChooseFunction Load(const QStringList& folders = Folders());
// The print dialog and the confirmed printer; none when cancelled or the module is missing.
std::unique_ptr<PrintSurface> ChoosePrinter(QWidget* parent);

}  // namespace PrinterModule

}  // namespace olvane
