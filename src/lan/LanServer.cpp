/*
 * Serves the LAN protocol over TcpTransport on the panel's behalf. Received parses each request
 * into a command and its parameters and queues it per client. Pump answers queries at once from
 * the panel's state and hands each other command, one at a time, to the panel's request queue;
 * that queue's callbacks run the command through Run and then CommandEnded, which pumps again.
 * Changes the panel announces are sent to the clients that enabled notifications. Start and Stop
 * follow the Setup settings, and the log, indicator and debug flag are exposed through signals.
 */
#include "LanServer.h"

#include <QPointer>

#include "base/Services.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

using lan::Command;
using lan::Tag;
using lan::TagValue;

namespace {

const QString kSetup = QStringLiteral("Setup");

// Parameter names compare without regard to case, whereas Received looks up the command and
// parameters tags case-sensitively.
std::optional<QByteArray> parameter(const QList<Tag>& parameters, const char* name) {
    return TagValue(parameters, QByteArrayView(name), Qt::CaseInsensitive);
}

QByteArray onOff(bool on) {
    return on ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF");
}

}  // namespace

// Parented to the panel. The transport's signals keep the client table and the indicator up to
// date, and the panel's signals feed Notify.
LanServer::LanServer(Panel& panel)
    : QObject(&panel), panel_(panel), app_(panel.App()), split_(panel) {
    using lan::TcpTransport;
    connect(&transport_, &TcpTransport::ServerStarted, this, [this] {
        AddLog(QStringLiteral("Server started."));
        SetIndicator(kIndicatorRunning);
    });
    connect(&transport_, &TcpTransport::ServerStopped, this, [this] {
        AddLog(QStringLiteral("Server stopped."));
        SetIndicator(kIndicatorNone);
    });
    connect(&transport_, &TcpTransport::ClientConnected, this,
            [this](int client, const QString& peer) {
                Client added;
                added.peer = peer;
                // Each new connection gets a fresh entry that holds its peer address.
                clients_.insert(client, added);
                AddLog(QStringLiteral("Connected client.%1 (%2)").arg(client).arg(peer));
                SetIndicator(kIndicatorClient);
            });
    connect(&transport_, &TcpTransport::ClientDisconnected, this, [this](int client) {
        clients_.remove(client);
        // What it left waiting goes with it; a command already running completes.
        panel_.Requests().Drop(QueueOwner(client));
        AddLog(QStringLiteral("Disconnected client.%1").arg(client));
    });
    connect(&transport_, &TcpTransport::ServerError, this, [this](int code) {
        AddLog(QStringLiteral("Server error: %1").arg(code));
        SetIndicator(kIndicatorRunning);
    });
    connect(&transport_, &TcpTransport::DataReceived, this, &LanServer::Received);

    // The panel's changes, for the clients that enabled them.
    RigCommands& commands = panel_.Commands();
    connect(&commands, &RigCommands::FrequencyAnnounced, this,
            [this](int hz) { Notify(lan::TagText("CmdFreq", lan::FrequencyText(hz))); });
    connect(&commands, &RigCommands::ModeAnnounced, this, [this](const QString& mode) {
        Notify(lan::TagText("CmdMode", lan::ProtocolModeName(mode)));
    });
    connect(&panel_, &Panel::OtherVfoAnnounced, this,
            [this](int hz) { Notify(lan::TagText("CmdTXFreq", lan::FrequencyText(hz))); });
    connect(&panel_, &Panel::SplitAnnounced, this,
            [this](bool on) { Notify(lan::TagText("CmdSplit", onOff(on))); });
    connect(&panel_.Ptt(), &PttControl::PttChanged, this,
            [this](bool keyed) { Notify(lan::TagText("CmdTX", onOff(keyed))); });

    // Every later opening of the rig (Synchronize after going off line, a reconnection).
    connect(&panel_.Connection(), &RigConnection::RigOpened, this, [this] {
        // Restarts only while the panel runs, and Start itself returns early when the server is
        // already up.
        if (panel_.Running()) Start();
    });
}

LanServer::~LanServer() {
    Stop();
}

