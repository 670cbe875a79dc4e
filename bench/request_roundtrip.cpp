// Request round trip over D-Bus, against the same hamlib call made in-process.
// Prints median and p95 over 1,000 calls of request 0 (read the display) and request 1 (set
// the frequency on the Dummy rig), beside rig_get_freq/rig_set_freq on a Dummy rig opened here
// with the same cache setting the program uses (off).

#include <hamlib/rig.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchSupport.h"

using namespace olvane;

namespace {
constexpr int kCalls = 1000;

template <class F>
bench::Stats Measure(F call) {
    std::vector<double> samples;
    samples.reserve(kCalls);
    QElapsedTimer timer;
    for (int i = 0; i < kCalls; ++i) {
        timer.start();
        call(i);
        samples.push_back(timer.nsecsElapsed() / 1000.0);
    }
    return bench::Summarize(samples);
}

void Print(const char* what, const bench::Stats& s) {
    std::printf("%-38s median %9.1f us   p95 %9.1f us\n", what, s.median, s.p95);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TestFolder folder;
    bench::PrepareDummy(folder);
    test::BusSession bus;
    test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient client(bus.Address(), "bench");
    if (!client.WaitForPanel()) {
        std::fprintf(stderr, "the program did not come up\n");
        return 1;
    }

    const bench::Stats read = Measure([&](int) { client.Request(0); });
    const bench::Stats write = Measure([&](int i) { client.Request(1, 7000000 + i * 10); });

    rig_set_debug(RIG_DEBUG_NONE);
    RIG* rig = rig_init(1);
    rig_open(rig);
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    const bench::Stats directRead = Measure([&](int) {
        freq_t f;
        rig_get_freq(rig, RIG_VFO_CURR, &f);
    });
    const bench::Stats directWrite =
        Measure([&](int i) { rig_set_freq(rig, RIG_VFO_CURR, 7000000 + i * 10); });
    rig_close(rig);
    rig_cleanup(rig);

    std::printf("%d calls each, Dummy rig\n", kCalls);
    Print("D-Bus request 0 (read display)", read);
    Print("D-Bus request 1 (set frequency)", write);
    Print("in-process rig_get_freq", directRead);
    Print("in-process rig_set_freq", directWrite);
    std::printf("ratio request 1 / rig_set_freq (median): %.2f\n",
                directWrite.median > 0 ? write.median / directWrite.median : 0.0);
    std::printf("ratio request 0 / rig_get_freq (median): %.2f\n",
                directRead.median > 0 ? read.median / directRead.median : 0.0);
    client.Request(12);
    program.WaitForExit();
    return 0;
}
