#pragma once
// CLimiti's core, "Olvane - Band and mode limits": edits the tuning limits of the radio and,
// band by band, the band limits and the five sub-bands on a working copy, written to the band
// table and the settings only by Save or Restore default.

#include <QMap>
#include <array>
#include <functional>
#include <utility>

#include "panel/BandTable.h"

namespace olvane {

class Services;
struct PanelState;

class LimitsDialog {
public:
    static constexpr const char* kCaption = "Olvane - Band and mode limits";
    // Fields (control identifiers)
    enum Field {
        kLowerLimit = 1115,
        kUpperLimit = 1116,
        kBandLow = 1117,
        kBandHigh = 1118,
        kCwLow = 1119,
        kCwHigh = 1120,
        kRttyLow = 1121,
        kRttyHigh = 1122,
        kLsbLow = 1123,
        kLsbHigh = 1124,
        kUsbLow = 1125,
        kUsbHigh = 1126,
        kFmLow = 1127,
        kFmHigh = 1128,
    };
    // The radio's first receive range (start, end in Hz); 0, 0 without a rig.
    using RangeReader = std::function<std::pair<int, int>()>;

    LimitsDialog(Services& app, BandTable& bands, PanelState& state, RangeReader range,
                 std::function<void()> refreshPanel);

    // Field values as shown (the window writes what the user typed).
    int Value(Field field) const { return fields_.value(field); }
    void SetValue(Field field, int value) { fields_[field] = value; }
    int CurrentBand() const { return band_; }

    // Choosing band n in the list: 0 when shown, else the field whose value is not valid (the
    // list stays on the current band).
    int ChooseBand(int n);
    // The first field of band b's page that is not valid, or 0 (the page is then taken into
    // the working copy).
    int ValidateBandPage();

    struct Outcome {
        bool close = false;
        int focus = 0;  // the field to put the focus into
    };
    Outcome Save();
    Outcome Cancel();
    void RestoreDefault();
    void ReadFromRtx();

private:
    void ShowBand(int b);
    BandLimits PageLimits() const;
    int ShowInvalid(int field);

    Services& app_;
    BandTable& bands_;
    PanelState& state_;
    RangeReader range_;
    std::function<void()> refresh_;
    std::array<BandLimits, BandTable::kRows> working_;
    QMap<int, int> fields_;
    int band_ = 0;
};

}  // namespace olvane
