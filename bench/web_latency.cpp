// How fast the web page follows the panel and drives the radio, through the running program,
// with a WebSocket client as the page:
//  - panel -> page: a frequency set on the panel (D-Bus request 1, which returns once the panel
//    has written it) until the page's state message shows it, on the Dummy rig (no radio time)
//    and on our IC-7300 emulator (in this process, 19200 baud);
//  - page -> radio: a tuning step sent as the page sends a click, and a typed frequency, until
//    the emulator holds the new frequency; beside hamlib's own rig_set_freq called in this
//    process on a second emulator, the floor of any frequency change.
// Median and p95 over 200 of each, in milliseconds.

#include <hamlib/rig.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "CivEmulator.h"

using namespace olvane;

namespace {

constexpr int kRounds = 200;
constexpr int kWarmUp = 10;

// Runs events until done() or ms pass; false on time-out.
bool Until(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void Print(const char* what, const std::vector<double>& samples, int failed) {
    const bench::Stats s = bench::Summarize(samples);
    std::printf("%-44s median %7.2f ms   p95 %7.2f ms", what, s.median, s.p95);
    if (failed) std::printf("   (%d not seen in 3 s)", failed);
    std::printf("\n");
}

// The program with its web page on port, rig the [Setup] lines naming the radio; a page
// connected to it, the last frequency its state messages showed, and the page's messages.
struct Run {
    Run(quint16 port, const QByteArray& rig)
        : prepared(
              (folder.Write("Olvane.ini", "[Setup]\r\nLanguage=English.lng\r\n" + rig +
                                              "WebEnable=1\r\nWebPort=" + QByteArray::number(port) +
                                              "\r\n[AudioRecorder]\r\nAbilitato=0\r\n"),
               true)),
          program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}}),
          client(bus.Address(), "bench"),
          page(QStringLiteral("http://127.0.0.1:%1").arg(port)) {
        QObject::connect(&page, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            if (m["t"] == "state") shown = m["frequency"].toInt();
        });
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [this] { page.sendTextMessage(QStringLiteral("{\"op\":\"hb\"}")); });
        heartbeat.start(500);
        if (!client.WaitForPanel() ||
            !test::RunningProgram::WaitFor([&] { return client.Request(0) > 0; })) {
            std::fprintf(stderr, "the program did not start\n");
            return;
        }
        up = test::RunningProgram::WaitFor([&] {
            if (page.state() == QAbstractSocket::UnconnectedState)
                page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
            QCoreApplication::processEvents();
            return shown > 0;
        });
        if (!up) std::fprintf(stderr, "the web page did not answer on port %u\n", unsigned(port));
    }
    ~Run() {
        page.close();
        client.Request(12);
        program.WaitForExit();
    }
    void Send(const QJsonObject& m) {
        page.sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
    }
    // Panel -> page, kRounds times.
    void PanelToPage(const char* what) {
        std::vector<double> samples, afterCall;
        int failed = 0;
        for (int i = 0; i < kWarmUp + kRounds; ++i) {
            const int hz = 7000000 + (i % 2) * 1000 + i * 10;
            QElapsedTimer t;
            t.start();
            client.Request(1, hz);
            const double called = t.nsecsElapsed() / 1e6;
            const bool seen = Until([&] { return shown == hz; });
            if (i < kWarmUp) continue;
            if (seen) {
                samples.push_back(t.nsecsElapsed() / 1e6);
                afterCall.push_back(samples.back() - called);
            } else {
                ++failed;
            }
        }
        Print(what, samples, failed);
        Print("  the page updated after the panel's write", afterCall, 0);
    }

    test::TestFolder folder;
    test::BusSession bus;
    bool prepared;
    test::RunningProgram program;
    test::PanelClient client;
    QWebSocket page;
    QTimer heartbeat;
    int shown = 0;
    bool up = false;
};

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// Frequency changes until the emulator holds each, kRounds times: change(i) asks for frequency i.
void ToRadio(const char* what, const civemu::CivEmulator& radio,
             const std::function<std::uint64_t(int)>& change) {
    std::vector<double> samples;
    int failed = 0;
    for (int i = 0; i < kWarmUp + kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        const std::uint64_t want = change(i);
        const bool seen = Until([&] { return radio.state().a.frequencyHz == want; });
        if (i < kWarmUp) continue;
        if (seen)
            samples.push_back(t.nsecsElapsed() / 1e6);
        else
            ++failed;
    }
    Print(what, samples, failed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("web page, %d rounds each\n", kRounds);
    {
        Run dummy(FreePort(), "RTX=1\r\nPorta=1\r\n");
        if (!dummy.up) return 1;
        dummy.PanelToPage("Dummy rig: panel frequency -> page updated");
    }
    civemu::CivEmulator radio;
    radio.start();
    {
        Run ic7300(FreePort(), "RTX=3073\r\nPorta=1\r\nPortaNome=" +
                                   QByteArray::fromStdString(radio.slavePath()) +
                                   "\r\nBaud=19200\r\n");
        if (!ic7300.up) return 1;
        ic7300.PanelToPage("IC-7300: panel frequency -> page updated");
        ToRadio("IC-7300: page tuning click -> radio", radio, [&](int) {
            const std::uint64_t want = radio.state().a.frequencyHz + 10;
            ic7300.Send({{"op", "step"}, {"hz", 10}});
            return want;
        });
        ToRadio("IC-7300: page typed frequency -> radio", radio, [&](int i) {
            const std::uint64_t want = 14000000 + (i % 2) * 5000 + i;
            ic7300.Send({{"op", "frequency"}, {"hz", static_cast<qint64>(want)}, {"id", i}});
            return want;
        });
    }
    // The floor: hamlib itself on a second emulator.
    civemu::CivEmulator floor;
    floor.start();
    rig_set_debug(RIG_DEBUG_NONE);
    RIG* rig = rig_init(3073);
    rig_set_conf(rig, rig_token_lookup(rig, "rig_pathname"), floor.slavePath().c_str());
    rig_set_conf(rig, rig_token_lookup(rig, "serial_speed"), "19200");
    if (rig_open(rig) == RIG_OK) {
        ToRadio("hamlib rig_set_freq in process (floor)", floor, [&](int i) {
            const std::uint64_t want = 14000000 + (i % 2) * 5000 + i;
            rig_set_freq(rig, RIG_VFO_CURR, static_cast<freq_t>(want));
            return want;
        });
        rig_close(rig);
    } else {
        std::printf("hamlib did not open the emulator\n");
    }
    rig_cleanup(rig);
    return 0;
}
