#pragma once
// The printer (Qt's print support, the print dialog, CUPS) lives in the module
// "olvane-print.so" (see base/Modules.h), loaded at the first print.

#include <QStringList>
#include <memory>

#include "base/Modules.h"
#include "print/PrintSurface.h"

class QWidget;

namespace olvane::PrinterModule {

using ChooseFunction = PrintSurface* (*)(QWidget* parent);

// The module's entry, or nullptr when no folder holds the module.
ChooseFunction Load(const QStringList& folders = Modules::Folders());
// The print dialog and the confirmed printer; none when cancelled or the module is missing.
std::unique_ptr<PrintSurface> ChoosePrinter(QWidget* parent);

}  // namespace olvane::PrinterModule
