#pragma once
// The cores of the panel's list pages and of band stacking, owned by the panel (created as its
// child): the split list with its panel target, the Memories page, band stacking and the Bands
// page. The panel's window builds its pages over them; the panel saves the split list with its
// data and feeds the Bands page its frequencies.

#include <QObject>

#include "BandScales.h"
#include "BandStacking.h"
#include "PanelSplitTarget.h"
#include "SplitList.h"
#include "memories/MemoryPage.h"

namespace olvane {

class Panel;

class PanelLists : public QObject {
    Q_OBJECT
public:
    // Loads the split list and answers the memory requests of other programs from now on.
    explicit PanelLists(Panel& panel);

    // The lists of a panel (null for a panel without them).
    static PanelLists* Of(Panel& panel);

    SplitList& Splits() { return splits_; }
    MemoryPage& Memories() { return memories_; }
    BandStacking& Stacking() { return stacking_; }
    BandScales& Scales() { return scales_; }

private:
    Panel& panel_;
    PanelSplitTarget target_;
    SplitList splits_;
    MemoryPage memories_;
    BandStacking stacking_;
    BandScales scales_;
};

}  // namespace olvane
