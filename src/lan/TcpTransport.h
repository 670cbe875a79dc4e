#pragma once
// TcpTransport: the LAN protocol's TCP side on QTcpServer, with exactly three operations
// (StartTCPServer, StopTCPServer, SendDataToClient) and six notifications (ServerStarted,
// ServerStopped, ClientConnected, ClientDisconnected, DataReceived, ServerError). It numbers the
// clients, frames each connection's bytes into whole requests (RequestFramer), and keeps every
// connection within limits: at most kMaxClients at once (the next is closed at once), and a
// connection whose input overflows the framer or whose unsent output passes kMaxUnsent is
// closed on its own. LanServer is its only user; everything runs on the window thread.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <memory>

#include "RequestFramer.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace olvane::lan {

class TcpTransport : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 128;
    static constexpr qint64 kMaxUnsent = 1024 * 1024;
    // How long a command without its parameters waits for them before it is handled alone.
    static constexpr int kLoneCommandMs = 500;

    explicit TcpTransport(QObject* parent = nullptr);
    ~TcpTransport() override;

    // Listens on address:port. "127.0.0.1" listens on ::1 too (when the system has IPv6);
    // "0.0.0.0" on every IPv4 address. False when the address is not one, the port is outside
    // 1..65535, or the port cannot be listened on (already listening counts as a failure too).
    bool StartTCPServer(const QString& address, int port);
    // Closes every connection and stops listening; false when nothing was listening.
    bool StopTCPServer();
    // One write of text followed by one NUL; false when the client is gone or the text could
    // not be queued (a client that leaves more than kMaxUnsent unread is closed).
    bool SendDataToClient(int client, const QByteArray& text);
    // Closes one connection (ClientDisconnected follows); its socket goes once no handler of
    // its own is running.
    void CloseClient(int client);

    bool Listening() const { return !servers_.isEmpty(); }
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    // The addresses listened on, for the log.
    QList<QHostAddress> Addresses() const;

signals:
    void ServerStarted();
    void ServerStopped();
    // peer: the client's address and port, kept by the server for its log.
    void ClientConnected(int client, const QString& peer);
    void ClientDisconnected(int client);
    // One whole request of a client.
    void DataReceived(int client, const QByteArray& request);
    void ServerError(int code);

private:
    struct Client {
        int number = 0;
        QPointer<QTcpSocket> socket;
        RequestFramer framer;
        QTimer* loneCommand = nullptr;
        bool reading = false;  // inside Read: requests run inside it may process events
        // Frames of this client's socket or timer on the stack: the objects are deleted only
        // once these have returned (a nested event loop would otherwise delete them under them).
        int busy = 0;
        bool closed = false;
    };

    void Accept(QTcpServer* server);
    void Read(const std::shared_ptr<Client>& client);
    void Close(const std::shared_ptr<Client>& client);
    void Forget(int number);
    void Release(const std::shared_ptr<Client>& client);

    QList<QTcpServer*> servers_;
    QMap<int, std::shared_ptr<Client>> clients_;
    int nextNumber_ = 1;
};

}  // namespace olvane::lan
