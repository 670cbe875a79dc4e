// How long the window thread stalls while the radio stops answering, and how long until the
// panel shows OFF LINE. The panel core runs here on our IC-7300 emulator at 19200 baud with the
// model's time-out and retries (1000 ms, 3) and the S-meter on; a 10 ms timer on the window
// thread measures its own lateness (the longest stall) while the radio answers, then goes silent,
// and, in a second run, disappears (its port closes as an unplugged USB cable's does).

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
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(
        "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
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
        radio.stop();
    else
        radio.setSilent(true);
    qint64 offLineAfter = -1;
    Watch failing;
    failing.Run(15000, [&] {
        if (offLineAfter < 0 && f.panel->DisplayText() == "OFF LINE")
            offLineAfter = sinceStop.elapsed();
    });
    std::printf("%-12s %22lld %22lld %24lld\n", what, static_cast<long long>(answering.worstMs),
                static_cast<long long>(failing.worstMs), static_cast<long long>(offLineAfter));
    f.panel->Timer().stop();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("IC-7300 emulator, 19200 baud, time-out 1000 ms, 3 retries, S-meter on\n");
    std::printf("%-12s %22s %22s %24s\n", "radio", "worst stall answering", "worst stall failing",
                "OFF LINE after (ms)");
    RunScenario("silent", false);
    RunScenario("unplugged", true);
    return 0;
}
