#pragma once
// The D-Bus face of the DDE-style service: object "/DDE", interface "org.olvane.DDE", on the
// connection that holds the panel's bus name. Request reads an item, Execute runs a command
// text (in its turn in the request queue), Advise starts a link on an item and answers its
// value, Unadvise ends it. ItemChanged(topic, item, value) goes only to the callers that hold a
// link on that item; a caller's links end when it leaves the bus. Service, topic and item names
// compare without regard to case; an unknown one is answered with a D-Bus error.

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

namespace olvane {

class CMyServer;
class CMyStringItem;
class CMyTopic;
class RequestQueue;

class DdeBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.olvane.DDE")
public:
    static constexpr const char* kPath = "/DDE";
    static constexpr const char* kInterface = "org.olvane.DDE";
    static constexpr const char* kUnknownName = "org.olvane.DDE.Error.UnknownName";

    DdeBusService(CMyServer& server, RequestQueue& requests, const QDBusConnection& bus);
    ~DdeBusService() override;

    // Registers the object; false when the bus is not there or the path is taken.
    bool Publish();

    struct Link {
        QString caller;  // the caller's unique bus name
        QString topic;   // as the server names them
        QString item;
    };
    const QList<Link>& Links() const { return links_; }

public slots:
    Q_SCRIPTABLE QString Request(const QString& service, const QString& topic, const QString& item);
    Q_SCRIPTABLE bool Execute(const QString& service, const QString& topic, const QString& command);
    Q_SCRIPTABLE QString Advise(const QString& service, const QString& topic, const QString& item);
    Q_SCRIPTABLE void Unadvise(const QString& service, const QString& topic, const QString& item);

signals:
    // Declared for the interface's description; it is sent to advised callers only.
    Q_SCRIPTABLE void ItemChanged(const QString& topic, const QString& item, const QString& value);

private:
    // The topic and item of a call, or an error reply and null.
    const CMyTopic* TopicOf(const QString& service, const QString& topic);
    const CMyStringItem* ItemOf(const QString& service, const QString& topic, const QString& item,
                                const CMyTopic** found = nullptr);
    void Fail(const QString& text);
    void Deliver(const QString& topic, const QString& item, const QString& value);
    void CallerLeft(const QString& caller);

    CMyServer& server_;
    RequestQueue& requests_;
    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    QList<Link> links_;
    bool published_ = false;
};

}  // namespace olvane
