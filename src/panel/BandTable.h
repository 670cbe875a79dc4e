#pragma once
// The band table: thirteen amateur bands and a General row, each with its limits, the last
// frequency, mode and filter used in it, the sub-bands of five modes and three stacking
// registers. Built-in values are compiled in and are the defaults of the "Banda" settings.

#include <QString>
#include <array>

namespace olvane {

class CIni;

struct SubBand {
    int low = 0;
    int high = 0;
    bool Present() const { return low != 0 || high != 0; }
    bool Contains(int f) const { return Present() && low <= f && f <= high; }
    bool operator==(const SubBand&) const = default;
};

// The limits a band row carries: band low/high and the five sub-bands.
struct BandLimits {
    int low = 0;
    int high = 0;
    SubBand cw, lsb, usb, fm, rtty;
    bool operator==(const BandLimits&) const = default;
};

// A stacking register holds its mode by name: the mode menu differs from model to model, so a
// position in it would recall another mode on another radio.
struct StackingRegister {
    int frequency = 0;  // 0: empty
    QString mode;       // a name of the program's mode list; empty: none
};

struct BandRow {
    QString name;
    BandLimits limits;
    int lastFrequency = 0;
    int lastMode = 0;
    int lastFilter = 2;
    std::array<StackingRegister, 3> stacking{};
};

class BandTable {
public:
    static constexpr int kRows = 14;
    static constexpr int kBands = 13;    // rows 0..12: the bands of the band menu
    static constexpr int kGeneral = 13;  // row 13

    BandTable();  // the built-in rows

    static const BandRow& BuiltIn(int row);
    // The band menu texts of rows 0..12 (and "General"), and the limits dialog's list texts.
    static QString MenuText(int row);
    static QString ListText(int row);

    BandRow& Row(int row) { return rows_[static_cast<size_t>(row)]; }
    const BandRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }

    // Reads every row from "Banda", the built-in values as defaults.
    void Load(const CIni& ini);
    // Writes the last frequency, mode and filter and the band limits of every row.
    void Save(CIni& ini) const;
    // Writes the twelve limit keys of every row (the limits dialog's Save).
    void SaveLimits(CIni& ini) const;
    // Puts the built-in limits back and deletes their keys; last values and stacking stay.
    void RestoreDefaultLimits(CIni& ini);
    // Register index (0..2) of a row: its frequency and its mode name. A register written as a
    // number (the program's mode index) loads as that mode's name.
    void SaveStacking(CIni& ini, int row, int index) const;

    // The band row 0..12 holding f, or -1.
    int BandOf(int f) const;
    // The mode a frequency from outside suggests: the first row with a sub-band holding f,
    // the later of FM, USB, LSB, CW, RTTY winning; -1 when no row has one.
    int SubBandMode(int f) const;

private:
    std::array<BandRow, kRows> rows_;
};

}  // namespace olvane
