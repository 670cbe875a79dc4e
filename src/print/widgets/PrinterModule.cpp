/*
 * Looks up the printer module's exported entry and calls it. The raw surface it returns goes into
 * a unique_ptr the caller owns, or stays null.
 */
#include "PrinterModule.h"

namespace olvane::PrinterModule {

ChooseFunction Load(const QStringList& folders) {
    return reinterpret_cast<ChooseFunction>(
        Modules::Entry(QStringLiteral("olvane-print.so"), "olvane_choose_printer", folders));
}

std::unique_ptr<PrintSurface> ChoosePrinter(QWidget* parent) {
    const ChooseFunction choose = Load();
    return std::unique_ptr<PrintSurface>(choose ? choose(parent) : nullptr);
}

}  // namespace olvane::PrinterModule
