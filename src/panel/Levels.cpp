// The level and function controls: attenuator, preamplifier and AGC menus, the function
// buttons, duplex, the S-meter switch, the clipboard hook switch and power.

#include <climits>
#include <cstdlib>

#include "ControlIds.h"
#include "Panel.h"
#include "base/EventWait.h"
#include "base/Services.h"

namespace olvane {

namespace {
const char* const kAgcNotSupported = "AGC %s is not supported by this transceiver";
const char* const kAgcNotInMode = "AGC %s is not available in this Mode";
const char* const kDuplexQuestion = "Setting %1 KHz as value of the duplex for the selected band?";
const char* const kDuplexNotValid = "%1 KHz :  Not valid value for duplex function";
}  // namespace

namespace {
// The dB of a level menu's item: 0 for "OFF" (item 0), the step's number otherwise; -1 for an
// item without a step.
int stepOfItem(const std::array<QString, 8>& texts, int item) {
    if (item == 0) return 0;
    if (item < 1 || item > 8 || texts[static_cast<size_t>(item - 1)].isEmpty()) return -1;
    return texts[static_cast<size_t>(item - 1)].toInt();
}
}  // namespace

void Panel::ChooseAttenuator(int item) {
    const int dB = stepOfItem(state_.attTexts, item);
    // The attenuator and the preamplifier may exclude each other: read the other one back.
    if (dB >= 0 && commands_.SettaAtt(dB) == 1) commands_.LeggiPre();
    emit Changed();
}

void Panel::ChoosePreamp(int item) {
    const int dB = stepOfItem(state_.preTexts, item);
    if (dB >= 0 && commands_.SettaPre(dB) == 1) commands_.LeggiAtt();
    emit Changed();
}

void Panel::ChooseAgc(int index) {
    if (index < 0 || index >= state_.agcNames.size()) return;
    const int result = commands_.SettaAgc(index);
    const int e = std::abs(result);
    const QString name = state_.agcNames[index];
    if (result == RIG_OK) {
        commands_.LeggiFunzione(Function::Fagc);
    } else if (e == RIG_EINVAL || e == RIG_ENIMPL || e == RIG_ENAVAIL ||
               result == RigCommands::kNotAvailable) {
        app_.ShowMessage(app_.Translate(QString::fromLatin1(kAgcNotSupported))
                             .replace(QLatin1String("%s"), name),
                         mb::kIconError);
    } else if (e == RIG_ERJCTED) {
        app_.ShowMessage(
            app_.Translate(QString::fromLatin1(kAgcNotInMode)).replace(QLatin1String("%s"), name),
            mb::kIconError);
    }
    emit Changed();
}

void Panel::ToggleFunction(int control) {
    const FunctionInfo* info = RigCommands::InfoOfControl(control);
    if (!info) return;
    // Lit only once the radio took it.
    commands_.SettaFunzione(info->function, !controls_.Lit(control));
    emit Changed();
}

void Panel::ToggleDuplex(int control) {
    if (control != ctl::kDupPlus && control != ctl::kDupMinus) return;
    // The buttons follow what the radio reports after the write (SettaDup reads it back).
    const bool on = !controls_.Lit(control);
    commands_.SettaDup(on ? (control == ctl::kDupPlus ? 1 : -1) : 0);
    UpdateStatusLines();
}

void Panel::SetDuplexValue(qint64 value, const QString& text) {
    if (value > 0) {
        const QString question = Services::FormatPlaceholders(
            app_.Translate(QString::fromLatin1(kDuplexQuestion)), text, {});
        if (app_.ShowMessage(question, mb::kIconQuestion | mb::kYesNo) == IDYES)
            commands_.ScriviDupVal(static_cast<int>(std::min<qint64>(value, INT_MAX)));
    } else {
        app_.ShowMessage(Services::FormatPlaceholders(
                             app_.Translate(QString::fromLatin1(kDuplexNotValid)), text, {}),
                         mb::kIconError);
    }
    emit Changed();
}

void Panel::ToggleSMeter() {
    state_.sMeterSwitch = !state_.sMeterSwitch;
    app_.Ini().WriteInt(QStringLiteral("Setup"), QStringLiteral("SMeter"),
                        state_.sMeterSwitch ? 1 : 0);
    UpdateStatusLines();
}

void Panel::ToggleClipboardHook() {
    const bool on = !controls_.Lit(ctl::kHookClipboard);
    controls_.SetLit(ctl::kHookClipboard, on);
    app_.Ini().WriteInt(QStringLiteral("CurrentSet"), QStringLiteral("Cluster"), on ? 1 : 0);
}

QString Panel::DonationPage() const {
    const bool italian =
        app_.Language().Path().endsWith(QLatin1String("Italiano.lng"), Qt::CaseInsensitive);
    return italian ? QStringLiteral("https://olvane.org/it/donazioni")
                   : QStringLiteral("https://olvane.org/donate");
}

}  // namespace olvane
