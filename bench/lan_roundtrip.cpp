// The LAN protocol server of the running program on the Dummy rig, from one run:
//  1. CmdGetFreq on one connection, median and p95 over 1,000 checked calls after a warm-up,
//     beside hamlib's own rigctld -m 1 answering "f" on loopback, with the ratio;
//  2. the round trip of a frequency change: CmdSetFreq followed by CmdGetFreq, beside CmdQSXSplit
//     (the transmit frequency in split, as digital-mode programs send it before each
//     transmission) followed by CmdGetTXFreq, with the ratio;
//  3. one client streaming complete CmdSetFreq requests as fast as it can: whether and when it
//     is closed, the program's resident memory before, at its peak and after, and how another
//     client's CmdGetFreq fares meanwhile;
//  4. 100 clients each polling CmdGetFreq once a second for a while (60 s unless a number of
//     seconds is given): p95 and median latency, replies lost, and the program's CPU use and
//     resident memory meanwhile.
//   lan_roundtrip [seconds]

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "support/LanClient.h"
#include "support/RigctldProcess.h"

using namespace olvane;

namespace {
constexpr int kCalls = 1000;
constexpr int kWarmUp = 50;
constexpr int kPollers = 100;
const QByteArray kGetFreq = "<command:10>CmdGetFreq<parameters:0>";
const QByteArray kAnswer = "<CmdFreq:9>7,074.000";

// One blocking request on a connection of our own: the answer up to its NUL.
bool AskLan(QTcpSocket& socket, QByteArray& pending) {
    socket.write(kGetFreq);
    socket.flush();
    qsizetype end;
    while ((end = pending.indexOf('\0')) < 0) {
        if (!socket.waitForReadyRead(2000)) return false;
        pending += socket.readAll();
    }
    const bool ok = pending.left(end) == kAnswer;
    pending.remove(0, end + 1);
    return ok;
}

QByteArray Request(const QByteArray& command, const QByteArray& parameters = {}) {
    return "<command:" + QByteArray::number(command.size()) + ">" + command +
           "<parameters:" + QByteArray::number(parameters.size()) + ">" + parameters;
}

QByteArray FrequencyParameter(int khz) {
    const QByteArray value = QByteArray::number(khz) + ".000";
    return "<xcvrfreq:" + QByteArray::number(value.size()) + ">" + value;
}

// A command and the query after it in one write; true when the query's answer holds expected.
bool AskAfter(QTcpSocket& socket, QByteArray& pending, const QByteArray& requests,
              const QByteArray& expected) {
    socket.write(requests);
    socket.flush();
    qsizetype end;
    while ((end = pending.indexOf('\0')) < 0) {
        if (!socket.waitForReadyRead(5000)) return false;
        pending += socket.readAll();
    }
    const bool ok = pending.left(end).contains(expected);
    pending.remove(0, end + 1);
    return ok;
}

// The frequency and transmit-frequency round trips (section 2).
void FrequencyRoundTrips(quint16 port) {
    QTcpSocket lan;
    lan.connectToHost(QHostAddress::LocalHost, port);
    if (!lan.waitForConnected(5000)) return;
    lan.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray pending;
    constexpr int kChanges = 200;
    // Each call moves the frequency, so every one is a real change of the radio.
    const auto khzOf = [](int i) { return 14070 + i % 20; };
    const bench::Series setFreq = bench::Measure(
        [&](int i) {
            return AskAfter(
                lan, pending,
                Request("CmdSetFreq", FrequencyParameter(khzOf(i))) + Request("CmdGetFreq"),
                "14,0" + QByteArray::number(khzOf(i) - 14000) + ".000");
        },
        kChanges, 10);
    const bench::Series qsx = bench::Measure(
        [&](int i) {
            return AskAfter(
                lan, pending,
                Request("CmdQSXSplit", FrequencyParameter(khzOf(i) + 5)) + Request("CmdGetTXFreq"),
                "14,0" + QByteArray::number(khzOf(i) + 5 - 14000) + ".000");
        },
        kChanges, 10);
    std::printf("\n%d changes each, one connection, Dummy rig; times in microseconds\n", kChanges);
    std::printf("%-36s %9s %9s\n", "request and the query after it", "median", "p95");
    std::printf("%-36s %9.1f %9.1f\n", "CmdSetFreq + CmdGetFreq", setFreq.stats.median,
                setFreq.stats.p95);
    std::printf("%-36s %9.1f %9.1f   ratio to CmdSetFreq %.2f\n", "CmdQSXSplit + CmdGetTXFreq",
                qsx.stats.median, qsx.stats.p95,
                setFreq.stats.median > 0 ? qsx.stats.median / setFreq.stats.median : 0.0);
    if (setFreq.failed || qsx.failed)
        std::printf("(failed: %d / %d)\n", setFreq.failed, qsx.failed);
}

// One client floods complete CmdSetFreq requests (section 3).
void Flood(quint16 port, qint64 pid) {
    QTcpSocket flood;
    QTcpSocket other;
    flood.connectToHost(QHostAddress::LocalHost, port);
    other.connectToHost(QHostAddress::LocalHost, port);
    if (!flood.waitForConnected(5000) || !other.waitForConnected(5000)) return;
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += Request("CmdSetFreq", FrequencyParameter(7000 + i % 100));
    const long long before = bench::ProcessUsage(pid).second;
    long long peak = before;
    qint64 sent = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<double> otherAnswers;
    QByteArray pending;
    constexpr qint64 kLimitMs = 10000;
    while (flood.state() == QAbstractSocket::ConnectedState && elapsed.elapsed() < kLimitMs) {
        if (flood.bytesToWrite() < 4 * block.size()) {
            flood.write(block);
            sent += block.size();
        }
        flood.waitForBytesWritten(10);
        QElapsedTimer asked;
        asked.start();
        if (AskAfter(other, pending, kGetFreq, "<CmdFreq:"))
            otherAnswers.push_back(asked.nsecsElapsed() / 1000.0);
        peak = std::max(peak, bench::ProcessUsage(pid).second);
    }
    const bool closed = flood.state() != QAbstractSocket::ConnectedState;
    const qint64 floodMs = elapsed.elapsed();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const long long after = bench::ProcessUsage(pid).second;
    const bench::Stats answers = bench::Summarize(otherAnswers);
    std::printf("\none client streaming complete CmdSetFreq requests (at most %lld s)\n",
                kLimitMs / 1000);
    std::printf("flooding client %s after %lld ms and %lld kB sent\n",
                closed ? "closed by the program" : "still connected", floodMs, sent / 1024);
    std::printf("program resident memory: %lld kB before, %lld kB peak, %lld kB 2 s after\n",
                before, peak, after);
    std::printf(
        "another client's CmdGetFreq meanwhile: %zu answered, median %.1f us, p95 %.1f us\n",
        otherAnswers.size(), answers.median, answers.p95);
}

// A client that polls once a second, at its own phase.
struct Poller {
    QTcpSocket socket;
    QTimer timer;
    QByteArray pending;
    QElapsedTimer sentAt;
    bool waiting = false;
    int sent = 0;
    int answered = 0;
    int wrong = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    const quint16 port = test::FreePort();
    bench::DummyProgram dummy("LanProtocolEnable=1\r\nLanProtocolPort=" + QByteArray::number(port) +
                              "\r\n");
    if (!dummy.UpWithServer(port)) return 1;
    test::RunningProgram& program = dummy.program;
    test::PanelClient& client = dummy.client;
    client.Request(1, 7074000);

