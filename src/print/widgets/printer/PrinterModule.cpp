// The printer module's one entry: the print dialog, and the confirmed printer as a surface the
// caller owns (nullptr when the dialog was cancelled).

#include <QtGlobal>

#include "CPrinter.h"

extern "C" Q_DECL_EXPORT olvane::PrintSurface* olvane_choose_printer(QWidget* parent) {
    return olvane::CPrinter::ChoosePrinter(parent).release();
}
