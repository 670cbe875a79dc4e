// The audio engine's cost and losses: records and then plays 60 s (or the number of seconds
// given) at 11025 Hz 8-bit mono and at 48000 Hz 16-bit stereo through PortAudio on a private ALSA
// configuration (a file as the capture device, a file as the playback device, no sound card),
// and prints the CPU time per second of audio and the bytes lost (expected 0).

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "audio/PortAudioBackend.h"
#include "audio/WaveRecorder.h"
#include "support/TestAlsa.h"
#include "support/TestFolder.h"

using namespace olvane;

namespace {

// User and system CPU time of this process, in milliseconds.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop with the window's one-second tick until done() holds.
void runUntil(WaveRecorder& engine, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        engine.Pump();
        if (done()) loop.quit();
    });
    tick.start(1000);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(100);
    loop.exec();
}

// Bytes of got that differ from want or are missing from it.
qint64 lost(const QByteArray& want, const QByteArray& got) {
    qint64 same = 0;
    while (same < want.size() && same < got.size() && want[same] == got[same]) ++same;
    return want.size() - same;
}

void measure(const WaveFormat& format, int seconds, const test::TestFolder& folder) {
    test::TestAlsa alsa(folder.Data() + "alsa");
    const QByteArray capture =
        test::TestAlsa::Samples(qint64(format.avgBytesPerSec) * (seconds + 5));
    alsa.WriteCapture(capture);
    alsa.Apply();
    PortAudioBackend backend;
    WaveRecorder engine(backend);
    if (engine.Initialise() != 0) {
        std::printf("no input device\n");
        return;
    }
    engine.SetFormat(format);
    const QString path = folder.Path("bench.wav");
    const qint64 wanted = qint64(format.avgBytesPerSec) * seconds;
    const QString name = format.Details();

    double start = cpuMs();
    engine.StartRecording(path, false);
    runUntil(engine, [&] { return engine.Position() - 58 >= wanted; });
    engine.StopRecording();
    const double recordMs = cpuMs() - start;
    WavReader reader;
    reader.Open(path);
    QByteArray recorded(reader.Length(), '\0');
    reader.Read(recorded.data(), recorded.size());
    reader.Close();
    std::printf("%-28s record: %6.2f ms CPU per second of audio, %lld bytes lost (overruns %lld)\n",
                qPrintable(name), recordMs / seconds,
                static_cast<long long>(lost(capture.left(recorded.size()), recorded) +
                                       engine.DroppedBytes()),
                static_cast<long long>(engine.DroppedBytes()));

    bool ended = false;
    QObject::connect(&engine, &WaveRecorder::PlaybackEnded, [&] { ended = true; });
    start = cpuMs();
    engine.StartPlayback(path, 0, 0);
    runUntil(engine, [&] { return ended; });
    const double playMs = cpuMs() - start;
    const double playedSeconds = double(recorded.size()) / format.avgBytesPerSec;
    std::printf(
        "%-28s play:   %6.2f ms CPU per second of audio, %lld bytes lost (underruns %lld)\n",
        qPrintable(name), playMs / playedSeconds,
        static_cast<long long>(lost(recorded, alsa.Played())),
        static_cast<long long>(engine.Underruns()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    std::printf("audio engine, %d s each way, PortAudio on ALSA file devices\n", seconds);
    for (const WaveFormat& format : {WaveFormat::Pcm(11025, 8, 1), WaveFormat::Pcm(48000, 16, 2)}) {
        test::TestFolder folder;
        measure(format, seconds, folder);
    }
    return 0;
}