void LanServer::Start() {
    // With LanProtocolEnable at 0 no server is started and the debug flag goes off; a server
    // already running is left running, as only Stop ends it.
    const CIni& ini = app_.Ini();
    if (ini.GetInt(kSetup, QStringLiteral("LanProtocolEnable"), 0) == 0) {
        SetDebug(false);
        if (!running_) SetIndicator(kIndicatorNone);
        return;
    }
    const int stored = ini.GetInt(kSetup, QStringLiteral("LanProtocolPort"), kDefaultPort);
    // A stored port above kDebugPortOffset means debug mode, in which requests and answers are
    // logged; the real port is the stored value minus the offset.
    SetDebug(stored > kDebugPortOffset);
    // The debug flag is refreshed even while running, but a running server's address and port are
    // not read again.
    if (running_) return;
    port_ = debug_ ? stored - kDebugPortOffset : stored;
    QString address = ini.GetString(kSetup, QStringLiteral("LanProtocolAddress")).trimmed();
    if (address.isEmpty()) address = QString::fromLatin1(kDefaultAddress);

    if (!transport_.StartTCPServer(address, port_)) {
        AddLog(QStringLiteral("Error starting the server."));
        SetIndicator(kIndicatorNone);
        app_.ShowText(kStartFailed, mb::kIconError);
        return;
    }
    running_ = true;
    AddLog(QStringLiteral("Server started on port %1").arg(port_));
    SetIndicator(kIndicatorRunning);
}

void LanServer::Stop() {
    // stopping_ keeps a second Stop from starting while one is in progress.
    if (!running_ || stopping_) return;
    stopping_ = true;
    running_ = false;
    if (transport_.StopTCPServer()) {
        AddLog(QStringLiteral("Server stopped."));
        SetIndicator(kIndicatorNone);
    } else {
        AddLog(QStringLiteral("Server shutdown failure."));
    }
    // Each client's queued commands are dropped from the panel's queue by owner name before the
    // table is cleared.
    for (const int client : clients_.keys()) panel_.Requests().Drop(QueueOwner(client));
    clients_.clear();
    stopping_ = false;
}

// --- Requests --------------------------------------------------------------------------------

void LanServer::Received(int client, const QByteArray& request) {
    // Flips between the request and client indicators on every request, so each request shows as a
    // change.
    SetIndicator(indicator_ == kIndicatorRequest ? kIndicatorClient : kIndicatorRequest);
    if (debug_)
        AddLog(QString::number(client) + QStringLiteral(": ") + QString::fromLatin1(request));
    // Data from a client not in the table, such as one already disconnected, is ignored.
    if (!clients_.contains(client)) return;

    // The message's own tags are read first. The parameters tag's value is itself tagged text and
    // is parsed again into its own list. A message without a known command is dropped without an
    // answer.
    const QList<Tag> tags = lan::ParseTags(request);
    const auto name = TagValue(tags, "command", Qt::CaseSensitive);
    if (!name) return;
    const auto command = lan::CommandOfName(*name);
    if (!command) return;
    const QList<Tag> parameters =
        lan::ParseTags(TagValue(tags, "parameters", Qt::CaseSensitive).value_or(QByteArray()));

    Client& c = clients_[client];
    // The limit counts requests still waiting, including a command already handed to the panel's
    // queue, which stays at the front until its callback pops it.
    if (static_cast<int>(c.waiting.size()) >= kMaxWaitingRequests) {
        // It sends faster than the radio answers and would hold ever more memory.
        AddLog(QStringLiteral("Too many requests: client.%1 closed").arg(client));
        transport_.CloseClient(client);
        return;
    }
    c.waiting.push_back({*command, parameters});
    // Handled from the event loop, not inside the transport's reading: everything the client
    // has sent so far is counted against the limit first, and no command runs inside the
    // socket's own signals.
    if (c.pumpScheduled) return;
    c.pumpScheduled = true;
    // The lambda looks the client up again, since it may have disconnected before the event loop
    // gets to it.
    QMetaObject::invokeMethod(
        this,
        [this, client] {
            const auto it = clients_.find(client);
            if (it == clients_.end()) return;
            it->pumpScheduled = false;
            Pump(client);
        },
        Qt::QueuedConnection);
}

void LanServer::Pump(int client) {
    // A query is answered at once unless the same client's command waits or runs before it:
    // its answers keep the order of its requests and come from the finished command's state.
    auto it = clients_.find(client);
    // A Pump reached again through CommandEnded while this loop is still running returns at once
    // and leaves the work to this loop.
    if (it == clients_.end() || it->pumping) return;
    it->pumping = true;
    for (;;) {
        // Looked up again on every turn, since running a request can change the client table.
        it = clients_.find(client);
        if (it == clients_.end()) return;
        if (it->commandInQueue || it->waiting.empty()) break;
        const Request request = it->waiting.front();
        if (lan::IsQuery(request.command)) {
            it->waiting.pop_front();
            Run(client, request.command, request.parameters);
            continue;
        }
        // Set before Submit, so until CommandEnded clears it every later request, queries
        // included, waits behind this command.
        it->commandInQueue = true;
        const QPointer<LanServer> self(this);
        // A command that cannot run (its client left, the program closes, someone is being
        // asked something) is dropped without an answer, as the protocol has none for it.
        panel_.Requests().Submit(
            [self, client, request] {
                if (!self || !self->clients_.contains(client)) return;  // it has gone
                // The command is still at the front of waiting and is popped only now that it
                // runs.
                self->clients_[client].waiting.pop_front();
                self->Run(client, request.command, request.parameters);
                self->CommandEnded(client);
            },
            [self, client] {
                if (!self) return;
                // The drop callback pops the same entry without sending an answer.
                if (self->clients_.contains(client)) self->clients_[client].waiting.pop_front();
                self->CommandEnded(client);
            },
            QueueOwner(client));
    }
    // Reached only through break, with it pointing at this client's entry.
    it->pumping = false;
}