    // 1. One connection, sequential requests.
    QTcpSocket lan;
    lan.connectToHost(QHostAddress::LocalHost, port);
    if (!lan.waitForConnected(5000)) {
        std::fprintf(stderr, "the LAN server did not answer on port %u\n", port);
        return 1;
    }
    lan.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray pending;
    const bench::Series ours = bench::Measure([&](int) { return AskLan(lan, pending); });
    lan.disconnectFromHost();

    test::RigctldProcess rigctld;
    bench::Series theirs;
    if (rigctld.Available())
        theirs = bench::Measure([&](int) { return rigctld.Ask("f").value(0).toLongLong() > 0; });

    std::printf("%d calls each after %d to warm up, Dummy rig; times in microseconds\n", kCalls,
                kWarmUp);
    std::printf("%-28s %9s %9s   %-24s %9s %9s   %6s\n", "LAN protocol", "median", "p95",
                "rigctld -m 1 over TCP", "median", "p95", "ratio");
    std::printf("%-28s %9.1f %9.1f   ", "CmdGetFreq, one connection", ours.stats.median,
                ours.stats.p95);
    if (rigctld.Available())
        std::printf("%-24s %9.1f %9.1f   %6.2f", "f, cache as shipped", theirs.stats.median,
                    theirs.stats.p95,
                    theirs.stats.median > 0 ? ours.stats.median / theirs.stats.median : 0.0);
    else
        std::printf("%-24s %9s %9s   %6s", "rigctld not found", "-", "-", "-");
    if (ours.failed || theirs.failed)
        std::printf("   (failed: %d / %d)", ours.failed, theirs.failed);
    std::printf("\n");

