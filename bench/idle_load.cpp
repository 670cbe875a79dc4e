// The running program's CPU use and resident memory while it polls the Dummy rig for a while
// (60 s unless a number of seconds is given).

#include <unistd.h>
#include <QCoreApplication>
#include <QThread>

#include "BenchSupport.h"

using namespace olvane;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    bench::DummyProgram dummy("SMeter=1\r\n");
    if (!dummy.Up()) return 1;
    test::RunningProgram& program = dummy.program;
    test::PanelClient& client = dummy.client;
    const qint64 pid = program.Process().processId();
    const auto [startTicks, startRss] = bench::ProcessUsage(pid);
    long long peakRss = startRss;
    for (int i = 0; i < seconds; ++i) {
        QThread::sleep(1);
        peakRss = std::max(peakRss, bench::ProcessUsage(pid).second);
    }
    const auto [endTicks, endRss] = bench::ProcessUsage(pid);
    const double cpu = 100.0 * (endTicks - startTicks) / sysconf(_SC_CLK_TCK) / seconds;
    std::printf("polling the Dummy rig (S-meter on) for %d s\n", seconds);
    std::printf("CPU: %.2f %% of one core\n", cpu);
    // kB as the kernel counts them (KiB), and MiB.
    std::printf("resident memory: %lld kB at start, %lld kB at end, %lld kB peak (%.1f MiB)\n",
                startRss, endRss, peakRss, peakRss / 1024.0);
    client.Request(12);
    program.WaitForExit();
    return 0;
}
