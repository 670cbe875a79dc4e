#include "ProgramIcon.h"

#include <QApplication>

namespace olvane {

QIcon ProgramIcon() {
    // The desktop's installed icon when there is one (a theme may draw it at every size), else
    // the copy built into the program.
    return QIcon::fromTheme(QStringLiteral("olvane"), QIcon(QStringLiteral(":/icons/olvane.svg")));
}

void ApplyProgramIcon() {
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("olvane"));
}

}  // namespace olvane
