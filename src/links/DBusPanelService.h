#pragma once
// The panel's request and notification interface on the session bus: service
// "org.olvane.Olvane", object "/Panel", interface "org.olvane.Panel" with Request(command,
// argument), SendRaw(hex bytes) and the PanelEvent(code, value) signal, sent to each program
// that registered with request 66. `gdbus call` from a shell is a client too.

#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <functional>

namespace olvane {

class MessageCommands;

class Panel;

class DBusPanelService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.olvane.Panel")
public:
    static constexpr const char* kService = "org.olvane.Olvane";
    static constexpr const char* kPath = "/Panel";
    static constexpr const char* kInterface = "org.olvane.Panel";

    DBusPanelService(Panel& panel, MessageCommands& commands);
    ~DBusPanelService() override;

    // Takes the name and publishes the object; false when there is no session bus or the name
    // is taken, which is reported on standard error and in the trace.
    bool Start();
    void Stop();
    bool Started() const { return started_; }
    // False once the bus connection of a started service went away.
    bool Connected() const;

public slots:
    Q_SCRIPTABLE int Request(int command, int argument);
    Q_SCRIPTABLE int SendRaw(const QString& hexBytes);

signals:
    Q_SCRIPTABLE void PanelEvent(int code, int value);

private:
    // The answer of a request that may need the radio: computed at once when the panel is idle,
    // else queued with a delayed reply (cancelled requests answer `cancelled`).
    // A request that cannot run (the program closes, its caller left the bus, or a person is
    // being asked something) answers `cancelled` at once.
    int Answer(int cancelled, const std::function<int()>& compute);
    // The request queue's name for a caller's requests.
    static QString QueueOwner(const QString& sender);
    void Deliver(const QString& sender, int handle, int code, int value);
    void ReportUnavailable(const QString& reason);

    Panel& panel_;
    MessageCommands& commands_;
    bool started_ = false;
    QDBusServiceWatcher* watcher_ = nullptr;
};

}  // namespace olvane
