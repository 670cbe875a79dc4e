/*
 * Serves the D-Bus calls on the DDE-style topics. Each call first resolves service, topic and item
 * through the server, and an unknown name gets a D-Bus error when the call came over the bus.
 * Advise records a link per caller under the server's own spelling of topic and item, so the
 * server's ItemChanged, relayed by Deliver, matches it exactly. A service watcher ties links and
 * queued execute calls to the caller's bus name and clears both when that name leaves.
 */
#include "DdeBusService.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>

#include "CMyServer.h"
#include "rig/RequestQueue.h"

namespace olvane {

// Only unregistration is watched, because that is what ends a caller's links and queued commands.
DdeBusService::DdeBusService(CMyServer& server, RequestQueue& requests, const QDBusConnection& bus)
    : server_(server), requests_(requests), bus_(bus), watcher_(new QDBusServiceWatcher(this)) {
    watcher_->setConnection(bus_);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &DdeBusService::CallerLeft);
    connect(&server_, &CMyServer::ItemChanged, this, &DdeBusService::Deliver);
}

// Unregisters only what Publish registered, so a failed publish leaves a path owned by another
// object alone.
DdeBusService::~DdeBusService() {
    if (published_) bus_.unregisterObject(QString::fromLatin1(kPath));
}

bool DdeBusService::Publish() {
    if (!bus_.isConnected()) return false;
    published_ = bus_.registerObject(
        QString::fromLatin1(kPath), this,
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    return published_;
}

// A call made directly from C++ gets no error reply, only the null or false result of its caller.
void DdeBusService::Fail(const QString& text) {
    if (calledFromDBus()) sendErrorReply(QString::fromLatin1(kUnknownName), text);
}

const CMyTopic* DdeBusService::TopicOf(const QString& service, const QString& topic) {
    if (!CMyServer::IsService(service)) {
        Fail(QStringLiteral("unknown service \"%1\"").arg(service));
        return nullptr;
    }
    const CMyTopic* found = server_.FindTopic(topic);
    if (!found) Fail(QStringLiteral("unknown topic \"%1\"").arg(topic));
    return found;
}

const CMyStringItem* DdeBusService::ItemOf(const QString& service, const QString& topic,
                                           const QString& item, const CMyTopic** found) {
    const CMyTopic* t = TopicOf(service, topic);
    if (!t) return nullptr;
    const CMyStringItem* i = t->Find(item);
    if (!i) Fail(QStringLiteral("unknown item \"%1\" of topic \"%2\"").arg(item, t->Name()));
    if (found) *found = t;
    return i;
}

QString DdeBusService::Request(const QString& service, const QString& topic, const QString& item) {
    const CMyStringItem* found = ItemOf(service, topic, item);
    return found ? found->Value() : QString();
}

bool DdeBusService::Execute(const QString& service, const QString& topic, const QString& command) {
    if (!TopicOf(service, topic)) return false;
    // Outside a bus call, or with no operation pending, the command runs at once and its result is
    // the reply.
    if (!calledFromDBus() || requests_.Idle()) return server_.Execute(command);
    // The panel is in the middle of an operation: the answer follows in this call's turn.
    // A command that cannot run answers false at once (see RequestQueue); one whose caller
    // left the bus is dropped.
    setDelayedReply(true);
    // The message and connection are copied now because the D-Bus context is valid only during
    // this call; the reply is built later from these copies.
    QDBusMessage call = message();
    QDBusConnection bus = connection();
    const QString caller = call.service();
    if (!caller.isEmpty()) watcher_->addWatchedService(caller);
    // Both jobs carry the tag "dde " plus the caller's name so CallerLeft can drop them; the first
    // replies with Execute's result, the second with false.
    requests_.Submit([&server = server_, call, bus,
                      command]() mutable { bus.send(call.createReply(server.Execute(command))); },
                     [call, bus]() mutable { bus.send(call.createReply(false)); },
                     QStringLiteral("dde ") + caller);
    // With a delayed reply set, this return value is not sent.
    return false;
}

QString DdeBusService::Advise(const QString& service, const QString& topic, const QString& item) {
    const CMyTopic* t = nullptr;
    const CMyStringItem* found = ItemOf(service, topic, item, &t);
    if (!found) return {};
    // A local caller has no bus name, so it gets the value without a link.
    const QString caller = calledFromDBus() ? message().service() : QString();
    if (!caller.isEmpty()) {
        bool linked = false;
        for (const Link& link : links_)
            linked |=
                link.caller == caller && link.topic == t->Name() && link.item == found->Name();
        // Links are stored under the server's names, so two spellings of one item from the same
        // caller make a single link.
        if (!linked) links_.append({caller, t->Name(), found->Name()});
        watcher_->addWatchedService(caller);
    }
    return found->Value();
}

void DdeBusService::Unadvise(const QString& service, const QString& topic, const QString& item) {
    const CMyTopic* t = nullptr;
    const CMyStringItem* found = ItemOf(service, topic, item, &t);
    // Unknown names have already been answered with an error, and a local call holds no links.
    if (!found || !calledFromDBus()) return;
    const QString caller = message().service();
    links_.removeIf([&](const Link& link) {
        return link.caller == caller && link.topic == t->Name() && link.item == found->Name();
    });
}

void DdeBusService::Deliver(const QString& topic, const QString& item, const QString& value) {
    for (const Link& link : links_) {
        if (link.topic != topic || link.item != item) continue;
        // A targeted signal reaches only the linked caller, not every listener on the bus.
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            link.caller, QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
            QStringLiteral("ItemChanged"));
        signal << topic << item << value;
        bus_.send(signal);
    }
}

void DdeBusService::CallerLeft(const QString& caller) {
    links_.removeIf([&caller](const Link& link) { return link.caller == caller; });
    watcher_->removeWatchedService(caller);
    // Queued execute calls of that caller are dropped by the tag Execute gave them.
    requests_.Drop(QStringLiteral("dde ") + caller);
}

}  // namespace olvane
