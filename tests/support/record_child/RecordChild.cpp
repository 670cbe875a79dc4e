// A small program for the crash tests of the audio engine: it records the default input device
// (the test's ALSA configuration) into the file named by its first argument, at the rate, bits
// and channels of the next three, until it is killed, or until SIGTERM stops it cleanly. It
// prints "recording" once the recording runs.

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "audio/PortAudioBackend.h"
#include "audio/WaveRecorder.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gSignalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 5) return 2;
    olvane::PortAudioBackend backend;
    olvane::WaveRecorder engine(backend);
    if (engine.Initialise() != 0) return 3;
    engine.SetFormat(olvane::WaveFormat::Pcm(QByteArray(argv[2]).toUInt(),
                                             QByteArray(argv[3]).toUShort(),
                                             QByteArray(argv[4]).toUShort()));
    if (engine.StartRecording(QString::fromLocal8Bit(argv[1]), false) != 0) return 4;

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return 5;
    QSocketNotifier notifier(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&engine] {
        engine.StopRecording();
        QCoreApplication::exit(0);
    });
    std::signal(SIGTERM, onSignal);

    QTimer tick;  // the window's one-second tick
    QObject::connect(&tick, &QTimer::timeout, &engine, &olvane::WaveRecorder::Pump);
    tick.start(1000);
    std::puts("recording");
    std::fflush(stdout);
    return application.exec();
}
