// `f` round trips on one TCP connection: the panel's rigctld-compatible port (on the Dummy rig)
// against hamlib's own `rigctld -m 1`, median and p95 over 1,000 checked requests after a
// warm-up, with the ratio (ours / rigctld's). Both answer `f` without touching the radio: the
// panel from its state, rigctld from hamlib's cache. Then the changes that reach the radio: `F`
// (the frequency) and, with split on, `I` (the transmit frequency, which goes through hamlib's
// split call), 200 of each on both servers.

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

    // Changes: each call moves the frequency, so every one is a real write.
    constexpr int kChanges = 200;
    const auto change = [](QTcpSocket& socket, const char* command, int base) {
        return bench::Measure(
            [&socket, command, base](int i) {
                return Ask(socket, QByteArray(command) + ' ' +
                                       QByteArray::number(base + i % 50 * 100)) == "RPRT 0";
            },
            kChanges, 10);
    };
    QTcpSocket reference;
    if (rigctld.Available()) {
        reference.connectToHost(QHostAddress::LocalHost, rigctld.Port());
        reference.waitForConnected(5000);
    }
    const bench::Series mineF = change(ours, "F", 7000000);
    const bench::Series theirsF =
        rigctld.Available() ? change(reference, "F", 7000000) : bench::Series{};
    Ask(ours, "S 1 VFOB");
    if (rigctld.Available()) Ask(reference, "S 1 VFOB");
    const bench::Series mineI = change(ours, "I", 7010000);
    const bench::Series theirsI =
        rigctld.Available() ? change(reference, "I", 7010000) : bench::Series{};
    std::printf("\nchanges, one connection, %d requests each (microseconds)\n", kChanges);
    std::printf("%-30s %9s %9s   %-14s %9s %9s\n", "Olvane rigctld port", "median", "p95",
                "rigctld -m 1", "median", "p95");
    const auto row = [&](const char* name, const bench::Series& a, const bench::Series& b) {
        std::printf("%-30s %9.1f %9.1f   %-14s %9.1f %9.1f\n", name, a.stats.median, a.stats.p95,
                    "", b.stats.median, b.stats.p95);
        if (a.failed || b.failed)
            std::printf("  failed: ours %d, rigctld %d\n", a.failed, b.failed);
    };
    row("F (frequency)", mineF, theirsF);
    row("I (transmit frequency, split)", mineI, theirsI);
    return 0;
}
