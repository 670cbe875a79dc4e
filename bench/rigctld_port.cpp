// `f` round trips on one TCP connection: the panel's rigctld-compatible port (on the Dummy rig)
// against hamlib's own `rigctld -m 1`, median and p95 over 1,000 checked requests after a
// warm-up, with the ratio (ours / rigctld's). Both answer `f` without touching the radio: the
// panel from its state, rigctld from hamlib's cache.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"
#include "support/RigctldProcess.h"

using namespace olvane;

namespace {
constexpr int kCalls = 1000;
constexpr int kWarmUp = 50;

// One request line and its one answer line.
QByteArray Ask(QTcpSocket& socket, const QByteArray& line) {
    socket.write(line + '\n');
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(2000)) return {};
    return socket.readLine().trimmed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost)) port = probe.serverPort();
    }
    bench::DummyProgram dummy("RigctldEnable=1\r\nRigctldPort=" + QByteArray::number(port) +
                              "\r\n");
    if (!dummy.UpWithServer(port)) return 1;
    QTcpSocket ours;
    ours.connectToHost(QHostAddress::LocalHost, port);
    if (!ours.waitForConnected(5000) || Ask(ours, "F 7074000") != "RPRT 0") {
        std::fprintf(stderr, "the rigctld port did not answer\n");
        return 1;
    }
    const bench::Series mine = bench::Measure([&](int) { return Ask(ours, "f") == "7074000"; });

    test::RigctldProcess rigctld;
    bench::Series theirs;
    if (rigctld.Available()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, rigctld.Port());
        socket.waitForConnected(5000);
        Ask(socket, "F 7074000");
        theirs = bench::Measure([&](int) { return Ask(socket, "f") == "7074000"; });
    }

    std::printf("f round trips, one connection, %d requests (microseconds)\n", kCalls);
    std::printf("%-30s %9s %9s\n", "", "median", "p95");
    std::printf("%-30s %9.1f %9.1f\n", "Olvane rigctld port", mine.stats.median, mine.stats.p95);
    if (rigctld.Available()) {
        std::printf("%-30s %9.1f %9.1f\n", "rigctld -m 1", theirs.stats.median, theirs.stats.p95);
        std::printf("ratio (ours / rigctld): median %.2f, p95 %.2f\n",
                    theirs.stats.median > 0 ? mine.stats.median / theirs.stats.median : 0.0,
                    theirs.stats.p95 > 0 ? mine.stats.p95 / theirs.stats.p95 : 0.0);
    } else {
        std::printf("rigctld not found: no comparison\n");
    }
    if (mine.failed || theirs.failed)
        std::printf("failed requests: ours %d, rigctld %d\n", mine.failed, theirs.failed);
    return 0;
}
