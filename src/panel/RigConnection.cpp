/*
 * Opens, reopens and closes the hamlib link to the radio from the stored settings. OpenRig reads
 * the display flags and opens the trace. When asked to, or when no port or driver is set, it sends
 * the user to the configuration dialog. Otherwise it initialises the link for the model, passes it
 * the serial, PTT and CI-V settings, waits for PTT guards of an earlier run, opens it and returns
 * an outcome code. ResetRtx reopens after a failed command, and ConfigurePttPort swaps the PTT
 * line. Each close or reopen of an open link first calls beforeClose_.
 */
#include "RigConnection.h"

#include <QDir>
#include <QElapsedTimer>

#include "ControlIds.h"
#include "PanelControls.h"
#include "PanelState.h"
#include "PttGuard.h"
#include "base/EventWait.h"
#include "base/Services.h"
#include "rig/PortLock.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
constexpr int kConfigurationMissing = 104;
constexpr int kInitFailed = 195;
constexpr int kOpenFailed = 196;
// The PTT guards of an earlier run are polled every 100 ms for at most 65 s.
constexpr int kGuardWaitMs = 65000;
constexpr int kGuardCheckMs = 100;
const char* const kPortHeldBy =
    "The port %1 is in use by another program: %2.\nClose it, or choose another port.";
const char* const kPortHeldByAnother =
    "The port %1 is in use by another program.\nClose it, or choose another port.";
}  // namespace

RigConnection::RigConnection(Services& app, PanelState& state, PanelControls& controls)
    : app_(app), state_(state), controls_(controls) {
    RigLink::Quiet();
}

QString RigConnection::HamlibVersionOf(const QString& text) {
    // Takes the text from "Hamlib" up to, not including, the first space after the first dot that
    // follows it: "x Hamlib N.M y" gives "Hamlib N.M". A missing "Hamlib", dot or later space
    // gives an empty string.
    const qsizetype start = text.indexOf(QLatin1String("Hamlib"));
    if (start < 0) return {};
    const qsizetype dot = text.indexOf(QLatin1Char('.'), start);
    if (dot < 0) return {};
    const qsizetype space = text.indexOf(QLatin1Char(' '), dot + 1);
    if (space < 0) return {};
    return text.mid(start, space - start);
}

int RigConnection::ParityOf(const QString& letter) {
    static const QString letters = QStringLiteral("NOEMS");
    // The result is the letter's position in "NOEMS", case-sensitive: "E" gives 2. An unknown
    // letter, an empty string or more than one letter gives 0.
    return letter.size() == 1 ? std::max<qsizetype>(0, letters.indexOf(letter)) : 0;
}

void RigConnection::ReadSettings() {
    const CIni& ini = app_.Ini();
    auto i = [&](const char* key, int def) {
        return ini.GetInt(kSetup, QString::fromLatin1(key), def);
    };
    auto s = [&](const char* key, const QString& def = {}) {
        return ini.GetString(kSetup, QString::fromLatin1(key), def);
    };
    // Filled as a local copy and assigned whole at the end, so settings_ never holds a half-read
    // set.
    ConnectionSettings c;
    c.serial = SerialSettings::Read(ini);
    c.ptt = PttSettings::Read(ini);
    c.callsign = s("Nominativo", QStringLiteral("ZZ9VXN"));
    const QString offset = s("UTCOffset", QStringLiteral("AUTO"));
    // "AUTO" in any case is stored as 127; any other text goes through CIni::ParseInt.
    c.utcOffset = offset.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0
                      ? 127
                      : CIni::ParseInt(offset.toLatin1());
    c.delayMemory = i("DelayMemory", 500);
    // Values outside 1..10000 fall back to 500, the same as a missing key.
    if (c.delayMemory < 1 || c.delayMemory > 10000) c.delayMemory = 500;
    c.toolTips = i("ToolTips", 1) != 0;
    c.updateDays = i("GiorniUpd", 30);
    c.sMeter = i("SMeter", 0) != 0;
    c.autoReconnect = i("AutoReconnect", 1) != 0;
    ini.GetHexBytes(QStringLiteral("UltimoCheckUpd"), c.lastUpdateCheck.data());
    ini.GetHexBytes(QStringLiteral("UltimoIns"), c.lastInstall.data());
    // Read from the AudioRecorder section, not Setup, with a default of 2.
    c.audioEnabled = ini.GetInt(QStringLiteral("AudioRecorder"), QStringLiteral("Abilitato"), 2);
    c.civAddress = i("Indirizzo", 0);
    settings_ = c;
}

