#pragma once
// CMyServer: the DDE-style service "CI-V Commander" for station programs written for the older
// "CI-V Commander" control program. It keeps the text items of the topics "DDEServer" and
// "CIV_CommanderUI" up to date from the panel's announcements, answers the "System" topic, and
// carries out the execute language (DdeCommand) through the panel's own operations. Programs
// reach it over D-Bus (DdeBusService); ItemChanged reports every item that is set.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "CMyTopic.h"

namespace olvane {

class DdeBusService;
class Panel;

class CMyServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "CI-V Commander";
    static constexpr const char* kSystemTopic = "System";
    static constexpr const char* kServerTopic = "DDEServer";
    static constexpr const char* kUiTopic = "CIV_CommanderUI";

    explicit CMyServer(Panel& panel, QObject* parent = nullptr);
    ~CMyServer() override;

    // Creates the topics with the panel's present state and publishes them on the bus (object
    // "/DDE"); false when the bus refuses, and the server stays absent. A second start does
    // nothing. The server stops by itself when the panel begins to close.
    bool Start(const QDBusConnection& bus = QDBusConnection::sessionBus());
    void Stop();
    bool Started() const { return bus_ != nullptr; }
    // The D-Bus face while started, null otherwise.
    const DdeBusService* BusFace() const { return bus_.get(); }

    // The topic of that name (case ignored), null for none.
    const CMyTopic* FindTopic(const QString& name) const;
    static bool IsService(const QString& name);
    // Carries out an execute text now; false when it is no known command or was refused.
    bool Execute(const QString& text);

    // The item texts.
    // Frequency in kilohertz with "," for the decimal point ("14070,000"); nothing outside the
    // limits (both included).
    static std::optional<QString> FrequencyText(int hz, int lower, int upper);
    // The "Mode" item: LSB and USB are "SSB", the reversed modes their plain ones, WFM "FM".
    static QString ModeFamily(const QString& mode);

signals:
    // An item was set (topic and item as the server names them).
    void ItemChanged(const QString& topic, const QString& item, const QString& value);

private:
    void CreateTopics();
    void Connect();
    void SetFrequency(int hz);
    void SetOtherFrequency(int hz);
    void SetMode(const QString& mode);
    void SetTransmitState();
    void OnPanelEvent(int code, int value);
    CMyTopic& Topic(const char* name);

    Panel& panel_;
    std::vector<std::unique_ptr<CMyTopic>> topics_;
    std::unique_ptr<DdeBusService> bus_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace olvane
