/*
 * Builds the eight button slots from the plug-in folder and starts their programs; Configure runs
 * the manager dialog and refills the slots, and Changed tells the window to redraw.
 */
#include "PlugInPage.h"

#include "PlugInManager.h"
#include "base/Services.h"

namespace olvane {

PlugInPage::PlugInPage(Services& app, ProgramStarter start) : app_(app), start_(std::move(start)) {}

void PlugInPage::LoadPlugIns() {
    slots_ = {};
    const QString folder = PlugIns::Folder(app_.ProgramFolder());
    size_t slot = 0;
    for (const QString& file : PlugIns::Files(folder)) {
        if (slot >= slots_.size()) break;
        const auto contents = PlugIns::Read(folder + file);
        if (!contents || contents->lines < 2 || !PlugIns::ProgramReadable(contents->path)) continue;
        slots_[slot++] = {PlugIns::NameOf(file), contents->description, contents->path};
    }
    emit Changed();
}

bool PlugInPage::Click(int slot) {
    if (slot < 0 || slot >= PlugIns::kSlots || slots_[slot].path.isEmpty()) return false;
    return start_(slots_[slot].path, {}, app_.ProgramFolder());
}

void PlugInPage::Configure() {
    // The manager lives only for the modal run; its changes on disk reach the buttons through the
    // reload after it.
    PlugInManager manager(app_);
    app_.Dialogs().Run(manager, kDialogAccepted);
    LoadPlugIns();
}

}  // namespace olvane
