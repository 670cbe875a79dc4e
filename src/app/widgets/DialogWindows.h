#pragma once
// Registers how each dialog of the core is shown on screen.

namespace olvane {

class COlvaneApp;

void RegisterDialogWindows(COlvaneApp& app);

}  // namespace olvane
