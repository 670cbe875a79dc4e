#pragma once
// The program's icon (our own drawing, an SVG shipped in the resources and installed for the
// desktop as "olvane"): set once for every window of the program.

#include <QIcon>

namespace olvane {

QIcon ProgramIcon();
void ApplyProgramIcon();

}  // namespace olvane
