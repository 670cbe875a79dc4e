/*
 * Holds the limits dialog's field values in fields_, keyed by Field, and a working copy of every
 * band row's limits in working_. ShowBand copies one row into the band fields. ValidateBandPage
 * reads them back through PageLimits and, when they pass, stores them in the working copy, so a
 * page must be validated before another band is shown or the dialog is saved. Only Save and
 * RestoreDefault write the band table; ReadFromRtx also writes the two "Setup" limits, and Cancel
 * only compares. Each returned Field value is the control that should receive the focus.
 */
#include "LimitsDialog.h"

#include "base/Services.h"
#include "panel/PanelState.h"

namespace olvane {

namespace {
constexpr int kRestoreDefaultQuestion = 1091;
constexpr int kSaveQuestion = 1092;
constexpr int kLoseChangesQuestion = 1093;
constexpr int kNotValid = 1094;
const QString kSetup = QStringLiteral("Setup");
}  // namespace

LimitsDialog::LimitsDialog(Services& app, BandTable& bands, PanelState& state, RangeReader range,
                           std::function<void()> refreshPanel)
    : app_(app),
      bands_(bands),
      state_(state),
      range_(std::move(range)),
      refresh_(std::move(refreshPanel)) {
    fields_[kLowerLimit] = state.lowerLimit;
    fields_[kUpperLimit] = state.upperLimit;
    for (int r = 0; r < BandTable::kRows; ++r) working_[r] = bands.Row(r).limits;
    ShowBand(0);
}

void LimitsDialog::ShowBand(int b) {
    band_ = b;
    const BandLimits& l = working_[b];
    fields_[kBandLow] = l.low;
    fields_[kBandHigh] = l.high;
    fields_[kCwLow] = l.cw.low;
    fields_[kCwHigh] = l.cw.high;
    fields_[kRttyLow] = l.rtty.low;
    fields_[kRttyHigh] = l.rtty.high;
    fields_[kLsbLow] = l.lsb.low;
    fields_[kLsbHigh] = l.lsb.high;
    fields_[kUsbLow] = l.usb.low;
    fields_[kUsbHigh] = l.usb.high;
    fields_[kFmLow] = l.fm.low;
    fields_[kFmHigh] = l.fm.high;
}

BandLimits LimitsDialog::PageLimits() const {
    BandLimits l;
    l.low = Value(kBandLow);
    l.high = Value(kBandHigh);
    l.cw = {Value(kCwLow), Value(kCwHigh)};
    l.rtty = {Value(kRttyLow), Value(kRttyHigh)};
    l.lsb = {Value(kLsbLow), Value(kLsbHigh)};
    l.usb = {Value(kUsbLow), Value(kUsbHigh)};
    l.fm = {Value(kFmLow), Value(kFmHigh)};
    return l;
}

int LimitsDialog::ValidateBandPage() {
    const BandLimits l = PageLimits();
    // Checks run in this order and the first failure names its field: first the band's low end
    // against the lower limit, then each pair whose low end lies above its high end.
    if (l.low < Value(kLowerLimit)) return kBandLow;
    if (l.low > l.high) return kBandHigh;
    if (l.cw.low > l.cw.high) return kCwHigh;
    if (l.lsb.low > l.lsb.high) return kLsbHigh;
    if (l.usb.low > l.usb.high) return kUsbHigh;
    if (l.rtty.low > l.rtty.high) return kRttyHigh;
    if (l.fm.low > l.fm.high) return kFmHigh;
    working_[band_] = l;
    return 0;
}

int LimitsDialog::ShowInvalid(int field) {
    app_.ShowText(kNotValid, mb::kIconError);
    return field;
}

int LimitsDialog::ChooseBand(int n) {
    if (n < 0 || n >= BandTable::kBands) return 0;
    if (n != band_) {
        // Leaving the band shown requires its page to pass. Picking the same band again just
        // reshows it from the working copy, which drops edits not yet validated.
        if (const int field = ValidateBandPage()) return ShowInvalid(field);
    }
    ShowBand(n);
    return 0;
}

LimitsDialog::Outcome LimitsDialog::Save() {
    if (app_.ShowText(kSaveQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES) return {};
    // A lower limit above the upper one stops the save before the band page is checked.
    if (Value(kLowerLimit) > Value(kUpperLimit)) return {false, ShowInvalid(kLowerLimit)};
    if (const int field = ValidateBandPage()) return {false, ShowInvalid(field)};
    // Every row of the working copy replaces the band table's limits, not only the band shown.
    for (int r = 0; r < BandTable::kRows; ++r) bands_.Row(r).limits = working_[r];
    bands_.SaveLimits(app_.Ini());
    app_.Ini().WriteInt(kSetup, QStringLiteral("LimiteInferiore"), Value(kLowerLimit));
    app_.Ini().WriteInt(kSetup, QStringLiteral("LimiteSuperiore"), Value(kUpperLimit));
    if (refresh_) refresh_();
    return {true, 0};
}

LimitsDialog::Outcome LimitsDialog::Cancel() {
    // The shown page is folded into the working copy first when it is valid, so its edits count as
    // changes; an invalid page is left out of the comparison.
    ValidateBandPage();
    bool changed =
        Value(kLowerLimit) != state_.lowerLimit || Value(kUpperLimit) != state_.upperLimit;
    for (int r = 0; r < BandTable::kRows && !changed; ++r)
        changed = !(working_[r] == bands_.Row(r).limits);
    if (!changed) return {true, 0};
    // Default button 2 makes No the preselected answer.
    const int answer =
        app_.ShowText(kLoseChangesQuestion, mb::kIconWarning | mb::kYesNo | mb::kDefaultButton2);
    return {answer == IDYES, 0};
}

void LimitsDialog::RestoreDefault() {
    if (app_.ShowText(kRestoreDefaultQuestion,
                      mb::kIconWarning | mb::kYesNo | mb::kDefaultButton2) != IDYES)
        return;
    bands_.RestoreDefaultLimits(app_.Ini());
    app_.Ini().DeleteKey(kSetup, QStringLiteral("LimiteInferiore"));
    app_.Ini().DeleteKey(kSetup, QStringLiteral("LimiteSuperiore"));
    if (refresh_) refresh_();
    // With the two keys deleted, ReadFromRtx falls back to the radio's range and writes it back.
    // Without a rig that range is 0, 0 and nothing is written, so the reads below get 30000 and
    // 469999999.
    ReadFromRtx();
    state_.lowerLimit = app_.Ini().GetInt(kSetup, QStringLiteral("LimiteInferiore"), 30000);
    state_.upperLimit = app_.Ini().GetInt(kSetup, QStringLiteral("LimiteSuperiore"), 469999999);
    fields_[kLowerLimit] = state_.lowerLimit;
    fields_[kUpperLimit] = state_.upperLimit;
    for (int r = 0; r < BandTable::kRows; ++r) working_[r] = bands_.Row(r).limits;
    ShowBand(0);
}

void LimitsDialog::ReadFromRtx() {
    const auto [start, end] = range_ ? range_() : std::pair<int, int>{0, 0};
    const int lo = app_.Ini().GetInt(kSetup, QStringLiteral("LimiteInferiore"), start);
    const int hi = app_.Ini().GetInt(kSetup, QStringLiteral("LimiteSuperiore"), end);
    // A zero at either end leaves the fields and the settings as they were.
    if (lo == 0 || hi == 0) return;
    app_.Ini().WriteInt(kSetup, QStringLiteral("LimiteInferiore"), lo);
    app_.Ini().WriteInt(kSetup, QStringLiteral("LimiteSuperiore"), hi);
    fields_[kLowerLimit] = lo;
    fields_[kUpperLimit] = hi;
}

}  // namespace olvane
