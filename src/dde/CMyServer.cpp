/*
 * Publishes the panel's state as text items under three topics on a D-Bus service and carries out
 * commands received through it. CreateTopics builds the topics and items once. Start publishes the
 * service, fills the items from the panel's current state and then connects to the panel's
 * announcements, so the items change as the radio does. Each item change goes through the topic's
 * notify callback and leaves as ItemChanged. Stop undoes the connections and drops the service; it
 * runs on ClosingStarted and in the destructor. Execute maps a parsed command onto panel calls.
 */
#include "CMyServer.h"

#include "DdeBusService.h"
#include "DdeCommand.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
const QString kTab = QStringLiteral("\t");
// Values of the transmit state item as the peers compare them.
const QString kTransmitting = QStringLiteral("trasmit");
const QString kReceiving = QStringLiteral("receive");
}  // namespace

CMyServer::CMyServer(Panel& panel, QObject* parent) : QObject(parent), panel_(panel) {}

CMyServer::~CMyServer() {
    Stop();
}

bool CMyServer::IsService(const QString& name) {
    // The comparison ignores case, so a peer may write the service name in any case.
    return name.compare(QLatin1String(kService), Qt::CaseInsensitive) == 0;
}

// Limits are inclusive, and an out-of-range frequency gives no text, so callers leave the item as
// it was. Hertz become kilohertz with three decimals and a comma: 14074000 gives "14074,000".
std::optional<QString> CMyServer::FrequencyText(int hz, int lower, int upper) {
    if (hz < lower || hz > upper) return std::nullopt;
    return QString::asprintf("%0.3f", hz / 1000.0).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Names not listed pass through unchanged, so "AM" stays "AM"; the comparisons are case-sensitive.
QString CMyServer::ModeFamily(const QString& mode) {
    if (mode == QLatin1String("LSB") || mode == QLatin1String("USB")) return QStringLiteral("SSB");
    if (mode == QLatin1String("CWR") || mode == QLatin1String("CW-R")) return QStringLiteral("CW");
    if (mode == QLatin1String("RTTYR") || mode == QLatin1String("RTTY-R"))
        return QStringLiteral("RTTY");
    if (mode == QLatin1String("WFM")) return QStringLiteral("FM");
    return mode;
}

// The lookup ignores case, for names that come from peers, and returns null when nothing matches.
const CMyTopic* CMyServer::FindTopic(const QString& name) const {
    for (const auto& topic : topics_)
        if (topic->Name().compare(name, Qt::CaseInsensitive) == 0) return topic.get();
    return nullptr;
}

// Matches exactly and has no not-found path, so it must only be given a name that CreateTopics
// added.
CMyTopic& CMyServer::Topic(const char* name) {
    for (const auto& topic : topics_)
        if (topic->Name() == QLatin1String(name)) return *topic;
    Q_UNREACHABLE();
}

void CMyServer::CreateTopics() {
    // notify captures this; the topics are held in topics_ and so never outlive the server.
    auto notify = [this](const CMyTopic& topic, const CMyStringItem& item) {
        emit ItemChanged(topic.Name(), item.Name(), item.Value());
    };
    auto add = [&](const char* name) {
        topics_.push_back(std::make_unique<CMyTopic>(QString::fromLatin1(name), notify));
        return topics_.back().get();
    };
    CMyTopic* system = add(kSystemTopic);
    CMyTopic* server = add(kServerTopic);
    CMyTopic* ui = add(kUiTopic);

    const QStringList systemItems = {QStringLiteral("Topics"), QStringLiteral("SysItems"),
                                     QStringLiteral("TopicItemList"), QStringLiteral("Formats")};
    // Values are tab-separated lists: Topics names the three topics, and SysItems and
    // TopicItemList both list the four system item names.
    system->AddItem(systemItems[0],
                    QStringList{system->Name(), server->Name(), ui->Name()}.join(kTab));
    system->AddItem(systemItems[1], systemItems.join(kTab));
    system->AddItem(systemItems[2], systemItems.join(kTab));
    system->AddItem(systemItems[3], QStringLiteral("TEXT"));

    // These items start without a value and are filled by Start and by the announcements.
    for (const char* item :
         {"Mode", "RadioMode", "RcvFreq", "XmitFreq", "RadioSplit", "RadioState", "RadioVFO"})
        server->AddItem(QString::fromLatin1(item));
    server->AddItem(QStringLiteral("RadioModel"), QStringLiteral("IC-706"));
    server->AddItem(QStringLiteral("RadioName"), QStringLiteral("Icom"));
    server->AddItem(QStringLiteral("DDECommand"), QStringLiteral("DDECommand"));

    for (const char* item : {"FreqDisplay", "AltFreqDisplay", "SMeterValue"})
        ui->AddItem(QString::fromLatin1(item));
}

bool CMyServer::Start(const QDBusConnection& bus) {
    // A second Start while published does nothing and reports success. The topics are built on the
    // first Start only, so after Stop a new Start keeps them and their last values.
    if (bus_) return true;
    if (topics_.empty()) CreateTopics();
    auto service = std::make_unique<DdeBusService>(*this, panel_.Requests(), bus);
    // A failed publish leaves bus_ empty and nothing connected, so Start may be tried again.
    if (!service->Publish()) return false;
    bus_ = std::move(service);

    // The items start from what the panel knows now, then follow its announcements.
    const PanelState& state = panel_.State();
    // SetFrequency skips a frequency outside the limits and an empty mode name is not written, so
    // such items keep their values.
    SetFrequency(state.displayFrequency);
    if (!state.modeName.isEmpty()) SetMode(state.modeName);
    SetOtherFrequency(state.otherVfo.frequency);
    Topic(kServerTopic)
        .Set(QStringLiteral("RadioSplit"),
             panel_.Controls().Lit(ctl::kSplit) ? QStringLiteral("1") : QStringLiteral("0"));
    Topic(kServerTopic)
        .Set(QStringLiteral("RadioVFO"),
             state.vfo == 2 || state.vfo == 3 ? QStringLiteral("1") : QStringLiteral("0"));
    Topic(kUiTopic).Set(QStringLiteral("SMeterValue"), state.meterText);
    SetTransmitState();
    // Each connection is kept in connections_ so that Stop can undo exactly these.
    Connect();
    return true;
}

void CMyServer::Connect() {
    RigCommands& commands = panel_.Commands();
    connections_ << connect(&commands, &RigCommands::FrequencyAnnounced, this,
                            &CMyServer::SetFrequency);
    connections_ << connect(&commands, &RigCommands::ModeAnnounced, this, &CMyServer::SetMode);
    connections_ << connect(
        &commands, &RigCommands::SMeterAnnounced, this,
        [this](const QString& text) { Topic(kUiTopic).Set(QStringLiteral("SMeterValue"), text); });
    connections_ << connect(&panel_, &Panel::OtherVfoAnnounced, this,
                            &CMyServer::SetOtherFrequency);
    connections_ << connect(&panel_, &Panel::SplitAnnounced, this, [this](bool on) {
        Topic(kServerTopic)
            .Set(QStringLiteral("RadioSplit"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connections_ << connect(&panel_, &Panel::PanelEvent, this, &CMyServer::OnPanelEvent);
    connections_ << connect(&panel_.Ptt(), &PttControl::PttChanged, this,
                            &CMyServer::SetTransmitState);
    connections_ << connect(&panel_, &Panel::ClosingStarted, this, &CMyServer::Stop);
}

void CMyServer::Stop() {
    // A second Stop finds the list empty and bus_ already reset, so it changes nothing; the topics
    // stay for a later Start.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    bus_.reset();
}

void CMyServer::SetFrequency(int hz) {
    const PanelState& state = panel_.State();
    const auto text = FrequencyText(hz, state.lowerLimit, state.upperLimit);
    if (!text) return;
    // The same text goes to XmitFreq while transmitting and to RcvFreq otherwise, and in both
    // cases to FreqDisplay.
    const bool transmitting = panel_.Ptt().Transmitting();
    Topic(kServerTopic)
        .Set(transmitting ? QStringLiteral("XmitFreq") : QStringLiteral("RcvFreq"), *text);
    Topic(kUiTopic).Set(QStringLiteral("FreqDisplay"), *text);
}

void CMyServer::SetOtherFrequency(int hz) {
    const PanelState& state = panel_.State();
    if (const auto text = FrequencyText(hz, state.lowerLimit, state.upperLimit))
        Topic(kUiTopic).Set(QStringLiteral("AltFreqDisplay"), *text);
}

void CMyServer::SetMode(const QString& mode) {
    Topic(kServerTopic).Set(QStringLiteral("Mode"), ModeFamily(mode));
    Topic(kServerTopic).Set(QStringLiteral("RadioMode"), mode);
}

void CMyServer::SetTransmitState() {
    const bool transmitting = panel_.Ptt().Transmitting();
    Topic(kServerTopic)
        .Set(QStringLiteral("RadioState"), transmitting ? kTransmitting : kReceiving);
    if (!transmitting) return;
    // Frequency reads announce changes only: on a steady frequency the transmit item would stay
    // empty. It starts from what the panel shows (the other VFO's frequency in split).
    const PanelState& state = panel_.State();
    // An other-VFO frequency of 0 falls back to the display: with split lit and the other VFO at
    // 0, displayFrequency is used.
    const int hz = panel_.Controls().Lit(ctl::kSplit) && state.otherVfo.frequency != 0
                       ? state.otherVfo.frequency
                       : state.displayFrequency;
    if (const auto text = FrequencyText(hz, state.lowerLimit, state.upperLimit))
        Topic(kServerTopic).Set(QStringLiteral("XmitFreq"), *text);
}

void CMyServer::OnPanelEvent(int code, int /*value*/) {
    // A VFO write: 9 VFO A, 10 VFO B, 90 VFO C. Copying A to B announces none of them and
    // leaves the VFO in use as it was.
    if (code == 9 || code == 10 || code == 90)
        Topic(kServerTopic)
            .Set(QStringLiteral("RadioVFO"), code == 9 ? QStringLiteral("0") : QStringLiteral("1"));
}

bool CMyServer::Execute(const QString& text) {
    const auto command = DdeCommand::Parse(text);
    // Nothing is done when the text does not parse or while the panel is closing.
    if (!command || panel_.Closing()) return false;
    PanelState& state = panel_.State();
    switch (command->kind) {
        case DdeCommand::kFreqMode: {
            // A frequency that is no number or lies outside the tuning limits is left alone.
            // A change the radio did not take fails the command.
            bool took = true;
            // took starts true, so a frequency that is absent or out of range and a mode that is
            // not in the menu are both skipped without failing; such a command returns true having
            // done nothing.
            if (command->hertz && *command->hertz >= state.lowerLimit &&
                *command->hertz <= state.upperLimit)
                took = panel_.ApplyDisplayedFrequency(*command->hertz) == RIG_OK;
            // The mode menu holds the model's modes only: the mode is chosen by its name.
            if (!command->mode.isEmpty() && state.menuModes.contains(command->mode))
                took = panel_.ChooseModeName(command->mode) == RIG_OK && took;
            return took;
        }
        case DdeCommand::kTransmit:
        case DdeCommand::kReceive:
            // SetPtt's result is compared with 0 rather than with RIG_OK.
            return panel_.Ptt().SetPtt(command->kind == DdeCommand::kTransmit) == 0;
        case DdeCommand::kVfoEqual:
            return panel_.CopyVfoAtoB() == RIG_OK;
        case DdeCommand::kSplit:
            // Split is toggled only when its lit state differs from the one asked for, so asking
            // for the current state succeeds without a call to the radio. Any value other than 1
            // asks for split off.
            if (panel_.Controls().Lit(ctl::kSplit) != (command->value == 1))
                return panel_.ToggleSplit() == RIG_OK;
            return true;
        case DdeCommand::kVfo:
            return panel_.SelectVfo(command->value) == RIG_OK;
        case DdeCommand::kFilter:
            return panel_.ChooseFilter(command->value) == RIG_OK;
    }
    // Reached only for a command kind that the switch does not list.
    return false;
}

}  // namespace olvane