    FrequencyRoundTrips(port);
    Flood(port, program.Process().processId());
    client.Request(1, 7074000);

    // 4. Many clients polling once a second.
    std::vector<std::unique_ptr<Poller>> pollers;
    std::vector<double> latencies;
    QRandomGenerator random(52002);
    for (int i = 0; i < kPollers; ++i) {
        auto p = std::make_unique<Poller>();
        Poller* poller = p.get();
        p->socket.connectToHost(QHostAddress::LocalHost, port);
        if (!p->socket.waitForConnected(5000)) {
            std::fprintf(stderr, "client %d could not connect\n", i);
            return 1;
        }
        p->socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(&p->socket, &QTcpSocket::readyRead, [poller, &latencies] {
            poller->pending += poller->socket.readAll();
            qsizetype end;
            while ((end = poller->pending.indexOf('\0')) >= 0) {
                if (poller->waiting) {
                    latencies.push_back(poller->sentAt.nsecsElapsed() / 1000.0);
                    poller->waiting = false;
                }
                if (poller->pending.left(end) == kAnswer)
                    ++poller->answered;
                else
                    ++poller->wrong;
                poller->pending.remove(0, end + 1);
            }
        });
        p->timer.setInterval(1000);
        QObject::connect(&p->timer, &QTimer::timeout, [poller] {
            poller->socket.write(kGetFreq);
            poller->socket.flush();
            poller->sentAt.start();
            poller->waiting = true;
            ++poller->sent;
        });
        QTimer::singleShot(random.bounded(1000), &p->timer, [poller] { poller->timer.start(); });
        pollers.push_back(std::move(p));
    }

    const qint64 pid = program.Process().processId();
    const auto [startTicks, startRss] = bench::ProcessUsage(pid);
    long long peakRss = startRss;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout,
                     [&] { peakRss = std::max(peakRss, bench::ProcessUsage(pid).second); });
    sample.start(1000);
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000LL)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const auto [endTicks, endRss] = bench::ProcessUsage(pid);
    for (auto& p : pollers) p->timer.stop();
    // The last requests get their answers.
    QElapsedTimer grace;
    grace.start();
    while (grace.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);

    int sent = 0, answered = 0, wrong = 0;
    for (const auto& p : pollers) {
        sent += p->sent;
        answered += p->answered;
        wrong += p->wrong;
    }
    const bench::Stats polled = bench::Summarize(latencies);
    const double cpu = 100.0 * (endTicks - startTicks) / sysconf(_SC_CLK_TCK) / seconds;
    std::printf("\n%d clients polling CmdGetFreq at 1 Hz for %d s\n", kPollers, seconds);
    std::printf("latency: median %.1f us, p95 %.1f us\n", polled.median, polled.p95);
    std::printf("requests %d, answered %d, wrong %d, lost %d\n", sent, answered, wrong,
                sent - answered - wrong);
    std::printf(
        "program: CPU %.2f %% of one core; resident memory %lld kB at start, %lld kB "
        "at end, %lld kB peak\n",
        cpu, startRss, endRss, peakRss);

    pollers.clear();
    client.Request(12);
    program.WaitForExit();
    return 0;
}
