#include "TcpTransport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace olvane::lan {

namespace {
// Bytes taken from a socket at a time, so that one flooding client is cut off after little more
// than the framer's limits.
constexpr qint64 kReadChunk = 16 * 1024;
}  // namespace

TcpTransport::TcpTransport(QObject* parent) : QObject(parent) {}

TcpTransport::~TcpTransport() {
    // Nobody is told any more: the owner is going away too.
    blockSignals(true);
    StopTCPServer();
}

QList<QHostAddress> TcpTransport::Addresses() const {
    QList<QHostAddress> addresses;
    for (const QTcpServer* server : servers_) addresses << server->serverAddress();
    return addresses;
}

bool TcpTransport::StartTCPServer(const QString& address, int port) {
    if (Listening() || port < 1 || port > 65535) return false;
    QHostAddress host;
    if (!host.setAddress(address.trimmed())) return false;
    QList<QHostAddress> hosts{host};
    // The loopback of this computer is both of its loopback addresses: a client that resolves
    // "localhost" to ::1 reaches the server too.
    if (host == QHostAddress(QHostAddress::LocalHost))
        hosts << QHostAddress(QHostAddress::LocalHostIPv6);
    for (const QHostAddress& each : hosts) {
        auto* server = new QTcpServer(this);
        if (!server->listen(each, static_cast<quint16>(port))) {
            delete server;
            if (each == host) {
                // The address asked for could not be listened on: nothing listens.
                for (QTcpServer* started : servers_) delete started;
                servers_.clear();
                return false;
            }
            continue;  // no IPv6 loopback on this system
        }
        connect(server, &QTcpServer::newConnection, this, [this, server] { Accept(server); });
        connect(server, &QTcpServer::acceptError, this,
                [this](QAbstractSocket::SocketError error) { emit ServerError(error); });
        servers_ << server;
    }
    emit ServerStarted();
    return true;
}

bool TcpTransport::StopTCPServer() {
    if (!Listening()) return false;
    for (QTcpServer* server : servers_) {
        server->close();
        server->deleteLater();
    }
    servers_.clear();
    const QList<int> numbers = clients_.keys();
    for (int number : numbers) Forget(number);
    emit ServerStopped();
    return true;
}

void TcpTransport::Accept(QTcpServer* server) {
    while (server->hasPendingConnections()) {
        QTcpSocket* socket = server->nextPendingConnection();
        if (!socket) break;
        socket->setParent(this);
        if (clients_.size() >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // What the server has not taken yet waits in TCP, not in our memory.
        socket->setReadBufferSize(kReadChunk * 4);
        auto client = std::make_shared<Client>();
        client->number = nextNumber_++;
        client->socket = socket;
        client->loneCommand = new QTimer(this);
        client->loneCommand->setSingleShot(true);
        client->loneCommand->setInterval(kLoneCommandMs);
        const std::weak_ptr<Client> weak = client;
        connect(client->loneCommand, &QTimer::timeout, this, [this, weak] {
            const auto c = weak.lock();
            if (!c || c->closed || !c->framer.HasLoneCommand()) return;
            ++c->busy;
            emit DataReceived(c->number, c->framer.TakeLoneCommand());
            if (--c->busy == 0 && c->closed) Release(c);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, weak] {
            if (const auto c = weak.lock()) Read(c);
        });
        const int number = client->number;
        connect(socket, &QTcpSocket::disconnected, this, [this, number] { Forget(number); });
        clients_.insert(number, client);
        emit ClientConnected(number, socket->peerAddress().toString() + QLatin1Char(':') +
                                         QString::number(socket->peerPort()));
        if (!client->closed && socket->bytesAvailable() > 0) Read(client);
    }
}

void TcpTransport::Read(const std::shared_ptr<Client>& client) {
    // A request handled below may wait with events flowing; bytes that arrive meanwhile are
    // taken by this loop when it comes back, in order.
    if (client->reading) return;
    client->reading = true;
    ++client->busy;
    // Read until a read comes back empty: that empty read is also what lets a socket whose
    // bounded buffer was full take in more.
    while (!client->closed && client->socket) {
        const QByteArray chunk = client->socket->read(kReadChunk);
        if (chunk.isEmpty()) break;
        QList<QByteArray> requests;
        const RequestFramer::Status status = client->framer.Feed(chunk, requests);
        for (const QByteArray& request : requests) {
            if (client->closed) break;
            emit DataReceived(client->number, request);
        }
        if (status == RequestFramer::kOverflow) Close(client);
    }
    if (!client->closed) {
        if (client->framer.HasLoneCommand())
            client->loneCommand->start();
        else
            client->loneCommand->stop();
    }
    client->reading = false;
    if (--client->busy == 0 && client->closed) Release(client);
}

bool TcpTransport::SendDataToClient(int number, const QByteArray& text) {
    const auto it = clients_.constFind(number);
    if (it == clients_.constEnd()) return false;
    const std::shared_ptr<Client> client = *it;
    if (client->closed || !client->socket) return false;
    QByteArray data;
    data.reserve(text.size() + 1);
    data += text;
    data += '\0';
    if (client->socket->write(data) != data.size()) {
        Close(client);
        return false;
    }
    if (client->socket->bytesToWrite() > kMaxUnsent) {
        Close(client);  // it does not read what it is sent
        return false;
    }
    client->socket->flush();
    return true;
}

void TcpTransport::CloseClient(int number) {
    Forget(number);
}

void TcpTransport::Close(const std::shared_ptr<Client>& client) {
    if (client->closed) return;
    Forget(client->number);
}

void TcpTransport::Forget(int number) {
    const auto it = clients_.find(number);
    if (it == clients_.end()) return;
    const std::shared_ptr<Client> client = *it;
    clients_.erase(it);
    client->closed = true;
    client->loneCommand->stop();
    if (QTcpSocket* socket = client->socket) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
    if (client->busy == 0) Release(client);
    emit ClientDisconnected(number);
}

void TcpTransport::Release(const std::shared_ptr<Client>& client) {
    if (client->loneCommand) client->loneCommand->deleteLater();
    client->loneCommand = nullptr;
    if (client->socket) client->socket->deleteLater();
    client->socket = nullptr;
}

}  // namespace olvane::lan
