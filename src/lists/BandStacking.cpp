/*
 * Carries out the three stacking buttons: OnButton asks the band stacking dialog, then Recall or
 * Save works on register register_ of the row that Row picks in the panel's band table.
 */
#include "BandStacking.h"

#include "base/Services.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

void BandStacking::OnButton(int register_) {
    if (register_ < 1 || register_ > kRegisters) return;
    BandStackingChoice dialog;
    panel_.App().Dialogs().Run(dialog, kDialogRejected);
    // choice starts as kCancel, so only an answer of kRecall or kSave acts.
    if (dialog.choice == BandStackingChoice::kRecall) Recall(register_);
    if (dialog.choice == BandStackingChoice::kSave) Save(register_);
}

int BandStacking::Row() const {
    const int band = panel_.CurrentBand();
    // A current band outside 0..kRows-1 maps to the General row.
    return band >= 0 && band < BandTable::kRows ? band : BandTable::kGeneral;
}

void BandStacking::Recall(int register_) {
    const PanelState& state = panel_.State();
    if (state.panelNotReady || register_ < 1 || register_ > kRegisters) return;
    const StackingRegister stored = panel_.Bands().Row(Row()).stacking[register_ - 1];
    if (stored.frequency == 0 || stored.frequency < state.lowerLimit ||
        stored.frequency > state.upperLimit)
        return;
    panel_.ApplyDisplayedFrequency(stored.frequency);
    // The mode is set after the frequency, and only when a menu mode matches the stored name
    // case-insensitively; an empty stored name matches none.
    for (const QString& mode : state.menuModes) {
        if (!stored.mode.isEmpty() && mode.compare(stored.mode, Qt::CaseInsensitive) == 0) {
            panel_.ChooseModeName(mode);
            break;
        }
    }
}

void BandStacking::Save(int register_) {
    if (register_ < 1 || register_ > kRegisters) return;
    const int row = Row();
    StackingRegister& stored = panel_.Bands().Row(row).stacking[register_ - 1];
    stored.frequency = panel_.State().displayFrequency;
    stored.mode = ModeTable::Name(panel_.State().modeIndex);
    // Only this row's one register is written to the settings.
    panel_.Bands().SaveStacking(panel_.App().Ini(), row, register_ - 1);
}

}  // namespace olvane
