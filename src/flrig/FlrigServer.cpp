#include "FlrigServer.h"

#include <QPointer>
#include <QTcpSocket>

#include "base/Ini.h"
#include "base/Services.h"
#include "panel/Panel.h"
#include "rig/RequestQueue.h"

namespace olvane {

namespace {
// A whole request with some blank lines before it: what a connection's input may hold.
constexpr qint64 kMaxRequest = flrig::kMaxHeader + flrig::kMaxBody + 1024;
}  // namespace

PortSettings FlrigSettings::Read(const CIni& ini) {
    return PortSettings::Read(ini, QStringLiteral("Flrig"), 12345);
}

FlrigServer::FlrigServer(Panel& panel) : panel_(panel), commands_(panel) {
    server_.setMaxPendingConnections(kMaxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &FlrigServer::Accept);
    connect(&panel.Connection(), &RigConnection::RigOpened, this, &FlrigServer::Start);
    connect(&panel.Connection(), &RigConnection::RigClosing, this, &FlrigServer::Stop);
    connect(&panel, &Panel::ClosingStarted, this, &FlrigServer::Stop);
}

FlrigServer::~FlrigServer() {
    Stop();
}

bool FlrigServer::Start() {
    Stop();
    if (panel_.Closing()) return false;
    const PortSettings s = FlrigSettings::Read(panel_.App().Ini());
    if (!s.enabled) return true;
    if (s.Usable() && Listen(s.HostAddress(), static_cast<quint16>(s.port))) return true;
    panel_.Connection().Trace().Trace(s.FailureLine("flrig port", server_.errorString()));
    return false;
}

bool FlrigServer::Listen(const QHostAddress& address, quint16 port) {
    Stop();
    return server_.listen(address, port);
}

void FlrigServer::Stop() {
    server_.close();
    std::map<quint64, Connection> connections;
    connections.swap(connections_);
    for (auto& [id, c] : connections) {
        c.socket->disconnect(this);
        c.socket->abort();
        c.socket->deleteLater();
        panel_.Requests().Drop(QueueOwner(id));
    }
}

void FlrigServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (connections_.size() >= static_cast<size_t>(kMaxConnections)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const quint64 id = ++nextId_;
        // Past a request's worth the socket stops reading: a client that sends faster than the
        // radio answers waits in TCP, not in our memory.
        socket->setReadBufferSize(kMaxRequest);
        connections_[id].socket = socket;
        // A method may wait for the radio with events flowing, and the client may leave
        // meanwhile: requests never run inside the socket's own signals.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { ProcessLater(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); });
        ProcessLater(id);
    }
}

void FlrigServer::Process(quint64 id) {
    for (;;) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        Connection& c = it->second;
        if (c.waiting || c.closing) return;
        const qint64 room = kMaxRequest - c.input.size();
        if (room > 0 && c.socket->bytesAvailable() > 0) c.input += c.socket->read(room);
        const flrig::HttpFrame frame = flrig::TakeRequest(c.input);
        switch (frame.status) {
            case flrig::HttpFrame::Status::Incomplete:
                c.input.remove(0, frame.consumed);
                return;
            case flrig::HttpFrame::Status::Error:
                Close(id, flrig::HttpError(frame.errorStatus));
                return;
            case flrig::HttpFrame::Status::Complete:
                c.input.remove(0, frame.consumed);
                if (!Answer(id, frame.request)) return;
                break;
        }
    }
}

bool FlrigServer::Answer(quint64 id, const flrig::HttpRequest& request) {
    QString error;
    const std::optional<flrig::Call> call = flrig::ParseCall(request.body, &error);
    if (!call) {
        Reply(id, flrig::FormatFault(flrig::kFaultBadCall, "not an XML-RPC method call: " + error),
              request.keepAlive);
        return true;
    }
    const flrig::MethodSpec* method = flrig::FindMethod(call->method);
    if (!method) {
        // XmlRpc++'s words: hamlib's flrig backend takes "unknown" as a method it may not use.
        Reply(id,
              flrig::FormatFault(flrig::kFaultUnknownMethod,
                                 QString::fromLatin1(call->method) + ": unknown method name"),
              request.keepAlive);
        return true;
    }
    const QString wrong = flrig::CheckParams(*method, call->params);
    if (!wrong.isEmpty()) {
        Reply(id, flrig::FormatFault(flrig::kFaultBadCall, wrong), request.keepAlive);
        return true;
    }
    if (method->stateRead) {
        ReplyAnswer(id, commands_.Run(*method, call->params), request.keepAlive);
        return true;
    }
    Queue(id, *method, *call, request.keepAlive);
    return false;
}

void FlrigServer::Queue(quint64 id, const flrig::MethodSpec& method, const flrig::Call& call,
                        bool keepAlive) {
    connections_[id].waiting = true;
    QPointer<FlrigServer> self(this);
    const flrig::MethodSpec* spec = &method;
    panel_.Requests().Submit(
        [self, id, spec, params = call.params, keepAlive] {
            if (!self || !self->connections_.count(id)) return;
            // The connections may change while the radio answers: nothing here points into them.
            const FlrigCommands::Answer a = self->commands_.Run(*spec, params);
            // The connection may have gone while the radio answered.
            auto it = self->connections_.find(id);
            if (it == self->connections_.end()) return;
            it->second.waiting = false;
            self->ReplyAnswer(id, a, keepAlive);
            self->ProcessLater(id);
        },
        [self, id, spec, keepAlive] {
            if (!self) return;
            // The program is closing: the connection goes. Otherwise the method could not wait
            // (someone is being asked something): the client hears so at once and goes on.
            if (self->panel_.Closing()) {
                self->Drop(id);
                return;
            }
            auto it = self->connections_.find(id);
            if (it == self->connections_.end()) return;
            it->second.waiting = false;
            self->Reply(id,
                        flrig::FormatFault(flrig::kFaultBusy,
                                           QString::fromLatin1(spec->name) +
                                               ": the panel is waiting for an answer from its "
                                               "user; try again"),
                        keepAlive);
            self->ProcessLater(id);
        },
        QueueOwner(id));
}

QString FlrigServer::QueueOwner(quint64 id) {
    return QStringLiteral("flrig ") + QString::number(id);
}

void FlrigServer::ReplyAnswer(quint64 id, const FlrigCommands::Answer& answer, bool keepAlive) {
    Reply(id,
          answer.fault != 0 ? flrig::FormatFault(answer.fault, answer.text)
                            : flrig::FormatResponse(answer.value),
          keepAlive);
}

void FlrigServer::Reply(quint64 id, const QByteArray& xml, bool keepAlive) {
    if (keepAlive)
        Send(id, flrig::HttpAnswer(xml, true));
    else
        Close(id, flrig::HttpAnswer(xml, false));
}

void FlrigServer::Close(quint64 id, const QByteArray& last) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    it->second.closing = true;
    QTcpSocket* socket = it->second.socket;
    Send(id, last);
    // Closes once the answer is written (at once when nothing waits to be written).
    if (connections_.count(id)) socket->disconnectFromHost();
}

void FlrigServer::ProcessLater(quint64 id) {
    // Not from inside the job: a long run of requests would otherwise nest one call per request.
    QMetaObject::invokeMethod(
        this, [this, id] { Process(id); }, Qt::QueuedConnection);
}

void FlrigServer::Send(quint64 id, const QByteArray& bytes) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    QTcpSocket* socket = it->second.socket;
    socket->write(bytes);
    if (socket->bytesToWrite() > kMaxUnsent) Drop(id);
}

void FlrigServer::Drop(quint64 id) {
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
