/*
 * Checks that a recording ended by SIGKILL or SIGTERM leaves a valid WAV file. A child process
 * records the test's ALSA capture data into a file. Once the file holds several buffers, the test
 * sends the signal and reads the file both with Python's wave module and with WavReader. Both must
 * find sizes that match the bytes on disk and audio equal to the start of the captured samples;
 * after SIGTERM the child must also exit with code 0.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include "support/ChildProcess.h"

#include "audio/WavFile.h"
#include "support/FakeAudio.h"
#include "support/TestAlsa.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

using test::FakeAudio;
using test::TestAlsa;
using test::TestFolder;

// A recording process on the test's ALSA devices (48 kHz, 16 bits, stereo).
class RecordingProcess {
public:
    // The test's ALSA variables override the system environment; the arguments are the path, the
    // rate, the bits and the channels.
    RecordingProcess(const TestAlsa& alsa, const QString& path) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto [name, value] : alsa.Environment().asKeyValueRange()) env.insert(name, value);
        process_.setProcessEnvironment(env);
        test::DieWithTest(process_);
        process_.start(AUDIO_RECORD_CHILD, {path, "48000", "16", "2"});
    }
    // Kills a child that is still running, so a failed assertion does not leave it recording.
    ~RecordingProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Waits up to ten seconds for the child's first output and looks for "recording" in it.
    bool WaitRecording() {
        return process_.waitForReadyRead(10000) && process_.readAll().contains("recording");
    }
    void Signal(int signal) { test::SignalChild(process_, signal); }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

// What Python's wave module reads of a file: its frame count and frame size, "" on failure.
QString pythonWave(const QString& path) {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, wave\n"
                             "w = wave.open(sys.argv[1])\n"
                             "print(w.getnframes(), w.getnchannels() * w.getsampwidth())\n",
                             path});
    python.waitForFinished(10000);
    return python.exitCode() == 0 ? QString::fromLatin1(python.readAllStandardOutput()).trimmed()
                                  : QString();
}

class RecordingCrashTest : public ::testing::TestWithParam<int> {};

// Killed at any moment, a recording reads whole: its sizes match the audio on disk.
TEST_P(RecordingCrashTest, AnEndedRecordingIsAValidFile) {
    const int signal = GetParam();
    TestFolder folder;
    TestAlsa alsa(folder.Data() + "alsa");
    // Four seconds of 48 kHz frames of 4 bytes each.
    const QByteArray samples = TestAlsa::Samples(48000 * 4 * 4);
    alsa.WriteCapture(samples);
    const QString path = folder.Path("crash.wav");
    RecordingProcess child(alsa, path);
    ASSERT_TRUE(child.WaitRecording()) << child.Process().readAllStandardError().constData();
    // Several buffers are on disk.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return QFileInfo(path).size() > 58 + 4 * 32000; }));
    child.Signal(signal);
    ASSERT_TRUE(child.Process().waitForFinished(10000));
    if (signal == SIGTERM) {
        EXPECT_EQ(child.Process().exitCode(), 0);
    }

    // Everything after the 58-byte header counts as audio, and the frame count Python must report
    // is that divided by the 4-byte frame.
    const qint64 audioBytes = QFileInfo(path).size() - 58;
    EXPECT_EQ(pythonWave(path), QString("%1 4").arg(audioBytes / 4));
    WavReader reader;
    ASSERT_EQ(reader.Open(path), 0);
    EXPECT_EQ(reader.DataSize(), audioBytes);
    QByteArray audio(audioBytes, '\0');
    ASSERT_EQ(reader.Read(audio.data(), audioBytes), audioBytes);
    EXPECT_EQ(audio, samples.left(audioBytes));
}

INSTANTIATE_TEST_SUITE_P(Signals, RecordingCrashTest, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& info) {
                             return std::string(info.param == SIGKILL ? "Killed" : "Terminated");
                         });

}  // namespace
}  // namespace olvane
