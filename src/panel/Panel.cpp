#include "Panel.h"

#include <QDateTime>

#include "Clocks.h"
#include "ControlIds.h"
#include "TuningLimits.h"
#include "base/Companion.h"
#include "base/EventWait.h"
#include "base/Services.h"
#include "base/SettingsBatch.h"
#include "rig/RawCommand.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kCurrentSet = QStringLiteral("CurrentSet");
constexpr int kConfigurationNotValid = 102;
constexpr int kStationText = 106;
constexpr int kRestartNotice = 149;
constexpr int kFirstTabTitle = 2000;
constexpr int kFirstAgcName = 2014;
constexpr int kFirstFilterText = 1393;
constexpr int kTotalRun = 1390;
constexpr int kAboutEntry = 101;
}  // namespace

Panel::Panel(Services& app)
    : app_(app),
      connection_(app, state_, controls_),
      commands_(app, connection_.Link(), connection_.Trace(), state_, controls_),
      ptt_(app, connection_.Link(), connection_.Trace(), &state_.closing) {
    commands_.SetResetHandler([this](int code) { return connection_.ResetRtx(code); });
    RigLink& link = connection_.Link();
    link.SetClosingFlag(&state_.closing);
    connect(&link, &RigLink::StateChanged, this, &Panel::FollowLinkState);
    connect(&link, &RigLink::RadioFound, this, &Panel::RadioFound);
    // The PTT follows every opening of the rig, and a keyed transmitter is released before the
    // rig closes for any reason.
    // A real radio that can be keyed gets a guard; hamlib's Dummy has nothing to unkey.
    auto armGuard = [this] {
        if (connection_.Model() > 1)
            ptt_.ArmGuard(connection_.Model(), connection_.OpenedConf());
        else
            ptt_.DisarmGuard();
    };
    connect(&connection_, &RigConnection::RigOpened, this, [this, armGuard] {
        ptt_.ReadSettings();
        armGuard();
    });
    connection_.SetBeforeClose([this] { ptt_.DropForShutdown(); });
    ptt_.SetPortSetup([this, armGuard] {
        connection_.ConfigurePttPort(true);
        armGuard();
    });
    connect(&link, &RigLink::Waiting, this, [this](bool waiting) {
        state_.waitingForRadio = waiting;
        emit WaitingForRadio(waiting);
    });
    connect(&commands_, &RigCommands::PanelEvent, this, &Panel::PanelEvent);
    connect(&commands_, &RigCommands::SplitRead, this, &Panel::SplitAnnounced);
    timer_.setInterval(kTimerPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &Panel::OnTimer);
    for (int i = 0; i < 7; ++i) state_.agcNames << app_.LoadText(kFirstAgcName + i);
    for (int i = 0; i < 3; ++i) state_.filterTexts << app_.LoadText(kFirstFilterText + i);
    // Everything that follows the displayed frequency follows the radio's own changes too.
    connect(&commands_, &RigCommands::DisplayedFrequencyRead, this, &Panel::TrackBand);
    connect(&commands_, &RigCommands::StatusLinesStale, this, &Panel::UpdateStatusLines);

    bands_.Load(app_.Ini());
    state_.bandTracking = true;
    autoMode_ = app_.Ini().GetInt(QStringLiteral("Cluster"), QStringLiteral("AutoMode"), 1);
    minutesOfUse_ = app_.Ini().GetInt(kCurrentSet, QStringLiteral("Vita"), 0);
}

Panel::~Panel() = default;

QStringList Panel::TabTitles() const {
    QStringList titles;
    for (int i = 0; i < kTabCount; ++i) titles << app_.LoadText(kFirstTabTitle + i);
    return titles;
}

void Panel::SetCurrentTab(int index) {
    if (index >= 0 && index < kTabCount) currentTab_ = index;
}

bool Panel::Connect() {
    bool force = false;
    for (;;) {
        switch (connection_.OpenRig(force)) {
            case RigConnection::kConnected:
                return true;
            case RigConnection::kDialogShown:
                force = false;
                break;
            case RigConnection::kChangeSetup:
                force = true;
                break;
            case RigConnection::kRefused:
                app_.ShowText(kConfigurationNotValid, mb::kIconError);
                return false;
            default:
                return false;
        }
        if (app_.QuitRequested()) return false;
    }
}

bool Panel::OnInitDialog() {
    CIni& ini = app_.Ini();
    emit Connecting();

    if (!Connect()) return false;
    SetCaption();  // the window may show from here on
    emit SchemeChanged();

    if (state_.restartRequest == 1 || state_.restartRequest == 2) {
        app_.ShowText(kRestartNotice, mb::kIconInformation);
        if (state_.restartRequest == 1)
            app_.Restart();
        else
            StartHamlibVersionStarter(app_.ProgramFolder(), app_.ConfigFolder());
        return false;
    }

    emit Connected();
    const int child = ini.GetInt(kCurrentSet, QStringLiteral("Child"), 8);
    currentTab_ = child >= 0 && child < kTabCount ? child : 8;

    SetCaption();
    ini.WriteString(kSetup, QStringLiteral("Version"), Services::ProgramVersion());

    stationText_ =
        app_.FormatText(kStationText, connection_.Settings().callsign,
                        ini.GetString(kSetup, QStringLiteral("Nome"), QStringLiteral(" ")));

    controls_.SetLit(ctl::kHookClipboard,
                     ini.GetInt(kCurrentSet, QStringLiteral("Cluster"), 0) != 0);
    timer_.start();
    OnTimer();  // the clocks show at once

    const QDateTime now = QDateTime::currentDateTime();
    startTime_ = ((now.date().day() * 24LL + now.time().hour()) * 60 + now.time().minute()) * 60 +
                 now.time().second();

    ReadInitialState();
    // Other programs reach the panel from now on.
    emit Started();
    state_.pollingEnabled = true;
    running_ = true;
    return true;
}

