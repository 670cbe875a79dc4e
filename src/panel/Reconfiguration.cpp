// The configuration dialog run from a running panel: the panel lets go of the radio, the user
// changes the configuration, and the panel either restarts the program or reconnects.

#include "Panel.h"
#include "base/EventWait.h"
#include "base/Services.h"

namespace olvane {

namespace {
constexpr int kRestartNotice = 149;
const QString kSetup = QStringLiteral("Setup");
}  // namespace

void Panel::Reconfigure() {
    if (state_.closing) return;
    state_.pollingEnabled = false;
    emit HideToolWindows();
    WaitProcessingEvents(DelayMemory(), &state_.closing);
    if (state_.closing) return;
    timer_.stop();
    connection_.Trace().Close();

    const int modelBefore = app_.Ini().GetInt(kSetup, QStringLiteral("RTX"), -1);
    connection_.OpenRig(true);
    AfterConfiguration(modelBefore);
}

void Panel::AfterConfiguration(int modelBefore) {
    // Closing while the dialog was open: no restart, no reconnection.
    if (state_.closing) {
        Exit();
        return;
    }
    const bool modelChanged = app_.Ini().GetInt(kSetup, QStringLiteral("RTX"), -1) != modelBefore;

    if (modelChanged || state_.restartRequest == 1 || state_.restartRequest == 2) {
        app_.ShowText(kRestartNotice, mb::kIconInformation);
        // Request 2 ends the program, which then starts the hamlib-version starter.
        if (state_.restartRequest != 2 && !state_.closing) {
            state_.restartRequest = 1;
            app_.Restart();
        }
        Exit();
        return;
    }
    if (!Connect() || state_.closing) {
        Exit();
        return;
    }
    emit SchemeChanged();
    timer_.start();
    SetCaption();
    ProbeCapabilities();
    state_.panelNotReady = false;
    state_.pollingEnabled = true;
    Synchronize();
    emit Changed();
}

}  // namespace olvane