void RigConnection::WriteTraceHeader() {
    const SerialSettings& c = settings_.serial;
    const PttSettings& ptt = settings_.ptt;
    // An empty parity is written as N.
    const QChar parity = c.parity.isEmpty() ? QLatin1Char('N') : c.parity.at(0);
    trace_.WriteLine("Version : " + Services::ProgramVersion().toLatin1());
    trace_.WriteLine(QStringLiteral("COM Port : %1,%2,%3,%4,%5 RTS=%6 DTR=%7")
                         .arg(SerialPortLabel(c.port, c.portName))
                         .arg(c.baud.toInt())
                         .arg(c.dataBits)
                         .arg(parity)
                         .arg(c.stopBits)
                         .arg(c.rts)
                         .arg(c.dtr)
                         .toLocal8Bit());
    trace_.WriteLine(QStringLiteral("PTT Port : %1  PTTPin : %2")
                         .arg(SerialPortLabel(ptt.port, ptt.portName))
                         .arg(ptt.pin)
                         .toLocal8Bit());
    trace_.WriteLine(QStringLiteral("m_DelayMemory:%1ms").arg(settings_.delayMemory).toLatin1());
    trace_.WriteLine(QStringLiteral("FlowMode : %1 Retries : %2ms RetryInt : %3ms WDelay : %4ms "
                                    "PWDelay : %5ms")
                         .arg(c.flow)
                         .arg(c.retries)
                         .arg(c.retryInterval)
                         .arg(c.writeDelay)
                         .arg(c.postWriteDelay)
                         .toLatin1());
}

