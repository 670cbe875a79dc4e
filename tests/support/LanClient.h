#pragma once
// A client of the LAN protocol for tests: connects to the server on loopback and reads its
// NUL-terminated messages. Every wait keeps this thread's events flowing, so the server may run
// in the same process (core tests) or in the real program.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <optional>

namespace olvane::test {

// A loopback port nobody listens on right now.
inline quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    return probe.serverPort();
}

class LanClient {
public:
    bool Connect(quint16 port, const QHostAddress& host = QHostAddress::LocalHost, int ms = 5000) {
        socket_.connectToHost(host, port);
        return Until([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, ms);
    }
    void Send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }
    // The next message without its NUL; nothing when none arrives in time.
    std::optional<QByteArray> Next(int ms = 3000) {
        Until([this] { return Take(); }, ms);
        const qsizetype end = pending_.indexOf('\0');
        if (end < 0) return std::nullopt;
        const QByteArray message = pending_.left(end);
        pending_.remove(0, end + 1);
        return message;
    }
    // Every byte that arrives within ms, NULs and all.
    QByteArray Collect(int ms) {
        Until([] { return false; }, ms);
        Take();
        return std::exchange(pending_, {});
    }
    // The server closed the connection (or it never opened).
    bool Closed(int ms = 3000) {
        return Until([this] { return socket_.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    QTcpSocket& Socket() { return socket_; }

    // Keeps events flowing until the condition holds or the time is up.
    static bool Until(const std::function<bool()>& condition, int ms) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (condition()) return true;
            if (deadline.hasExpired()) return false;
            QThread::usleep(500);
        }
    }

private:
    bool Take() {
        pending_ += socket_.readAll();
        return pending_.contains('\0');
    }

    QTcpSocket socket_;
    QByteArray pending_;
};

}  // namespace olvane::test
