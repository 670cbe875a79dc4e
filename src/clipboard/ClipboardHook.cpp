/*
 * Turns clipboard texts into panel actions. OnClipboardText acts only when the hook has started,
 * button 1041 is lit and the panel is not closing; it reads the text with the current rules and
 * queues a tune or PTT change in the panel's request queue.
 */
#include "ClipboardHook.h"

#include "base/Services.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane {

ClipboardHook::ClipboardHook(Panel& panel) : QObject(&panel), panel_(panel) {
    const CIni& ini = panel.App().Ini();
    const QString section = QStringLiteral("Cluster");
    // With the default 1000, a copied "14074.0" becomes 14074000 Hz.
    factor_ = ini.GetInt(section, QStringLiteral("Moltiplicatore"), 1000);
    // Only the low byte of the character code is compared with the text.
    decimal_ = static_cast<char>(ini.GetInt(section, QStringLiteral("Decimale"), '.') & 0xFF);
}

void ClipboardHook::Start() {
    // Start can be called again without effect: HookStarted is emitted only once.
    if (started_) return;
    started_ = true;
    emit HookStarted();
}

bool ClipboardHook::On() const {
    return panel_.Controls().Lit(ctl::kHookClipboard);
}

ClipboardRules ClipboardHook::Rules() const {
    const PttSettings& ptt = panel_.Ptt().Settings();
    const PanelState& state = panel_.State();
    return {factor_, decimal_, ptt.copyOn, ptt.copyOff, state.lowerLimit, state.upperLimit};
}

void ClipboardHook::OnClipboardText(const QString& text) {
    if (!started_ || !On() || panel_.Closing()) return;
    const ClipboardAction action = ReadClipboardText(text, Rules());
    if (action.kind == ClipboardAction::kNothing) return;
    panel_.Requests().Submit([this, action] {
        // The panel may begin closing between submission and the request's turn, so this is
        // checked again.
        if (panel_.Closing()) return;
        if (action.kind == ClipboardAction::kTune)
            panel_.SetFrequencyAutoMode(action.hertz);
        else
            panel_.Ptt().SetPtt(action.kind == ClipboardAction::kKey);
    });
}

}  // namespace olvane
