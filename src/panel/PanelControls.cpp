/*
 * Holds each control's caption and lit, enabled and shown flags by identifier. An id never set
 * reads as one shared default entry, and each setter stores the value and emits Changed only when
 * it differs.
 */
#include "PanelControls.h"

namespace olvane {

const PanelControls::Control& PanelControls::Get(int id) const {
    static const Control kDefault;
    auto it = controls_.constFind(id);
    return it == controls_.cend() ? kDefault : *it;
}

void PanelControls::SetLit(int id, bool lit) {
    // The contains check means the first setting of an unseen id stores an entry and emits, even
    // when the value equals the default.
    if (Get(id).lit == lit && controls_.contains(id)) return;
    Edit(id).lit = lit;
    emit Changed(id);
}

void PanelControls::SetEnabled(int id, bool enabled) {
    if (Get(id).enabled == enabled && controls_.contains(id)) return;
    Edit(id).enabled = enabled;
    emit Changed(id);
}

void PanelControls::SetShown(int id, bool shown) {
    if (Get(id).shown == shown && controls_.contains(id)) return;
    Edit(id).shown = shown;
    emit Changed(id);
}

void PanelControls::SetCaption(int id, const QString& caption) {
    if (Get(id).caption == caption && controls_.contains(id)) return;
    Edit(id).caption = caption;
    emit Changed(id);
}

}  // namespace olvane
