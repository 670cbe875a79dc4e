// How long the window thread stalls while the radio stops answering, how long until the panel
// shows OFF LINE, how long it stalls while the program looks for the radio, and how long after
// the radio answers again (or its port comes back) the panel is on line. The panel core runs
// here on our IC-7300 emulator at 19200 baud with the model's time-out and retries (1000 ms, 3)
// and the S-meter on; a 10 ms timer on the window thread measures its own lateness (the longest
// stall) while the radio answers, then goes silent, and, in a second run, disappears (its port,
// reached by a link as udev's, closes as an unplugged USB cable's does and comes back).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "CivEmulator.h"
#include "support/PanelFixture.h"

using namespace olvane;

namespace {

constexpr int kProbeMs = 10;

// The longest lateness of a 10 ms timer while the event loop runs for ms.
struct Watch {
    qint64 worstMs = 0;
    void Run(int ms, const std::function<void()>& each = {}) {
        QElapsedTimer since;
        since.start();
        QElapsedTimer total;
        total.start();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            worstMs = std::max(worstMs, since.restart() - kProbeMs);
            if (each) each();
        });
        probe.start(kProbeMs);
        while (total.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

void RunScenario(const char* what, bool unplug) {
    test::TestFolder links;
    civemu::CivEmulator radio;
    radio.setLinkPath(links.Path("ttyUSB0").toStdString());
    radio.start();
    test::PanelFixture f("RTX=3073\r\nPorta=1\r\nPortaNome=" + links.Path("ttyUSB0").toLocal8Bit() +
                         "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\nSMeter=1\r\n");
    if (!f.OpenPanel()) {
        std::printf("%-12s the panel did not open\n", what);
        return;
    }
    f.panel->Timer().start();

    Watch answering;
    answering.Run(5000);

    QElapsedTimer sinceStop;
    sinceStop.start();
    if (unplug)
        radio.unplug();
    else
        radio.setSilent(true);
    qint64 offLineAfter = -1;
    Watch failing;
    failing.Run(15000, [&] {
        if (offLineAfter < 0 && f.panel->DisplayText() == "OFF LINE")
            offLineAfter = sinceStop.elapsed();
    });
    // Off line the program looks for the radio every 2 s.
    Watch looking;
    looking.Run(6000);

    QElapsedTimer sinceBack;
    sinceBack.start();
    if (unplug)
        radio.plug();
    else
        radio.setSilent(false);
    qint64 onLineAfter = -1;
    Watch returning;
    returning.Run(15000, [&] {
        if (onLineAfter < 0 && f.panel->DisplayText() != "OFF LINE")
            onLineAfter = sinceBack.elapsed();
    });
    std::printf("%-10s %10lld %10lld %10lld %10lld %10lld %10lld\n", what,
                static_cast<long long>(answering.worstMs), static_cast<long long>(failing.worstMs),
                static_cast<long long>(offLineAfter), static_cast<long long>(looking.worstMs),
                static_cast<long long>(onLineAfter), static_cast<long long>(returning.worstMs));
    f.panel->Timer().stop();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("IC-7300 emulator, 19200 baud, time-out 1000 ms, 3 retries, S-meter on\n");
    std::printf(
        "stalls: the window thread's longest lateness (ms) while the radio answers, while\n"
        "it fails, while the program looks for it, and while the panel comes back\n");
    std::printf("%-10s %10s %10s %10s %10s %10s %10s\n", "radio", "stall ok", "stall fail",
                "offline ms", "stall look", "online ms", "stall back");
    RunScenario("silent", false);
    RunScenario("unplugged", true);
    return 0;
}
