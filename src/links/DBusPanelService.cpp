/*
 * Exposes the panel on the session bus and turns each incoming call into a MessageCommands request
 * or a raw send. Start registers the object before taking the service name, and takes the object
 * back when the name cannot be had; Stop undoes both. Requests that only read panel state are
 * answered at once. Others go through Answer, which defers the D-Bus reply into the panel's
 * request queue while that queue is busy. A service watcher tracks callers with queued requests or
 * event registrations; when one leaves the bus, its registrations and queued requests are dropped.
 */
#include "DBusPanelService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

#include "MessageCommands.h"
#include "base/LogCategories.h"
#include "panel/Panel.h"
#include "rig/RequestQueue.h"

namespace olvane {

DBusPanelService::DBusPanelService(Panel& panel, MessageCommands& commands)
    : panel_(panel), commands_(commands) {
    connect(&commands_, &MessageCommands::Deliver, this, &DBusPanelService::Deliver);
}

DBusPanelService::~DBusPanelService() {
    Stop();
}

bool DBusPanelService::Start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ReportUnavailable(QStringLiteral("no session bus"));
        return false;
    }
    if (!bus.registerObject(
            QString::fromLatin1(kPath), this,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals)) {
        ReportUnavailable(bus.lastError().message());
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kService))) {
        const QDBusError error = bus.lastError();
        // registerService can fail without a bus error, as when another program owns the name, so
        // the fallback text supplies the reason.
        ReportUnavailable(error.isValid() ? error.message()
                                          : QStringLiteral("the name is held by another program"));
        // The object is taken back, so a failed Start leaves nothing published.
        bus.unregisterObject(QString::fromLatin1(kPath));
        return false;
    }
    // Registrations of a program that leaves the bus are dropped.
    watcher_ = new QDBusServiceWatcher(this);
    watcher_->setConnection(bus);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // So are the requests it left waiting.
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& name) {
        // The name is no longer watched; a later call from it adds it again.
        watcher_->removeWatchedService(name);
        commands_.DropSender(name);
        panel_.Requests().Drop(QueueOwner(name));
    });
    started_ = true;
    return true;
}

void DBusPanelService::ReportUnavailable(const QString& reason) {
    // The panel works on without the interface; other programs cannot reach it.
    const QByteArray text = "D-Bus: " + QByteArray(kService) +
                            " is not offered, other programs cannot reach the panel (" +
                            reason.toLocal8Bit() + ")";
    qCWarning(lcBus, "%s", text.constData());
    panel_.Connection().Trace().Trace(text);
}

void DBusPanelService::Stop() {
    if (!started_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QString::fromLatin1(kService));
    bus.unregisterObject(QString::fromLatin1(kPath));
    delete watcher_;
    watcher_ = nullptr;
    started_ = false;
}

bool DBusPanelService::Connected() const {
    // An unstarted service counts as connected, so PanelLinks's tick only exits when a started
    // service has lost its bus.
    return !started_ || QDBusConnection::sessionBus().isConnected();
}

int DBusPanelService::Answer(int now, const std::function<int()>& later) {
    RequestQueue& queue = panel_.Requests();
    // Outside a D-Bus call, or with the queue idle, the result is computed within this call and
    // returned directly.
    if (!calledFromDBus() || queue.Idle()) return later();
    // The panel is in the middle of an operation: the answer follows when this request's turn
    // comes, and the caller is not kept from other work meanwhile.
    setDelayedReply(true);
    // The call and connection are copied now because message() and connection() are only valid
    // while this slot runs; the queued lambdas reply through those copies.
    QDBusMessage call = message();
    QDBusConnection bus = connection();
    const QString sender = call.service();
    if (watcher_ && !sender.isEmpty() && !watcher_->watchedServices().contains(sender))
        watcher_->addWatchedService(sender);
    queue.Submit([call, bus, later]() mutable { bus.send(call.createReply(later())); },
                 [call, bus, now]() mutable { bus.send(call.createReply(now)); },
                 QueueOwner(sender));
    // With a delayed reply Qt discards this return value; the real reply comes from one of the two
    // lambdas.
    return now;
}

QString DBusPanelService::QueueOwner(const QString& sender) {
    return QStringLiteral("dbus ") + sender;
}

int DBusPanelService::Request(int command, int argument) {
    const QString sender = calledFromDBus() ? message().service() : QString();
    // A caller that registers for events is watched, so its registrations go when it leaves the
    // bus.
    if (command == 66 && watcher_ && !sender.isEmpty() &&
        !watcher_->watchedServices().contains(sender))
        watcher_->addWatchedService(sender);
    if (MessageCommands::IsStateRead(command)) return commands_.Request(command, argument, sender);
    return Answer(-1, [this, command, argument, sender] {
        return commands_.Request(command, argument, sender);
    });
}

int DBusPanelService::SendRaw(const QString& hexBytes) {
    return Answer(0, [this, hexBytes] { return panel_.SendRaw(hexBytes); });
}

void DBusPanelService::Deliver(const QString& sender, int /*handle*/, int code, int value) {
    // The handle is not used: the signal is aimed at the sender's bus name, and registrations
    // without a sender get nothing here.
    if (!started_ || sender.isEmpty()) return;
    // Only the registered program receives it, as a window message would reach one window.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(sender, QString::fromLatin1(kPath),
                                                             QString::fromLatin1(kInterface),
                                                             QStringLiteral("PanelEvent"));
    signal << code << value;
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace olvane