int RigConnection::OpenRig(bool forceConfiguration) {
    CIni& ini = app_.Ini();
    app_.SetHamlibVersion(HamlibVersionOf(RigLink::VersionText()));
    state_.colours = PanelColours::Read(ini);
    state_.showAudioRecorder = ini.GetInt(kSetup, QStringLiteral("AudioRec"), 1) != 0;
    state_.showPtt = ini.GetInt(kSetup, QStringLiteral("PTT"), 1) != 0;
    state_.showCustomKey = ini.GetInt(kSetup, QStringLiteral("CustomKey"), 1) != 0;

    // Trace file; a relative name is taken in the data folder.
    trace_.Close();
    const QString log = ini.GetString(kSetup, QStringLiteral("Log"));
    // The settings are read here only for the header, and only when the trace opens. They are read
    // again before the link is configured.
    if (!log.isEmpty() && trace_.Open(QDir(app_.ProgramFolder()).filePath(log))) {
        ReadSettings();
        WriteTraceHeader();
    }

    const int port = ini.GetInt(kSetup, QStringLiteral("Porta"), 0);
    const QString driver = ini.GetString(kSetup, QStringLiteral("Driver"));
    const int model =
        ModelList::ModelFromSetting(ini.GetInt(kSetup, QStringLiteral("RTX"), -1), ini);

    bool showDialog = forceConfiguration;
    // With neither a port nor a driver set, the user is asked. No returns kRefused; Yes requests a
    // restart and opens the dialog.
    if (!showDialog && port == 0 && driver.isEmpty()) {
        if (app_.ShowText(kConfigurationMissing, mb::kIconQuestion | mb::kYesNo) != IDYES)
            return kRefused;
        state_.restartRequest = 1;
        showDialog = true;
    }
    if (showDialog) {
        // Without a configuration dialog nothing could change: give up instead of asking again.
        if (!app_.Dialogs().Has<ConfigurationRequest>()) return kRefused;
        // The dialog may change restartRequest, so its value is copied back. The link is not
        // opened on this path.
        ConfigurationRequest request{forceConfiguration, state_.restartRequest};
        app_.Dialogs().Run(request, 0);
        state_.restartRequest = request.restartRequest;
        return kDialogShown;
    }

    // An existing link is closed and cleaned up before Init makes a new one for the model. The
    // activity flag flips once for the close.
    if (link_.Exists()) {
        emit RigClosing();
        CloseLink();
        state_.activity = !state_.activity;
        link_.Cleanup();
    }

    // On an Init failure, No gives kGaveUp. Yes requests a restart and returns kChangeSetup.
    if (!link_.Init(model)) {
        if (app_.ShowText(kInitFailed, mb::kIconError | mb::kYesNo) != IDYES) return kGaveUp;
        state_.restartRequest = 1;
        return kChangeSetup;
    }

    ReadSettings();
    const ConnectionSettings& c = settings_;
    app_.SetToolTipsEnabled(c.toolTips);
    state_.sMeterSwitch = c.sMeter;
    link_.SetReconnect(c.autoReconnect);
    controls_.SetLit(ctl::kSMeterSwitch, c.sMeter);

    const SerialSettings& link = c.serial;
    portType_ = link.portMode == 0 ? 1 : 9;
    // The port path is cut to 512 characters, the retries are held to 0..65535, and a negative
    // retry interval is raised to 0.
    serial_.path = SerialPortPath(link.port, link.portName).left(512);
    serial_.baud = link.baud.toInt();
    serial_.dataBits = link.dataBits;
    serial_.stopBits = link.stopBits;
    serial_.parity = ParityOf(link.parity);
    serial_.handshake = link.flow;
    serial_.rtsState = link.rts;
    serial_.dtrState = link.dtr;
    serial_.retry = std::clamp(link.retries, 0, 0xFFFF);
    serial_.timeoutMs = std::max(0, link.retryInterval);
    serial_.writeDelayMs = link.writeDelay;
    serial_.postWriteDelayMs = link.postWriteDelay;
    link_.SetSerial(serial_, PttOf(settings_.ptt));

    // Reads the PTT settings again and sets the PTT line. The link is not open yet, so nothing is
    // reopened.
    ConfigurePttPort(false);

    civText_.clear();
    // Address 0 means none: civText_ stays empty, and OpenedConf adds no civaddr.
    if (c.civAddress != 0) {
        civText_ = QByteArray::number(c.civAddress).left(4);
        link_.SetCivAddress(civText_);
    }

    WaitForEarlierGuards();
    const int result = link_.Open();
    // The activity flag flips after the open attempt, whatever its result.
    state_.activity = !state_.activity;
    if (result != RIG_OK) {
        link_.Close();
        link_.Cleanup();
        QString text = app_.LoadText(kOpenFailed);
        // The text's %s becomes the port holder's description when the port is held, and otherwise
        // hamlib's text for the error.
        text.replace(QLatin1String("%s"), result == RigLink::kPortHeld
                                              ? PortHeldText(link_.PortHolderFound())
                                              : RigLink::ErrorText(result));
        if (app_.ShowMessage(text + app_.LoadText(kInitFailed), mb::kIconError | mb::kYesNo) !=
            IDYES)
            return kGaveUp;
        // Yes requests a restart and returns kChangeSetup, the same as an Init failure.
        state_.restartRequest = 1;
        return kChangeSetup;
    }
    emit RigOpened();
    return kConnected;
}

QString RigConnection::PortHeldText(const PortHolder& holder) const {
    // Without a known program, only the port is named. Otherwise the program and its process id
    // are added as "name (pid)".
    if (holder.program.isEmpty())
        return Services::FormatPlaceholders(app_.Translate(QString::fromLatin1(kPortHeldByAnother)),
                                            serial_.path, {});
    return Services::FormatPlaceholders(
        app_.Translate(QString::fromLatin1(kPortHeldBy)), serial_.path,
        QStringLiteral("%1 (%2)").arg(holder.program).arg(holder.pid));
}

