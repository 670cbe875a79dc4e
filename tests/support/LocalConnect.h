#pragma once
// Connecting a test client to a loopback port that may not listen yet.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

namespace olvane::test {

// Tries again every 100 ms until the port takes the connection or waitMs have passed.
inline void ConnectToLocalPort(QTcpSocket& socket, quint16 port, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    do {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(500)) return;
        socket.abort();
        QThread::msleep(100);
    } while (waited.elapsed() < waitMs);
}

}  // namespace olvane::test