void LanServer::CommandEnded(int client) {
    const auto it = clients_.find(client);
    if (it == clients_.end()) return;
    it->commandInQueue = false;
    Pump(client);
}

// The owner name under which this client's commands are queued and later dropped: client 3 gives
// "lan 3".
QString LanServer::QueueOwner(int client) {
    return QStringLiteral("lan ") + QString::number(client);
}

void LanServer::Run(int client, Command command, const QList<Tag>& parameters) {
    // The positional argument is the parameter named "1", empty when absent.
    const QByteArray argument = parameter(parameters, "1").value_or(QByteArray());
    switch (command) {
        case Command::kSetFreqMode:
        case Command::kSetFreq:
            ApplyParameters(client, parameters);
            break;
        case Command::kQsxSplit:
            // Transmit on the given frequency: the transmit VFO takes it, split goes on, the
            // receive frequency stays.
            ApplyOnTransmitVfo(parameters);
            // tuning is false because xcvrfreq and xcvrmode already went to the transmit VFO and
            // must not retune the receive side as well; only the split flags apply.
            ApplyParameters(client, parameters, false);
            split_.SetSplit(true);
            break;
        case Command::kSetTxFreq:
            // Ignored unless Split is lit, since without split there is no separate transmit
            // frequency.
            if (!panel_.Controls().Lit(ctl::kSplit)) break;
            ApplyOnTransmitVfo(parameters);
            ApplyParameters(client, parameters, false);
            break;
        case Command::kSetMode:
            ApplyParameters(client, parameters);
            // A mode the panel failed to set is answered with the mode as it stands.
            if (!SetModeByProtocolName(argument)) Answer(client, Query(Command::kSendMode));
            break;
        case Command::kSplit:
            ApplyParameters(client, parameters);
            SetSplit(lan::IsOn(argument));
            break;
        case Command::kSelectVfo:
            ApplyParameters(client, parameters);
            // Any argument other than "0", "1" or "2" selects nothing.
            if (const auto vfo = lan::VfoOfArgument(argument)) panel_.SelectVfo(*vfo);
            break;
        case Command::kTx:
        case Command::kRx:
            // The protocol has no answer for these; a keying or unkeying the radio did not take
            // is answered with the transmitter's state as it stands, so the client learns it.
            if (panel_.Ptt().SetPtt(command == Command::kTx) != 0)
                Answer(client, Query(Command::kSendTx));
            break;
        case Command::kSyncIcom:
            panel_.Synchronize();
            break;
        case Command::kEnableCmd:
            ApplyParameters(client, parameters);
            // Checked first because operator[] would insert an entry for a client that has gone.
            if (clients_.contains(client)) clients_[client].notify = lan::IsOn(argument);
            break;
        default:
            // The queries, also when Pump runs them straight away.
            Answer(client, Query(command));
            break;
    }
}

QByteArray LanServer::Query(Command command) const {
    const PanelState& state = panel_.State();
    const PanelControls& controls = panel_.Controls();
    switch (command) {
        case Command::kGetFreq:
        case Command::kSendFreq:
            return lan::TagText("CmdFreq", lan::FrequencyText(state.displayFrequency));
        case Command::kGetTxFreq:
        case Command::kSendTxFreq:
            // Without split the transmit frequency is the displayed one.
            return lan::TagText("CmdTXFreq", lan::FrequencyText(controls.Lit(ctl::kSplit)
                                                                    ? state.otherVfo.frequency
                                                                    : state.displayFrequency));
        case Command::kSendMode:
            return lan::TagText("CmdMode", lan::ProtocolModeName(controls.Caption(ctl::kMode)));
        case Command::kSendSplit:
            return lan::TagText("CmdSplit", onOff(controls.Lit(ctl::kSplit)));
        case Command::kSendTx:
            return lan::TagText("CmdTX", onOff(panel_.Ptt().Transmitting()));
        default:
            // Empty text, which Answer does not send.
            return {};
    }
}

