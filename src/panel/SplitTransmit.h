#pragma once
// SplitTransmit: the transmit side of split operation as other programs drive it (a digital-mode
// program moves its transmit frequency before each transmission). It goes through hamlib's own
// split calls (ScriviSplitVfo, ScriviSplitFreq, ScriviSplitModo) on the VFO that transmits, so
// the receive VFO is never left and nothing is synchronised; the panel's Split button, its
// other-VFO status line and the links follow as they do for the panel's own split changes.
// The links (LAN server, rigctld port) each hold one over the panel they serve.

namespace olvane {

class Panel;

class SplitTransmit {
public:
    explicit SplitTransmit(Panel& panel) : panel_(panel) {}

    // Split on or off with the transmitter on the other VFO; the program's result (0 success).
    int SetSplit(bool on);
    // The transmit VFO's frequency (Hz) or mode (a mode index, filter 1..3; 0 keeps the filter
    // the panel knows for that VFO).
    int SetFrequency(int hz);
    int SetMode(int modeIndex, int filter);

    // The panel's VFO that transmits in split (1 A, 2 B): A from B or C, else B (also while the
    // VFO in use is not known).
    int TransmitVfo() const;

private:
    void Show();

    Panel& panel_;
};

}  // namespace olvane
