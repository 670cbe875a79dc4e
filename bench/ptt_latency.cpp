// How fast a keying reaches the radio: D-Bus request 15 (key, then unkey) to the running program
// on our IC-7300 emulator, from the call until the emulator holds the new transmit state, beside
// hamlib's own rig_set_ptt called in this process on a second emulator. Median and p95 over 200
// of each, in milliseconds.

#include <hamlib/rig.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "CivEmulator.h"

using namespace olvane;

namespace {

constexpr int kRounds = 200;

// Microseconds until the emulator's transmit state is on, at most 2 s.
double UntilKeyed(const civemu::CivEmulator& radio, bool on, const QElapsedTimer& since) {
    while (radio.state().ptt != on) {
        if (since.elapsed() > 2000) return -1;
        QThread::usleep(100);
    }
    return since.nsecsElapsed() / 1e6;
}

void Print(const char* what, std::vector<double> on, std::vector<double> off) {
    const bench::Stats a = bench::Summarize(std::move(on));
    const bench::Stats b = bench::Summarize(std::move(off));
    std::printf("%-34s on: median %6.2f ms p95 %6.2f ms   off: median %6.2f ms p95 %6.2f ms\n",
                what, a.median, a.p95, b.median, b.p95);
}

// Keys and unkeys kRounds times through key(on), timing each until the emulator follows.
void Rounds(const char* what, const civemu::CivEmulator& radio,
            const std::function<void(bool)>& key) {
    std::vector<double> on, off;
    for (int i = 0; i < kRounds; ++i) {
        for (bool k : {true, false}) {
            QElapsedTimer since;
            since.start();
            key(k);
            (k ? on : off).push_back(UntilKeyed(radio, k, since));
        }
    }
    Print(what, std::move(on), std::move(off));
}

void Program() {
    civemu::CivEmulator radio;
    radio.start();
    test::TestFolder folder;
    folder.Write("Olvane.ini",
                 "[Setup]\r\nLanguage=English.lng\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" +
                     QByteArray::fromStdString(radio.slavePath()) +
                     "\r\nBaud=19200\r\nPTTViaCAT=1\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
    test::BusSession bus;
    test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient client(bus.Address(), "bench");
    if (!client.WaitForPanel() ||
        !test::RunningProgram::WaitFor([&] { return client.Request(0) > 0; })) {
        std::printf("the program did not start\n");
        return;
    }
    Rounds("request 15 to the running program", radio,
           [&](bool on) { client.Request(15, on ? 1 : 0); });
    client.Request(12);
    program.WaitForExit();
}

void Hamlib() {
    civemu::CivEmulator radio;
    radio.start();
    rig_set_debug(RIG_DEBUG_NONE);
    RIG* rig = rig_init(3073);
    rig_set_conf(rig, rig_token_lookup(rig, "rig_pathname"), radio.slavePath().c_str());
    rig_set_conf(rig, rig_token_lookup(rig, "serial_speed"), "19200");
    if (rig_open(rig) != RIG_OK) {
        std::printf("hamlib did not open the emulator\n");
        return;
    }
    Rounds("rig_set_ptt in process (hamlib)", radio,
           [&](bool on) { rig_set_ptt(rig, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF); });
    rig_close(rig);
    rig_cleanup(rig);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Hamlib();
    Program();
    return 0;
}