void Panel::ReadInitialState() {
    // The tool windows that start with the first connection join here.
    ProbeCapabilities();
    state_.panelNotReady = false;
    // A radio that does not answer its first read is off line at once, rather than after a
    // whole refresh of reads that each time out.
    const int first = commands_.LeggiFrequenza();
    if (RigLink::IsLost(first) || first == RigLink::kOffLine) {
        connection_.Link().GoneAtPoll(first);
        return;
    }
    Refresh();
    emit Changed();
}

QString Panel::InfoTitle() const {
    return Services::ProgramTitle() + QLatin1Char(' ') + Services::ProgramVersion();
}

QString Panel::InfoRunTime() const {
    return app_.LoadText(kTotalRun) + Clocks::TimeSpan(minutesOfUse_);
}

void Panel::SetCaption() {
    caption_ = Services::ProgramTitle() + QStringLiteral(" - ") + Services::ProgramVersion() +
               QStringLiteral(" - ") + app_.HamlibVersion();
    if (connection_.Link().Exists())
        caption_ += QStringLiteral("  -  RTX: ") + connection_.Link().ModelName();
}

std::optional<QPoint> Panel::SavedWindowPlace(const QRect& desktop) const {
    const int top = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainTop"), 0);
    const int bottom = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainBottom"), 0);
    const int left = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainLeft"), 0);
    if (top == 0 && bottom == 0) return std::nullopt;
    // bottom is exclusive, as a Windows rectangle's is
    if (top < desktop.top() || bottom > desktop.top() + desktop.height()) return std::nullopt;
    return QPoint(left, top);
}

void Panel::SetWindowState(bool visible, bool minimized, bool maximized, const QRect& rect) {
    window_.Set(visible, minimized, maximized, rect);
}

void Panel::SaveWindowRect() {
    window_.Save(app_, kCurrentSet, QStringLiteral("Main"));
}

void Panel::SavePanelData() {
    emit BusyChanged(true);
    CIni& ini = app_.Ini();
    ini.WriteInt(kSetup, QStringLiteral("DelayMemory"), DelayMemory());
    bands_.Save(ini);
    ini.WriteInt(kCurrentSet, QStringLiteral("Child"), currentTab_);
    emit SavingData();
    emit BusyChanged(false);
}

QString Panel::AboutEntry() const {
    return app_.LoadText(kAboutEntry);
}

void Panel::About() {
    // The sentence is translated on its own: the whole text, with the version, is no key.
    app_.ShowMessage(InfoTitle() + QStringLiteral("\n") + app_.HamlibVersion() +
                         QStringLiteral("\n\n") +
                         app_.Translate(QStringLiteral("A transceiver control panel for Linux.")),
                     mb::kIconInformation);
}

int Panel::SendRaw(const QString& hexBytes) {
    const auto bytes = RawCommand::FromHex(hexBytes);
    if (!bytes || !connection_.IsOpen()) return 0;
    connection_.Trace().Trace("write_block");
    const int result = connection_.Link().SendRaw(*bytes);
    connection_.Trace().Trace("write_block", result);
    return result == RIG_OK ? 1 : 0;
}

void Panel::BeginClosing() {
    // The transmitter is released before anything else, and no keying is taken from now on.
    ptt_.Close();
    state_.closing = true;
    state_.pollingEnabled = false;
    // Requests still waiting for their turn get their answer now; none will run.
    requests_.CancelAll();
    emit ClosingStarted();
}

void Panel::Exit() {
    if (!exitEnabled_ || shuttingDown_) return;
    // The shutdown's settings reach each settings file in one write.
    const SettingsBatch settings(app_.Ini().GetPathName());
    const SettingsBatch profile(app_.RegistryFile());
    if (!state_.closing) BeginClosing();
    // Inside a wait (a radio call, a question, a dialog) the interrupted operation unwinds first:
    // its waits end at once now that the panel is closing. The shutdown runs once the window
    // thread is back at its top level, after the radio call in flight has returned.
    if (NestedWaitDepth() > 0) {
        if (!exitScheduled_) {
            exitScheduled_ = true;
            QTimer::singleShot(20, this, [this] {
                exitScheduled_ = false;
                Exit();
            });
        }
        return;
    }
    shuttingDown_ = true;
    emit ShutdownStarted();
    emit BusyChanged(true);
    WaitProcessingEvents(500);

    SavePanelData();

    exitEnabled_ = false;
    timer_.stop();

    connection_.Trace().Close();
    SaveWindowRect();
    emit ShutdownEnding();
    connection_.CloseRig();
    if (state_.restartRequest == 2)
        StartHamlibVersionStarter(app_.ProgramFolder(), app_.ConfigFolder());
    emit BusyChanged(false);
    running_ = false;
    emit EndModal();
}

}  // namespace olvane
