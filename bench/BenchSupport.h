#pragma once
// Shared pieces of the benchmarks: a data folder prepared for the Dummy rig, the program
// started on a private bus, and simple statistics.

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/TestFolder.h"

namespace olvane::bench {

inline void PrepareDummy(const test::TestFolder& folder, const char* extra = "") {
    folder.Write(
        "Olvane.ini",
        QByteArray("[AudioRecorder]\r\nAbilitato=0\r\n[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\n"
                   "Porta=1\r\n") +
            extra);
}

// The program on the Dummy rig (extra: more lines of its settings) on a private bus, and a
// client of it there.
struct DummyProgram {
    explicit DummyProgram(const QByteArray& extra = {})
        : prepared((PrepareDummy(folder, extra.constData()), true)),
          program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}}),
          client(bus.Address(), "bench") {}
    // False, and said on standard error, when the program did not come up on its bus.
    bool Up() {
        if (client.WaitForPanel()) return true;
        std::fprintf(stderr, "the program did not come up\n");
        return false;
    }
    // Up, and a server of the program listening on the loopback port (its servers start once
    // the radio is open, which may be after the panel is on the bus).
    bool UpWithServer(quint16 port) {
        if (!Up()) return false;
        if (test::RunningProgram::WaitFor([port] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port);
                return probe.waitForConnected(200);
            }))
            return true;
        std::fprintf(stderr, "nothing listens on port %u\n", unsigned(port));
        return false;
    }

    test::TestFolder folder;
    test::BusSession bus;
    bool prepared;
    test::RunningProgram program;
    test::PanelClient client;
};

struct Stats {
    double median = 0;
    double p95 = 0;
};

inline Stats Summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2],
            samples[std::min(samples.size() - 1, samples.size() * 95 / 100)]};
}

struct Series {
    Stats stats;
    int failed = 0;
};

// Times call(i) `calls` times after `warmUp` calls (microseconds); a call returning false is
// counted, not timed.
inline Series Measure(const std::function<bool(int)>& call, int calls = 1000, int warmUp = 50) {
    for (int i = 0; i < warmUp; ++i) call(i);
    std::vector<double> samples;
    samples.reserve(calls);
    Series s;
    QElapsedTimer timer;
    for (int i = 0; i < calls; ++i) {
        timer.start();
        const bool ok = call(i);
        const double us = timer.nsecsElapsed() / 1000.0;
        if (ok)
            samples.push_back(us);
        else
            ++s.failed;
    }
    s.stats = Summarize(samples);
    return s;
}

// A process's CPU time so far (utime + stime, in clock ticks) and its resident set (kB).
inline std::pair<long long, long long> ProcessUsage(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    long long ticks = 0;
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    long long rss = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return {ticks, rss};
}

}  // namespace olvane::bench
