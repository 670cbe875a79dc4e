#pragma once
// PortServer: what the panel's TCP ports for other programs' clients share (the rigctld and flrig
// ports). It listens on the configured address while the rig is open (closing before the rig
// closes and when the program begins to close), numbers its connections, refuses those beyond a
// limit, bounds each one's unsent answers, and drops a connection (its request waiting in the
// panel's queue with it) without ever deleting a socket under one of its own handlers. A
// protocol derives from it with its own per-connection state (which holds the socket) and reads
// and answers in Process, which always runs from the event loop.

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>

#include "PortSettings.h"
#include "base/Services.h"
#include "panel/Panel.h"
#include "rig/RequestQueue.h"

namespace olvane {

// Connection: the protocol's state of one connection, with a QTcpSocket* socket.
template <typename Connection>
class PortServer : public QObject {
public:
    struct Setup {
        const char* settingsName;  // "<name>Enable", "<name>Port", "<name>Address"
        int defaultPort;
        const char* traceLabel;  // names the port in the trace when it cannot open
        const char* queueName;   // names a connection's requests in the panel's queue
        int maxConnections;
        qint64 maxUnsent;   // unsent answers beyond this close the connection
        qint64 readBuffer;  // what a socket reads ahead; the rest waits in TCP
    };

    PortServer(Panel& panel, const Setup& setup) : panel_(panel), setup_(setup) {
        server_.setMaxPendingConnections(setup.maxConnections);
        connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
        connect(&panel.Connection(), &RigConnection::RigOpened, this, [this] { Start(); });
        connect(&panel.Connection(), &RigConnection::RigClosing, this, [this] { Stop(); });
        connect(&panel, &Panel::ClosingStarted, this, [this] { Stop(); });
    }
    ~PortServer() override { Stop(); }

    // The port's settings as stored.
    PortSettings Settings() const {
        return PortSettings::Read(panel_.App().Ini(), QString::fromLatin1(setup_.settingsName),
                                  setup_.defaultPort);
    }
    // Reads the settings and listens when enabled; false when enabled but the address or the
    // port cannot be used (the reason goes to the trace).
    bool Start() {
        Stop();
        if (panel_.Closing()) return false;
        const PortSettings s = Settings();
        if (!s.enabled) return true;
        if (s.Usable() && Listen(s.HostAddress(), static_cast<quint16>(s.port))) return true;
        panel_.Connection().Trace().Trace(s.FailureLine(setup_.traceLabel, server_.errorString()));
        return false;
    }
    // Listens on address:port (0: any free port); false when it cannot.
    bool Listen(const QHostAddress& address, quint16 port) {
        Stop();
        return server_.listen(address, port);
    }
    // Closes the port and every connection.
    void Stop() {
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

    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    int ConnectionCount() const { return static_cast<int>(connections_.size()); }

protected:
    // Reads what the connection sent and answers; runs from the event loop only.
    virtual void Process(quint64 id) = 0;

    // Writes an answer to the connection.
    using Writer = std::function<void()>;

    // Puts a request of connection id into the panel's queue, the connection reading nothing more
    // until it is answered: run talks to the radio and gives the writer of its answer; refuse
    // writes the answer of a request that could not wait (someone is being asked something).
    // While the program closes the connection goes instead; one that left hears nothing.
    void Submit(quint64 id, std::function<Writer()> run, Writer refuse) {
        connections_[id].waiting = true;
        QPointer<QObject> alive(this);
        panel_.Requests().Submit(
            [this, alive, id, run = std::move(run)] {
                if (!alive || !connections_.count(id)) return;
                // The connections may change while the radio answers: nothing here points
                // into them.
                const Writer write = run();
                if (alive) Answered(id, write);
            },
            [this, alive, id, refuse = std::move(refuse)] {
                if (!alive) return;
                if (panel_.Closing()) {
                    Drop(id);
                    return;
                }
                Answered(id, refuse);
            },
            QueueOwner(id));
    }

    QString QueueOwner(quint64 id) const {
        return QString::fromLatin1(setup_.queueName) + QLatin1Char(' ') + QString::number(id);
    }
    void ProcessLater(quint64 id) {
        // Not from inside the job: a long run of requests would otherwise nest one call each.
        QMetaObject::invokeMethod(
            this, [this, id] { Process(id); }, Qt::QueuedConnection);
    }
    void Send(quint64 id, const QByteArray& bytes) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        QTcpSocket* socket = it->second.socket;
        socket->write(bytes);
        if (socket->bytesToWrite() > setup_.maxUnsent) Drop(id);
    }
    // Sends the last answer and closes the connection once it is written.
    void SendAndClose(quint64 id, const QByteArray& last) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        QTcpSocket* socket = it->second.socket;
        Send(id, last);
        if (connections_.count(id)) socket->disconnectFromHost();
    }
    void Drop(quint64 id) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        QTcpSocket* socket = it->second.socket;
        connections_.erase(it);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        panel_.Requests().Drop(QueueOwner(id));
    }

    Panel& panel_;
    std::map<quint64, Connection> connections_;

private:
    void Answered(quint64 id, const Writer& write) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;  // gone while the radio answered
        it->second.waiting = false;
        write();
        ProcessLater(id);
    }

    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            if (connections_.size() >= static_cast<size_t>(setup_.maxConnections)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            const quint64 id = ++nextId_;
            socket->setReadBufferSize(setup_.readBuffer);
            connections_[id].socket = socket;
            // A request may wait for the radio with events flowing, and the client may leave
            // meanwhile: requests never run inside the socket's own signals.
            connect(socket, &QTcpSocket::readyRead, this, [this, id] { ProcessLater(id); });
            connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); });
            ProcessLater(id);
        }
    }

    Setup setup_;
    QTcpServer server_;
    quint64 nextId_ = 0;
};

}  // namespace olvane
