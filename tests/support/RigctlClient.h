#pragma once
// A client of a rigctld-compatible port for tests: sends command lines and reads their answers.
// An answer's end is found with a marker command sent after the line ("+\get_powerstat", whose
// extended answer is the same three lines on every server), so lines with any number of answer
// lines, or none, can be compared between servers.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>

#include "LocalConnect.h"

namespace olvane::test {

class RigctlClient {
public:
    explicit RigctlClient(quint16 port, int waitMs = 5000) {
        ConnectToLocalPort(socket_, port, waitMs);
    }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& Socket() { return socket_; }

    // The answer lines of one command line; {"<no answer>"} when the marker never came.
    QStringList Ask(const QByteArray& line, int ms = 10000) {
        static const QStringList marker = {"get_powerstat:", "Power Status: 1", "RPRT 0"};
        socket_.write(line + "\n+\\get_powerstat\n");
        QStringList lines;
        QElapsedTimer elapsed;
        elapsed.start();
        while (lines.size() < 3 || lines.mid(lines.size() - 3) != marker) {
            if (!socket_.canReadLine() && !socket_.waitForReadyRead(200)) {
                if (elapsed.elapsed() > ms || socket_.state() != QAbstractSocket::ConnectedState)
                    return {"<no answer>"};
                continue;
            }
            while (socket_.canReadLine())
                lines << QString::fromLatin1(socket_.readLine()).chopped(1);
        }
        return lines.mid(0, lines.size() - 3);
    }

    // True when the server closed the connection within ms.
    bool ClosedWithin(int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (socket_.state() == QAbstractSocket::ConnectedState && elapsed.elapsed() < ms) {
            socket_.waitForReadyRead(50);
            socket_.readAll();
        }
        return socket_.state() != QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket socket_;
};

}  // namespace olvane::test
