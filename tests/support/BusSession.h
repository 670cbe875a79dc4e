#pragma once
// A private D-Bus session bus for one test, and a client of the panel's interface on it: the
// program under test gets the bus address; the test calls Request/SendRaw and collects the
// PanelEvent notifications addressed to it. The bus daemon is ended by process id.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QThread>

#include "ChildProcess.h"

namespace olvane::test {

class BusSession {
public:
    BusSession() {
        DieWithTest(daemon_);
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        daemon_.waitForStarted(5000);
        QDeadlineTimer deadline(5000);
        while (!daemon_.canReadLine() && !deadline.hasExpired()) daemon_.waitForReadyRead(100);
        address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
    }
    // False when the bus daemon could not be started (then Address() is empty).
    bool Started() const { return !address_.isEmpty(); }
    ~BusSession() { Stop(); }
    void Stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

class PanelClient : public QObject {
    Q_OBJECT
public:
    PanelClient(const QString& address, const QString& name)
        : connection_(QDBusConnection::connectToBus(address, name)) {
        connection_.connect("org.olvane.Olvane", "/Panel", "org.olvane.Panel", "PanelEvent", this,
                            SLOT(OnPanelEvent(int, int)));
    }
    ~PanelClient() override { QDBusConnection::disconnectFromBus(connection_.name()); }

    // False when the bus is not there (a daemon that failed to start) or the panel did not
    // appear in time.
    bool WaitForPanel(int ms = 20000) {
        if (!connection_.isConnected() || !connection_.interface()) return false;
        QDeadlineTimer deadline(ms);
        while (!connection_.interface()->isServiceRegistered("org.olvane.Olvane")) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }
    // The answer of a request; -9999 when the call failed.
    int Request(int command, int argument = 0) { return Call("Request", {command, argument}); }
    int SendRaw(const QString& hex) { return Call("SendRaw", {hex}); }
    // A request whose answer arrives later.
    QDBusPendingCall RequestLater(int command, int argument = 0) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.olvane.Olvane", "/Panel",
                                                           "org.olvane.Panel", "Request");
        call.setArguments({command, argument});
        return connection_.asyncCall(call, 30000);
    }

    // Lets notifications arrive for a while (or until count have arrived).
    void Collect(int ms, int count = -1) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && (count < 0 || events.size() < count)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    QList<QPair<int, int>> events;

public slots:
    void OnPanelEvent(int code, int value) { events.append({code, value}); }

private:
    int Call(const char* method, const QVariantList& arguments) {
        if (!connection_.isConnected()) return -9999;
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.olvane.Olvane", "/Panel", "org.olvane.Panel", QString::fromLatin1(method));
        call.setArguments(arguments);
        const QDBusMessage reply = connection_.call(call, QDBus::Block, 30000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -9999;
        return reply.arguments().first().toInt();
    }
    QDBusConnection connection_;
};

}  // namespace olvane::test
