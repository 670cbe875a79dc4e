#pragma once
// What activating a split needs from the panel and its rig command set. The panel implements it
// over its operations (the current VFO check, the split commands, the refresh); tests implement
// it with a recording fake.

#include <QString>

namespace olvane {

class SplitTarget {
public:
    // VFO codes of the split commands (hamlib's values).
    static constexpr int kVfoA = 1;
    static constexpr int kVfoB = 2;

    virtual ~SplitTarget() = default;

    // The current VFO check before a split change: 1 A, 2 B, 3 C, asking the user when the
    // radio does not say; 0 when the user cancelled.
    virtual int CheckCurrentVfo() = 0;
    // The frequency the panel's display shows, in hertz.
    virtual int DisplayedFrequency() = 0;

    // The rig command set's split operations; each reports its own failure and returns 0 on
    // success. modeIndex is the program's mode index, filter 1 narrow, 2 normal, 3 wide.
    virtual int ScriviSplitFreq(int vfo, int hz) = 0;
    virtual int ScriviSplitModo(int vfo, int modeIndex, int filter) = 0;
    virtual int ScriviSplitVfo(int rxVfo, bool on, int txVfo) = 0;

    // After the three commands succeeded: the panel's current mode name := modeName, its
    // other-VFO record := (frequency, modeName, filter), and the Split button lit.
    virtual void ShowSplitOn(const QString& modeName, int frequency, int filter) = 0;
    // The refresh of the whole panel from the transceiver.
    virtual void Refresh() = 0;
};

}  // namespace olvane
