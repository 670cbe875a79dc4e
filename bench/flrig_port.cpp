// Round trips on the panel's flrig-compatible port beside its rigctld-compatible port, in the
// same run of the program on the Dummy rig, each on one kept-alive connection: rig.get_vfo
// (XML-RPC over HTTP, as fldigi polls it) against `f`, taking turns, median and p95 over 1,000
// checked requests of each after a warm-up, with the ratio. Both answer from the panel's state.
// Then the changes that reach the radio: rig.set_vfo against `F`, 200 of each.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "support/FlrigClient.h"
#include "support/LanClient.h"

using namespace olvane;

namespace {

// One request line and its one answer line.
QByteArray Ask(QTcpSocket& socket, const QByteArray& line) {
    socket.write(line + '\n');
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(2000)) return {};
    return socket.readLine().trimmed();
}

QByteArray Hz(int hz) {
    return "<double>" + QByteArray::number(hz) + "</double>";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const quint16 flrigPort = test::FreePort();
    const quint16 rigctldPort = test::FreePort();
    bench::DummyProgram dummy(
        "FlrigEnable=1\r\nFlrigPort=" + QByteArray::number(flrigPort) +
        "\r\nRigctldEnable=1\r\nRigctldPort=" + QByteArray::number(rigctldPort) + "\r\n");
    if (!dummy.UpWithServer(flrigPort) || !dummy.UpWithServer(rigctldPort)) return 1;

    test::FlrigClient flrig(flrigPort);
    QTcpSocket rigctld;
    rigctld.connectToHost(QHostAddress::LocalHost, rigctldPort);
    if (!flrig.Connected() || flrig.Call("rig.set_vfo", {Hz(7074000)}) != "1" ||
        !rigctld.waitForConnected(5000) || Ask(rigctld, "f") != "7074000") {
        std::fprintf(stderr, "the ports did not answer\n");
        return 1;
    }
    // The two reads take turns, so that whatever else the machine does weighs on both alike.
    bench::Series get;
    bench::Series f;
    {
        std::vector<double> flrigSamples;
        std::vector<double> rigctldSamples;
        QElapsedTimer timer;
        const auto time = [&](const std::function<bool()>& call, std::vector<double>& samples,
                              bench::Series& series, bool counted) {
            timer.start();
            const bool ok = call();
            const double us = timer.nsecsElapsed() / 1000.0;
            if (!counted) return;
            if (ok)
                samples.push_back(us);
            else
                ++series.failed;
        };
        const auto readFlrig = [&] { return flrig.Call("rig.get_vfo") == "7074000"; };
        const auto readRigctld = [&] { return Ask(rigctld, "f") == "7074000"; };
        for (int i = 0; i < 1050; ++i) {
            const bool counted = i >= 50;  // after a warm-up
            if (i % 2) {
                time(readFlrig, flrigSamples, get, counted);
                time(readRigctld, rigctldSamples, f, counted);
            } else {
                time(readRigctld, rigctldSamples, f, counted);
                time(readFlrig, flrigSamples, get, counted);
            }
        }
        get.stats = bench::Summarize(flrigSamples);
        f.stats = bench::Summarize(rigctldSamples);
    }

    std::printf("reads of the frequency, one connection each, 1000 requests (microseconds)\n");
    std::printf("%-36s %9s %9s\n", "", "median", "p95");
    std::printf("%-36s %9.1f %9.1f\n", "flrig port rig.get_vfo", get.stats.median, get.stats.p95);
    std::printf("%-36s %9.1f %9.1f\n", "rigctld port f", f.stats.median, f.stats.p95);
    std::printf("ratio (flrig / rigctld): median %.2f, p95 %.2f\n",
                f.stats.median > 0 ? get.stats.median / f.stats.median : 0.0,
                f.stats.p95 > 0 ? get.stats.p95 / f.stats.p95 : 0.0);

    // Changes: each call moves the frequency, so every one is a real write.
    constexpr int kChanges = 200;
    bench::Series set = bench::Measure(
        [&](int i) { return flrig.Call("rig.set_vfo", {Hz(7000000 + i % 50 * 100)}) == "1"; },
        kChanges, 10);
    bench::Series F = bench::Measure(
        [&](int i) {
            return Ask(rigctld, "F " + QByteArray::number(7000000 + i % 50 * 100)) == "RPRT 0";
        },
        kChanges, 10);
    std::printf("\nfrequency changes, one connection each, %d requests (microseconds)\n", kChanges);
    std::printf("%-36s %9.1f %9.1f\n", "flrig port rig.set_vfo", set.stats.median, set.stats.p95);
    std::printf("%-36s %9.1f %9.1f\n", "rigctld port F", F.stats.median, F.stats.p95);
    for (const auto& [name, series] : {std::pair{"rig.get_vfo", &get}, std::pair{"f", &f},
                                       std::pair{"rig.set_vfo", &set}, std::pair{"F", &F}})
        if (series->failed) std::printf("failed %s requests: %d\n", name, series->failed);
    return 0;
}
