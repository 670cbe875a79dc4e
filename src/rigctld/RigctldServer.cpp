#include "RigctldServer.h"

#include <hamlib/rig.h>
#include <QPointer>
#include <QTcpSocket>

#include "base/Ini.h"
#include "base/Services.h"
#include "panel/Panel.h"
#include "rig/RequestQueue.h"

namespace olvane {

using rigctld::Command;

PortSettings RigctldSettings::Read(const CIni& ini) {
    return PortSettings::Read(ini, QStringLiteral("Rigctld"), 4532);
}

RigctldServer::RigctldServer(Panel& panel) : panel_(panel), commands_(panel) {
    server_.setMaxPendingConnections(kMaxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &RigctldServer::Accept);
    connect(&panel.Connection(), &RigConnection::RigOpened, this, &RigctldServer::Start);
    connect(&panel.Connection(), &RigConnection::RigClosing, this, &RigctldServer::Stop);
    connect(&panel, &Panel::ClosingStarted, this, &RigctldServer::Stop);
}

RigctldServer::~RigctldServer() {
    Stop();
}

bool RigctldServer::Start() {
    Stop();
    if (panel_.Closing()) return false;
    const PortSettings s = RigctldSettings::Read(panel_.App().Ini());
    if (!s.enabled) return true;
    if (s.Usable() && Listen(s.HostAddress(), static_cast<quint16>(s.port))) return true;
    panel_.Connection().Trace().Trace(s.FailureLine("rigctld", server_.errorString()));
    return false;
}

bool RigctldServer::Listen(const QHostAddress& address, quint16 port) {
    Stop();
    return server_.listen(address, port);
}

void RigctldServer::Stop() {
    server_.close();
    std::map<quint64, Connection> connections;
    connections.swap(connections_);
    for (auto& [id, c] : connections) {
        c.socket->disconnect(this);
        c.socket->abort();
        c.socket->deleteLater();
    }
}

void RigctldServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (connections_.size() >= static_cast<size_t>(kMaxConnections)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const quint64 id = ++nextId_;
        // Past a line's worth the socket stops reading: a client that sends faster than the
        // radio answers waits in TCP, not in our memory.
        socket->setReadBufferSize(kMaxLine + 2);
        connections_[id].socket = socket;
        // A command may wait for the radio with events flowing, and the client may leave
        // meanwhile: commands never run inside the socket's own signals.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { ProcessLater(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); });
        ProcessLater(id);
    }
}

bool RigctldServer::TakeLine(quint64 id, Connection& c) {
    QTcpSocket* socket = c.socket;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine) Drop(id);
        return false;
    }
    QByteArray line = socket->readLine(kMaxLine + 3);
    if (!line.endsWith('\n')) {
        Drop(id);
        return false;
    }
    line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (line.size() > kMaxLine) {
        Drop(id);
        return false;
    }
    for (const Command& command : rigctld::ParseLine(line)) c.commands.push_back(command);
    return true;
}

void RigctldServer::Process(quint64 id) {
    for (;;) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        Connection& c = it->second;
        if (c.waiting || c.quitting) return;
        if (c.commands.empty()) {
            if (!TakeLine(id, c)) return;
            continue;
        }
        const Command command = c.commands.front();
        c.commands.pop_front();
        if (command.error != Command::Error::None) {
            Send(id, rigctld::FormatError(command));
            continue;
        }
        if (command.spec->id == rigctld::Id::Quit) {
            c.quitting = true;
            QTcpSocket* socket = c.socket;
            Send(id, rigctld::FormatAnswer(command, RIG_OK));
            if (connections_.count(id)) socket->disconnectFromHost();
            return;
        }
        if (RigctldCommands::IsStateRead(command)) {
            const RigctldCommands::Answer a = commands_.Run(command);
            Send(id, rigctld::FormatAnswer(command, a.code, a.values));
            continue;
        }
        Queue(id, command);
        return;
    }
}

void RigctldServer::Queue(quint64 id, const Command& command) {
    connections_[id].waiting = true;
    QPointer<RigctldServer> self(this);
    panel_.Requests().Submit(
        [self, id, command] {
            if (!self || !self->connections_.count(id)) return;
            // The connections may change while the radio answers: nothing here points into them.
            const RigctldCommands::Answer a = self->commands_.Run(command);
            // The connection may have gone while the radio answered.
            auto it = self->connections_.find(id);
            if (it == self->connections_.end()) return;
            it->second.waiting = false;
            self->Send(id, rigctld::FormatAnswer(command, a.code, a.values));
            self->ProcessLater(id);
        },
        [self, id, command] {
            if (!self) return;
            // The program is closing: the connection goes. Otherwise the command could not wait
            // (someone is being asked something): the client hears so at once and goes on.
            if (self->panel_.Closing()) {
                self->Drop(id);
                return;
            }
            auto it = self->connections_.find(id);
            if (it == self->connections_.end()) return;
            it->second.waiting = false;
            self->Send(id, rigctld::FormatAnswer(command, -RIG_BUSBUSY));
            self->ProcessLater(id);
        },
        QueueOwner(id));
}

QString RigctldServer::QueueOwner(quint64 id) {
    return QStringLiteral("rigctld ") + QString::number(id);
}

void RigctldServer::ProcessLater(quint64 id) {
    // Not from inside the job: a long run of commands would otherwise nest one call per command.
    QMetaObject::invokeMethod(
        this, [this, id] { Process(id); }, Qt::QueuedConnection);
}

void RigctldServer::Send(quint64 id, const QByteArray& bytes) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    QTcpSocket* socket = it->second.socket;
    socket->write(bytes);
    if (socket->bytesToWrite() > kMaxUnsent) Drop(id);
}

void RigctldServer::Drop(quint64 id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    QTcpSocket* socket = it->second.socket;
    connections_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    panel_.Requests().Drop(QueueOwner(id));
}

}  // namespace olvane
