#pragma once
// hamlib's own rigctld on a free loopback port, for comparisons: started with the given model
// (the Dummy by default), ended by process id. Available() is false when rigctld is not installed
// or did not come up.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>

#include "ChildProcess.h"

namespace olvane::test {

class RigctldProcess {
public:
    explicit RigctldProcess(const QStringList& extraArguments = {"-m", "1"}) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("rigctld"));
        if (program.isEmpty()) return;
        {
            QTcpServer probe;  // a free port, released again for rigctld
            if (!probe.listen(QHostAddress::LocalHost)) return;
            port_ = probe.serverPort();
        }
        DieWithTest(process_);
        process_.start(
            program, extraArguments + QStringList{"-T", "127.0.0.1", "-t", QString::number(port_)});
        if (!process_.waitForStarted(5000)) return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            socket_.connectToHost(QHostAddress::LocalHost, port_);
            if (socket_.waitForConnected(200)) break;
            socket_.abort();
            QThread::msleep(50);
        }
    }
    ~RigctldProcess() {
        socket_.abort();
        if (process_.state() == QProcess::NotRunning) return;
        SignalChild(process_, SIGTERM);
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }
    bool Available() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    quint16 Port() const { return port_; }

    // Sends one command line and reads count answer lines; empty on a failure.
    QStringList Ask(const QByteArray& line, int count = 1) {
        socket_.write(line + '\n');
        socket_.waitForBytesWritten(2000);
        QStringList answer;
        while (answer.size() < count) {
            if (!socket_.canReadLine() && !socket_.waitForReadyRead(2000)) return {};
            while (socket_.canReadLine() && answer.size() < count)
                answer << QString::fromLatin1(socket_.readLine()).trimmed();
        }
        return answer;
    }

private:
    QProcess process_;
    QTcpSocket socket_;
    quint16 port_ = 0;
};

}  // namespace olvane::test
