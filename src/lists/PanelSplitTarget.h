#pragma once
// The panel's side of activating a split: the split list's SplitTarget carried out by the
// panel's current VFO check, its rig command set's split operations and its refresh.

#include "SplitTarget.h"

namespace olvane {

class Panel;

class PanelSplitTarget : public SplitTarget {
public:
    explicit PanelSplitTarget(Panel& panel) : panel_(panel) {}

    int CheckCurrentVfo() override;
    int DisplayedFrequency() override;
    int ScriviSplitFreq(int vfo, int hz) override;
    int ScriviSplitModo(int vfo, int modeIndex, int filter) override;
    int ScriviSplitVfo(int rxVfo, bool on, int txVfo) override;
    void ShowSplitOn(const QString& modeName, int frequency, int filter) override;
    void Refresh() override;

private:
    Panel& panel_;
};

}  // namespace olvane
