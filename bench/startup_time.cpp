// Start-up time: from starting the process to the panel window shown (mapped on a private X
// server, Xvfb), to the first frequency read from the Dummy rig (its trace line), and to the
// panel answering on the bus. Median over a few starts.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "BenchSupport.h"
#include "support/ChildProcess.h"

using namespace olvane;

namespace {

// A private X server for the runs; empty display when Xvfb cannot be started.
class PrivateDisplay {
public:
    // Xvfb started with "-displayfd 1" prints the display number it chose on its standard output
    // once it is ready, so the constructor waits up to 5 s for the process to start and then up to
    // 10 s for that line; with no line, display_ stays empty and main skips the window
    // measurement.
    PrivateDisplay() {
        test::DieWithTest(server_);
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000)) return;
        QElapsedTimer waited;
        waited.start();
        while (!server_.canReadLine() && waited.elapsed() < 10000) server_.waitForReadyRead(100);
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) display_ = ":" + QString::fromLatin1(number);
    }
    // The server is killed and given up to 3 s to exit, so the private display lasts exactly as
    // long as this object.
    ~PrivateDisplay() {
        server_.kill();
        server_.waitForFinished(3000);
    }
    const QString& Display() const { return display_; }

    // True once a visible window whose title starts with "Olvane - " is mapped.
    bool PanelMapped() const {
        // xdotool runs on the private display; exit code 0 with some output means a visible window
        // matched the title pattern. Each call can block up to 2 s, and main polls it repeatedly.
        QProcess search;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        search.setProcessEnvironment(env);
        search.start("xdotool", {"search", "--onlyvisible", "--name", "^Olvane - "});
        search.waitForFinished(2000);
        return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
    }

private:
    QProcess server_;
    QString display_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The first argument sets the number of starts, at least 1 (atoi of a non-number gives 0,
    // raised to 1); with no argument, 5.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    PrivateDisplay display;
    std::vector<double> toShown, toFrequency, toBus;
    // Each start gets a fresh folder and its own bus session, so no run sees another's trace file
    // or panel.
    for (int run = 0; run < runs; ++run) {
        test::TestFolder folder;
        bench::PrepareDummy(folder, "Log=trace.txt\r\n");
        test::BusSession bus;
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (!display.Display().isEmpty()) {
            environment.insert("DISPLAY", display.Display());
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        // The timer starts before the program object is built, so each measurement counts from the
        // process start.
        QElapsedTimer timer;
        timer.start();
        test::RunningProgram program(folder, {}, {}, environment);
        bool frequencySeen = false;
        // Without a display the window is treated as already seen, so the wait ends on the trace
        // line alone.
        bool shownSeen = display.Display().isEmpty();
        test::RunningProgram::WaitFor(
            [&] {
                if (!shownSeen && display.PanelMapped()) {
                    shownSeen = true;
                    toShown.push_back(timer.elapsed());
                }
                if (!frequencySeen &&
                    folder.Read("trace.txt").contains("LeggiFrequenza - Codice 0")) {
                    frequencySeen = true;
                    toFrequency.push_back(timer.elapsed());
                }
                return shownSeen && frequencySeen;
            },
            30000);
        test::PanelClient client(bus.Address(), "bench");
        client.WaitForPanel();
        // Taken after the wait above, so this time is also counted from the process start, not
        // from the end of that wait.
        toBus.push_back(timer.elapsed());
        client.Request(12);
        program.WaitForExit();
    }
    std::printf("%d starts on the Dummy rig\n", runs);
    if (!toShown.empty()) {
        const bench::Stats s = bench::Summarize(toShown);
        std::printf("process start -> panel shown:          median %.0f ms (max of runs %.0f ms)\n",
                    s.median, s.p95);
    } else {
        std::printf("process start -> panel shown:          not measured (no Xvfb)\n");
    }
    const bench::Stats f = bench::Summarize(toFrequency);
    const bench::Stats b = bench::Summarize(toBus);
    std::printf("process start -> first frequency read: median %.0f ms (max of runs %.0f ms)\n",
                f.median, f.p95);
    std::printf("process start -> panel on the bus:     median %.0f ms (max of runs %.0f ms)\n",
                b.median, b.p95);
    return 0;
}
