// Off line and back: the panel follows the link's state (RigLink), and every way back on line
// (Synchronize, Power ON, the radio found again by the link's look) ends in ComeBack, which
// reads the whole panel from the radio as Synchronize does. Power OFF.

#include <cstdlib>

#include "ControlIds.h"
#include "Panel.h"
#include "base/EventWait.h"
#include "base/Services.h"
#include "rig/NoPortWarning.h"

namespace olvane {

namespace {
constexpr int kErrorText = 196;  // "Error : %s\n\n"
const char* const kPowerOffQuestion = "Are sure you want turn power off the RTX?";
const char* const kPowering = "Powering in progress ...";
const char* const kNotSupported = "Command not supported by this RTX";
// A radio switched on is waited for this long (a large radio takes several seconds to start).
constexpr int kPowerOnWaitSeconds = 15;
constexpr int kPowerOnProgressSteps = 8;

const char* stateLabel(LinkState state) {
    switch (state) {
        case LinkState::OnLine:
            return "on line";
        case LinkState::Silent:
            return "off line: the RTX does not answer";
        case LinkState::PortGone:
            return "off line: the port has gone";
        case LinkState::OffLineByChoice:
            return "off line: working without the RTX";
        case LinkState::PoweredOff:
            return "off line: the RTX is switched off";
    }
    return "";
}
}  // namespace

void Panel::FollowLinkState(LinkState state, int code) {
    const bool wasOffLine = state_.offLine;
    state_.offLine = state != LinkState::OnLine;
    state_.poweredOff = state == LinkState::PoweredOff;
    connection_.Trace().Trace(QByteArray("RTX ") + stateLabel(state),
                              state == LinkState::OnLine ? TraceFile::kNoCode : code);
    if (state_.offLine && !wasOffLine) {
        // Nothing was read since: an S-meter or squelch shown now would be a guess.
        state_.squelchClosed = false;
    }
    emit Changed();
}

void Panel::RadioFound() {
    // The way back waits for whatever the window thread is doing with the radio.
    if (requests_.Idle()) {
        ComeBackIfStillOff();
        return;
    }
    if (comeBackQueued_) return;
    comeBackQueued_ = true;
    requests_.Submit([this] {
        comeBackQueued_ = false;
        ComeBackIfStillOff();
    });
}

void Panel::ComeBackIfStillOff() {
    if (state_.closing || connection_.Link().OnLine() || !connection_.IsOpen()) return;
    state_.commandRunning = true;  // the poll keeps out of the test read
    const int result = commands_.TestVelocita();
    state_.commandRunning = false;
    if (result == RIG_OK && !state_.closing) ComeBack();
}

void Panel::ComeBack() {
    connection_.Link().BackOnLine();
    // A radio back on line may be another one, or the same after a restart: every read is
    // tried again.
    for (int control : unansweredControls_) EnableControl(control);
    unansweredControls_.clear();
    pttNoAnswers_ = 0;
    Refresh();
    SavePanelData();
    emit Changed();
}

void Panel::Synchronize() {
    if (state_.closing) return;
    // A radio switched off from here is switched on first, which brings the panel back.
    if (state_.poweredOff) {
        controls_.SetLit(ctl::kSynchronize, false);
        PowerOn();
        return;
    }
    if (!connection_.IsOpen()) {
        const int modelBefore =
            app_.Ini().GetInt(QStringLiteral("Setup"), QStringLiteral("RTX"), -1);
        const int opened = connection_.OpenRig(false);
        emit SchemeChanged();
        if (state_.closing) return;
        controls_.SetLit(ctl::kSynchronize, false);
        if (opened == RigConnection::kChangeSetup) {
            Reconfigure();  // the user asked to change the configuration
            return;
        }
        if (opened == RigConnection::kDialogShown) {
            AfterConfiguration(modelBefore);
            return;
        }
        if (opened != RigConnection::kConnected) {
            emit Changed();
            return;
        }
    }
    // The test read reaches the radio whatever the link's state, opening a port that went away.
    state_.commandRunning = true;
    const int result = commands_.TestVelocita();
    state_.commandRunning = false;
    if (state_.closing) return;
    if (result != RIG_OK && (RigLink::IsLost(result) || result == RigLink::kOffLine ||
                             result == RigLink::kPortHeld || !connection_.IsOpen())) {
        NoPortWarning warning(app_, result, false);
        const int choice = app_.Dialogs().Run(warning, NoPortWarning::kWorkOffLine);
        if (state_.closing) return;
        if (choice == NoPortWarning::kExit) {
            Exit();
            return;
        }
        // For now: the link goes on looking for the radio (unless that is switched off).
        if (connection_.Link().OnLine()) connection_.Link().GoneAtPoll(result);
        connection_.Link().ChooseOffLine();
        SavePanelData();
        controls_.SetLit(ctl::kSynchronize, false);
        return;
    }
    ComeBack();
    controls_.SetLit(ctl::kSynchronize, false);
}

void Panel::ReportPowerError(int e) {
    if (e == RIG_ENAVAIL)
        app_.ShowMessage(QString::fromLatin1(kNotSupported), mb::kIconError);
    else
        app_.ShowMessage(app_.LoadText(kErrorText).replace(QLatin1String("%s"), QString::number(e)),
                         mb::kIconError);
}

void Panel::PowerOn() {
    if (state_.closing) return;
    // A rig that could not be opened is opened first; a port that went away opens again with
    // the power-on call itself.
    if (!connection_.IsOpen() && connection_.OpenRig(false) != RigConnection::kConnected) {
        emit Changed();
        return;
    }
    const int e = std::abs(commands_.SetPower(true));
    if (e != 0) {
        ReportPowerError(e);
        return;
    }
    progress_.OpenProgress(Services::ProgramTitle());
    progress_.SetProgressRange(1, kPowerOnProgressSteps,
                               app_.Translate(QString::fromLatin1(kPowering)));
    // Until the radio has started and answers a frequency read.
    int answer = -RIG_ETIMEOUT;
    for (int second = 1; second <= kPowerOnWaitSeconds && !state_.closing; ++second) {
        progress_.SetProgressPosition(std::min(second, kPowerOnProgressSteps - 1));
        WaitProcessingEvents(1000, &state_.closing);
        if (state_.closing) break;
        state_.commandRunning = true;
        answer = commands_.TestVelocita();
        state_.commandRunning = false;
        if (answer == RIG_OK) break;
    }
    progress_.CloseProgress();
    // Closing during the wait: the shutdown runs.
    if (state_.closing) return;
    if (answer != RIG_OK) {
        ReportPowerError(std::abs(answer));
        return;
    }
    emit PanelEvent(103, 1);
    ComeBack();
}

void Panel::PowerOff() {
    if (app_.ShowMessage(QString::fromLatin1(kPowerOffQuestion), mb::kIconQuestion | mb::kYesNo) !=
        IDYES)
        return;
    const int e = std::abs(commands_.SetPower(false));
    if (e == 0) {
        connection_.Link().SwitchedOff();
        WaitProcessingEvents(1000, &state_.closing);
        emit PanelEvent(103, 0);
        emit Changed();
        return;
    }
    ReportPowerError(e);
}

}  // namespace olvane
