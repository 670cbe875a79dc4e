// Start-up time: from starting the process to the first frequency read from the Dummy rig
// (its trace line), and to the panel answering on the bus. Median over a few starts.

#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchSupport.h"

using namespace olvane;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> toFrequency, toBus;
    for (int run = 0; run < runs; ++run) {
        test::TestFolder folder;
        bench::PrepareDummy(folder, "Log=trace.txt\r\n");
        test::BusSession bus;
        QElapsedTimer timer;
        timer.start();
        test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        test::RunningProgram::WaitFor(
            [&] { return folder.Read("trace.txt").contains("LeggiFrequenza - Codice 0"); }, 30000);
        toFrequency.push_back(timer.elapsed());
        test::PanelClient client(bus.Address(), "bench");
        client.WaitForPanel();
        toBus.push_back(timer.elapsed());
        client.Request(12);
        program.WaitForExit();
    }
    const bench::Stats f = bench::Summarize(toFrequency);
    const bench::Stats b = bench::Summarize(toBus);
    std::printf("%d starts on the Dummy rig\n", runs);
    std::printf("process start -> first frequency read: median %.0f ms (max of runs %.0f ms)\n",
                f.median, f.p95);
    std::printf("process start -> panel on the bus:     median %.0f ms (max of runs %.0f ms)\n",
                b.median, b.p95);
    return 0;
}