void LanServer::ApplyParameters(int client, const QList<Tag>& parameters, bool tuning) {
    if (tuning) {
        // Only a failed write gets an answer, carrying the frequency as it stands.
        if (const auto value = parameter(parameters, "xcvrfreq"); value && !SetFrequency(*value))
            Answer(client, Query(Command::kSendFreq));
        if (const auto value = parameter(parameters, "xcvrmode");
            value && !SetModeByProtocolName(*value))
            Answer(client, Query(Command::kSendMode));
    }
    // preservesplitanddual=N turns split off and SuppressDual=N turns it on. An absent parameter
    // compares unequal and does nothing, and only an upper-case "N" counts.
    if (parameter(parameters, "preservesplitanddual") == QByteArray("N")) SetSplit(false);
    if (parameter(parameters, "SuppressDual") == QByteArray("N")) SetSplit(true);
}

void LanServer::ApplyOnTransmitVfo(const QList<Tag>& parameters) {
    // Through hamlib's split calls: the receive VFO stays selected and nothing synchronises.
    const PanelState& state = panel_.State();
    if (const auto value = parameter(parameters, "xcvrfreq")) {
        // An out-of-range or non-numeric value is skipped with no answer.
        if (const auto hz = lan::ParseFrequency(*value, state.lowerLimit, state.upperLimit))
            split_.SetFrequency(*hz);
    }
    if (const auto value = parameter(parameters, "xcvrmode")) {
        const QStringList modes = lan::ModeNamesOf(*value);
        // Only the row's first mode is tried, and only when the panel's menu offers it.
        if (!modes.isEmpty() && state.menuModes.contains(modes.first(), Qt::CaseInsensitive))
            split_.SetMode(ModeTable::IndexOfName(modes.first()), 0);
    }
}

bool LanServer::SetFrequency(const QByteArray& value) {
    const PanelState& state = panel_.State();
    // A value that is not a frequency the panel may tune is not written at all.
    if (const auto hz = lan::ParseFrequency(value, state.lowerLimit, state.upperLimit))
        return panel_.ApplyDisplayedFrequency(*hz) == RIG_OK;
    // true means nothing failed, so a value that is not written earns no answer.
    return true;
}

bool LanServer::SetModeByProtocolName(const QByteArray& name) {
    const QStringList modes = lan::ModeNamesOf(name);
    // An unknown protocol name, or one whose first mode the menu lacks, counts as success and
    // changes nothing.
    if (modes.isEmpty()) return true;
    for (const QString& mode : panel_.State().menuModes)
        if (mode.compare(modes.first(), Qt::CaseInsensitive) == 0)
            return panel_.ChooseModeName(mode) == RIG_OK;
    return true;
}

void LanServer::SetSplit(bool on) {
    PanelControls& controls = panel_.Controls();
    const bool before = controls.Lit(ctl::kSplit);
    // The Split button's command turns it the way asked, also when it seems to be so already.
    controls.SetLit(ctl::kSplit, !on);
    panel_.ToggleSplit();
    if (controls.Lit(ctl::kSplit) != on) controls.SetLit(ctl::kSplit, before);
}

// --- Sending ---------------------------------------------------------------------------------

void LanServer::Answer(int client, const QByteArray& text) {
    // Empty text is never sent; a failed send is only logged, and only in debug mode.
    if (text.isEmpty()) return;
    const bool sent = transport_.SendDataToClient(client, text);
    if (!debug_) return;
    AddLog(sent ? QStringLiteral("Send: ") + QString::fromLatin1(text)
                : QStringLiteral("Error sending data to client %1").arg(client));
}

void LanServer::Notify(const QByteArray& text) {
    // Nothing is sent while the server is stopped, and only clients whose notify flag was set by
    // CmdEnableCmd ON get the text.
    if (!running_) return;
    // A client closed while sending leaves the table: go over the numbers as they were.
    for (const int client : clients_.keys())
        if (clients_.contains(client) && clients_[client].notify) Answer(client, text);
}

// --- What the windows show ------------------------------------------------------------------

void LanServer::SetIndicator(Indicator state) {
    // Emits only on a change, so repeating the current state emits nothing.
    if (state == indicator_) return;
    indicator_ = state;
    emit IndicatorChanged(state);
}

void LanServer::SetDebug(bool on) {
    if (on == debug_) return;
    debug_ = on;
    emit DebugWindowChanged(on);
}

void LanServer::AddLog(const QString& line) {
    log_.append(line);
    // Keeps at most kMaxLogLines lines by dropping the oldest; the new line is emitted either way.
    if (log_.size() > kMaxLogLines) log_.removeFirst();
    emit Logged(line);
}

}  // namespace olvane
