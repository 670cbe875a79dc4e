/*
 * Builds the panel's list cores and wires them to the panel's signals. Being a direct child of the
 * panel is what lets Of find it.
 */
#include "PanelLists.h"

#include "base/Services.h"
#include "panel/Panel.h"

namespace olvane {

PanelLists::PanelLists(Panel& panel)
    : QObject(&panel),
      panel_(panel),
      target_(panel),
      splits_(panel.App(), panel.App().ProgramFolder() + QLatin1String(SplitList::kFileName)),
      memories_(panel),
      stacking_(panel),
      scales_(panel) {
    // target_ is declared before splits_, so it already exists when it is handed over here.
    splits_.SetTarget(&target_);
    splits_.FillSplitChoices(panel_.State().menuModes, panel_.Connection().Link().Model(), false);
    splits_.LoadSplits();
    // The capability probe refills the mode list after every connection.
    connect(&panel_, &Panel::MenuModesChanged, this, [this](const QStringList& modes) {
        // forced is true here, so the choices are refilled and the selected record is reparsed
        // even when the model is unchanged.
        splits_.FillSplitChoices(modes, panel_.Connection().Link().Model(), true);
    });
    connect(&panel_, &Panel::SavingData, this, [this] { splits_.SaveSplits(); });
    connect(&panel_, &Panel::ScaleFrequencyShown, this,
            [this](int frequency) { scales_.ShowFrequency(frequency); });
}

PanelLists* PanelLists::Of(Panel& panel) {
    return panel.findChild<PanelLists*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace olvane