void RigConnection::WaitForEarlierGuards() {
    // The guard of an earlier run may still be unkeying this radio: it finishes first (it ends
    // as soon as the radio takes the unkeying, and within a minute in any case), so that two
    // programs never talk on the port at once.
    QList<qint64> guards =
        portlock::GuardsOn(serial_.path, QString::fromLatin1(PttGuard::kProgramName));
    if (guards.isEmpty()) return;
    trace_.Trace("waiting for the PTT guard of an earlier run");
    QElapsedTimer waited;
    waited.start();
    // The wait also ends when the panel is closing or a quit is requested. After each pause,
    // processes that have exited are dropped from the list.
    while (!guards.isEmpty() && waited.elapsed() < kGuardWaitMs && !state_.closing &&
           !app_.QuitRequested()) {
        WaitProcessingEvents(kGuardCheckMs, &state_.closing);
        guards.removeIf([](qint64 pid) { return !portlock::ProcessRunning(pid); });
    }
    // Traced as 0 when every guard has ended, and as -RIG_ETIMEOUT when some are still running.
    trace_.Trace("PTT guard of an earlier run", guards.isEmpty() ? 0 : -RIG_ETIMEOUT);
}

PttLine RigConnection::PttOf(const PttSettings& ptt) {
    // CAT keying takes precedence over a port. A pin of 0 keys RTS and any other pin keys DTR.
    // Port 0 without CAT gives no PTT.
    if (ptt.viaCat != 0) return {PttPort::Cat, {}};
    if (ptt.port != 0)
        return {ptt.pin != 0 ? PttPort::SerialDtr : PttPort::SerialRts,
                SerialPortPath(ptt.port, ptt.portName)};
    return {PttPort::None, {}};
}

void RigConnection::ConfigurePttPort(bool reopen) {
    // The PTT settings may have changed since the opening (the PTT dialog).
    settings_.ptt = PttSettings::Read(app_.Ini());
    // Only an open link is reopened. Otherwise the new line is just stored for the next open.
    if (reopen && link_.IsOpen()) {
        // A keyed transmitter is released first; a failed reopening leaves the rig wanted
        // open, so that the poll finds the port gone and the link looks for it.
        if (beforeClose_) beforeClose_();
        link_.SetPttPort(PttOf(settings_.ptt));
        link_.Reopen();
    } else {
        link_.SetPttPort(PttOf(settings_.ptt));
    }
    // Pending events are processed once before returning.
    WaitProcessingEvents(0);
}

int RigConnection::ResetRtx(int code) {
    trace_.Trace("ResetRtx", code);
    // Only Icom rigs (hamlib backend 3) are reopened after a failed command, and never a radio
    // that stopped answering: reopening it would only add another wait.
    if (link_.Model() / 1000 != 3) return code;
    // A lost radio, an off-line or closed link, or the closing and off-line codes return the code
    // with nothing reopened.
    if (RigLink::IsLost(code) || !link_.OnLine() || !link_.IsOpen() || code == RigLink::kClosing ||
        code == RigLink::kOffLine)
        return code;
    // commandRunning is raised around the reopen. The reopen's own result is returned instead of
    // code.
    state_.commandRunning = true;
    if (beforeClose_) beforeClose_();
    state_.activity = !state_.activity;
    // A radio that cannot be opened again is found gone by the poll's next read.
    const int result = link_.Reopen();
    state_.activity = !state_.activity;
    state_.commandRunning = false;
    return result;
}

QList<ConfValue> RigConnection::OpenedConf() const {
    const PttLine ptt = PttOf(settings_.ptt);
    // Combines the serial configuration and the PTT configuration, plus civaddr only when an
    // address is set and the model takes one.
    QList<ConfValue> conf = link_.SerialConfOf(serial_, ptt) + RigLink::PttConf(ptt);
    if (!civText_.isEmpty() && link_.Capabilities().hasCivAddress)
        conf.append({"civaddr", civText_});
    return conf;
}

void RigConnection::CloseLink() {
    // A keyed transmitter is released first, also when the radio was taken as lost: the
    // unkeying is tried on the radio whatever the link's state.
    if (beforeClose_ && link_.IsOpen()) beforeClose_();
    link_.Close();
}

void RigConnection::CloseRig() {
    // RigClosing is emitted before anything closes, and Cleanup runs only after the link is
    // closed.
    emit RigClosing();
    CloseLink();
    link_.Cleanup();
}

}  // namespace olvane
