/*
 * Keeps the four tuning scales of the Bands page in step with the panel's band table and
 * frequency. FirstPainting picks the page stored in the settings and hands it to ShowPage, which
 * copies each band's limits and a starting position into scales_ and stores the page. Until then
 * page_ is 0, and every other entry point returns at once. Scale and label actions go back to the
 * panel as a frequency or a band recall, and ShowFrequency moves a scale when the panel's
 * frequency changes. Changed tells the page to repaint.
 */
#include "BandScales.h"

#include "base/Services.h"
#include "panel/ManualInput.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
const QString kCurrentSet = QStringLiteral("CurrentSet");
const QString kPageKey = QStringLiteral("Bande");
// Indexed by page minus one, then by k, with the same arithmetic as BandOf: page 2, scale 1 shows
// "17mt" and reads band row 5.
const char* const kLabels[BandScales::kPages][BandScales::kScales] = {
    {"160mt", "80mt", "40mt", "30mt"},
    {"20mt", "17mt", "15mt", "12mt"},
    {"10mt", "6mt", "2mt", "70cm"},
};

QString hz(int value) {
    return QStringLiteral("%1 Hz").arg(value);
}
}  // namespace

BandScales::BandScales(Panel& panel, QObject* parent) : QObject(parent), panel_(panel) {}

QString BandScales::LabelText(int k) const {
    if (page_ < 1 || k < 0 || k >= kScales) return {};
    return QString::fromLatin1(kLabels[page_ - 1][k]);
}

void BandScales::FirstPainting() {
    if (page_ != 0) return;
    const int stored = panel_.App().Ini().GetInt(kCurrentSet, kPageKey, 1);
    // A stored page outside 1..kPages falls back to page 1.
    ShowPage(stored >= 1 && stored <= kPages ? stored : 1);
}

void BandScales::ShowPage(int page) {
    if (page < 1 || page > kPages) return;
    page_ = page;
    for (int k = 0; k < kScales; ++k) {
        const BandRow& row = panel_.Bands().Row(BandOf(k));
        Scale& scale = scales_[static_cast<size_t>(k)];
        scale.low = row.limits.low;
        scale.high = row.limits.high;
        // A band never tuned (last frequency 0) starts mid-range: limits 7000000 and 7200000 give
        // 7100000.
        scale.position =
            row.lastFrequency != 0 ? row.lastFrequency : scale.low + (scale.high - scale.low) / 2;
    }
    panel_.App().Ini().WriteInt(kCurrentSet, kPageKey, page_);
    emit Changed();
}

void BandScales::RecallLabel(int k) {
    if (page_ < 1 || k < 0 || k >= kScales) return;
    panel_.RecallBand(BandOf(k), 0);
}

void BandScales::ScaleReleased(int k, int position) {
    if (page_ < 1 || k < 0 || k >= kScales) return;
    scales_[static_cast<size_t>(k)].position = position;
    panel_.ApplyDisplayedFrequency(position);
}

void BandScales::ScaleManualInput(int k) {
    if (page_ < 1 || k < 0 || k >= kScales || panel_.State().panelNotReady) return;
    const Scale& scale = scales_[static_cast<size_t>(k)];
    ManualInput input(panel_.State().displayFrequency, hz(scale.low),
                      hz(scale.low + (scale.high - scale.low) / 2), hz(scale.high),
                      panel_.State().upperLimit);
    if (panel_.App().Dialogs().Run(input, kDialogRejected) != kDialogAccepted) return;
    const PanelState& state = panel_.State();
    // The typed value is checked against the panel's tuning limits, not against this scale's band.
    if (input.value < state.lowerLimit || input.value > state.upperLimit) return;
    panel_.ApplyDisplayedFrequency(input.value);
}

void BandScales::ShowFrequency(int frequency) {
    if (page_ < 1) return;
    for (Scale& scale : scales_) {
        // Strict bounds: a frequency equal to a band edge moves no scale. The loop stops at the
        // first band holding the frequency, whether or not the scale moved, and Changed fires only
        // for a real move.
        if (scale.low < frequency && frequency < scale.high) {
            if (scale.position != frequency) {
                scale.position = frequency;
                emit Changed();
            }
            return;
        }
    }
}

}  // namespace olvane
