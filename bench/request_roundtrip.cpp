// Request round trips over D-Bus against the Dummy rig, beside hamlib's own rigctld answering the
// same kind of calls over TCP on loopback, from one run. Every answer is checked (a failed call is
// not a sample) and each series is warmed up first. Prints median and p95 over 1,000 calls:
//   request 108 (no radio I/O)          - the transport floor     vs rigctld \chk_vfo
//   request 0 (a panel-state read)      - no radio I/O either     vs rigctld f (its cache on)
//   request 1 (set the frequency)       - a radio write           vs rigctld F
//   and rigctld f with \set_cache 0, as the program reads the radio.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "BenchSupport.h"
#include "support/RigctldProcess.h"

using namespace olvane;

namespace {
constexpr int kCalls = 1000;
constexpr int kWarmUp = 50;

void Row(const char* ours, const bench::Series& a, const char* theirs, const bench::Series* b) {
    std::printf("%-34s %9.1f %9.1f   ", ours, a.stats.median, a.stats.p95);
    if (b)
        std::printf("%-24s %9.1f %9.1f   %6.2f", theirs, b->stats.median, b->stats.p95,
                    b->stats.median > 0 ? a.stats.median / b->stats.median : 0.0);
    else
        std::printf("%-24s %9s %9s   %6s", theirs, "-", "-", "-");
    if (a.failed || (b && b->failed))
        std::printf("   (failed: %d / %d)", a.failed, b ? b->failed : 0);
    std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::DummyProgram dummy;
    if (!dummy.Up()) return 1;
    test::RunningProgram& program = dummy.program;
    test::PanelClient& client = dummy.client;
    client.Request(1, 7000000);

    const bench::Series floor = bench::Measure([&](int) { return client.Request(108) == 0; });
    const bench::Series read = bench::Measure([&](int) { return client.Request(0) > 0; });
    const bench::Series write =
        bench::Measure([&](int i) { return client.Request(1, 7000000 + (i % 100) * 10) == 0; });

    test::RigctldProcess rigctld;
    bench::Series chk, cached, uncached, set;
    if (rigctld.Available()) {
        chk = bench::Measure([&](int) { return rigctld.Ask("\\chk_vfo") == QStringList{"0"}; });
        cached = bench::Measure([&](int) { return rigctld.Ask("f").value(0).toLongLong() > 0; });
        set = bench::Measure([&](int i) {
            return rigctld.Ask("F " + QByteArray::number(7000000 + (i % 100) * 10)) ==
                   QStringList{"RPRT 0"};
        });
        rigctld.Ask("\\set_cache 0");
        uncached = bench::Measure([&](int) { return rigctld.Ask("f").value(0).toLongLong() > 0; });
    }

    std::printf("%d calls each after %d to warm up, Dummy rig; times in microseconds\n", kCalls,
                kWarmUp);
    std::printf("%-34s %9s %9s   %-24s %9s %9s   %6s\n", "D-Bus request", "median", "p95",
                "rigctld -m 1 over TCP", "median", "p95", "ratio");
    const bench::Series* r = rigctld.Available() ? &chk : nullptr;
    Row("108 no operation (transport floor)", floor, "\\chk_vfo", r);
    Row("0 frequency (a panel-state read)", read, "f, cache as shipped", r ? &cached : nullptr);
    Row("0 frequency (a panel-state read)", read, "f, \\set_cache 0", r ? &uncached : nullptr);
    Row("1 set frequency (radio write)", write, "F", r ? &set : nullptr);
    if (!rigctld.Available()) std::printf("rigctld not found: its columns are empty\n");
    client.Request(12);
    program.WaitForExit();
    return 0;
}
