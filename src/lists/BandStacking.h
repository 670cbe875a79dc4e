#pragma once
// Band stacking: three registers per band row, each a frequency and a mode, recalled or saved
// with the buttons "1", "2", "3" beside the Band button after the band stacking dialog
// (CBandStacking) asked which. The registers live in the panel's band table and in "Banda".

namespace olvane {

class Panel;

// The band stacking dialog's answer.
struct BandStackingChoice {
    enum Choice { kCancel = 0, kRecall = 1, kSave = 2 };
    Choice choice = kCancel;
};

class BandStacking {
public:
    static constexpr int kFirstButton = 1054;  // buttons 1054..1056: registers 1..3
    static constexpr int kRegisters = 3;

    explicit BandStacking(Panel& panel) : panel_(panel) {}

    // A stacking button: the dialog, then the register's recall or save. register_ is 1..3.
    void OnButton(int register_);
    // The register's frequency and mode back on the radio; an empty register, or one outside
    // the tuning limits, does nothing. A mode the radio does not offer leaves the mode.
    void Recall(int register_);
    // The displayed frequency and the current mode into the register, written at once.
    void Save(int register_);
    // The row the registers belong to: the current band, or the General row outside them all.
    int Row() const;

private:
    Panel& panel_;
};

}  // namespace olvane
