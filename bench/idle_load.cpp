// The running program's CPU use and resident memory while it polls the Dummy rig for a while
// (60 s unless a number of seconds is given).

#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "BenchSupport.h"

using namespace olvane;

namespace {
// utime + stime in clock ticks, and the resident set in kB.
std::pair<long long, long long> Usage(qint64 pid) {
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
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    test::TestFolder folder;
    bench::PrepareDummy(folder, "SMeter=1\r\n");
    test::BusSession bus;
    test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient client(bus.Address(), "bench");
    if (!client.WaitForPanel()) return 1;
    const qint64 pid = program.Process().processId();
    const auto [startTicks, startRss] = Usage(pid);
    long long peakRss = startRss;
    for (int i = 0; i < seconds; ++i) {
        QThread::sleep(1);
        peakRss = std::max(peakRss, Usage(pid).second);
    }
    const auto [endTicks, endRss] = Usage(pid);
    const double cpu = 100.0 * (endTicks - startTicks) / sysconf(_SC_CLK_TCK) / seconds;
    std::printf("polling the Dummy rig (S-meter on) for %d s\n", seconds);
    std::printf("CPU: %.2f %% of one core\n", cpu);
    std::printf("resident memory: %lld kB at start, %lld kB at end, %lld kB peak\n", startRss,
                endRss, peakRss);
    client.Request(12);
    program.WaitForExit();
    return 0;
}
