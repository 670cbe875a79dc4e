/*
 * Drives WaveRecorder through FakeAudio, whose devices move source bytes only as far as Allow lets
 * them. The tests check that recording and playback carry the bytes unchanged, that start, seek
 * and pause return their codes, and that a lost device ends a session once. Recorded files are
 * read back with audioOf, which takes the audio after a 58-byte header and checks the two size
 * fields against the file length. One test runs DeviceThread alone to show a full ring dropping
 * and counting bytes. PortAudioTest repeats the round trip through PortAudioBackend on the test's
 * ALSA devices, pumping the engine as the window's tick would.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include "audio/CWaveDevice.h"
#include "audio/DeviceThread.h"
#include "audio/PortAudioBackend.h"
#include "audio/WavFile.h"
#include "audio/WaveRecorder.h"
#include "support/FakeAudio.h"
#include "support/TestAlsa.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

using test::FakeAudio;
using test::TestAlsa;
using test::TestFolder;

// Reads the little-endian 32-bit field that starts at byte offset at; audioOf checks the length
// before calling it.
quint32 u32At(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The values a signal was emitted with.
template <class Signal>
std::shared_ptr<QList<int>> record(const WaveRecorder* engine, Signal signal) {
    // The list is shared so the slot's copy and the test see the same values, and it outlives the
    // connection; using the engine as context ends the connection together with the engine.
    auto values = std::make_shared<QList<int>>();
    QObject::connect(engine, signal, engine, [values](auto value) { values->append(value); });
    return values;
}

// A WAV file of the program's layout holding audio.
void writeWave(const QString& path, const WaveFormat& format, const QByteArray& audio) {
    WavWriter writer;
    // ASSERT needs a void function, so a failed create or short write returns only from this
    // helper and the calling test goes on.
    ASSERT_EQ(writer.Create(path, format), 0);
    ASSERT_EQ(writer.Write(audio.constData(), audio.size()), audio.size());
}

// The audio of a WAV file and whether its sizes agree with its length.
QByteArray audioOf(const QString& path, bool* sizesAgree = nullptr) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Byte 4 holds the RIFF size (file length less 8) and byte 54 the data size (length less 58);
    // for a 100-byte file they must read 92 and 42.
    if (sizesAgree)
        *sizesAgree = bytes.size() >= 58 && u32At(bytes, 4) == quint32(bytes.size() - 8) &&
                      u32At(bytes, 54) == quint32(bytes.size() - 58);
    // Everything after the 58-byte header is audio.
    return bytes.mid(58);
}

class WaveRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake input hands out these 400000 sample bytes in order, so a recording can be
        // compared with a prefix of source.
        source = TestAlsa::Samples(400000);
        audio.SetSource(source);
        // Every test starts from an initialised engine in its default format.
        ASSERT_EQ(engine.Initialise(), 0);
    }
    QString Path(const char* name) const { return folder.Path(name); }
    // Lets the fake devices move bytes more bytes and waits until they have.
    void Record(qint64 bytes) {
        // The target counts from what was already read, so repeated calls add up: two calls of
        // 1600 end at 3200.
        const qint64 target = audio.SourceRead() + bytes;
        audio.Allow(bytes);
        ASSERT_TRUE(FakeAudio::WaitFor([&] { return audio.SourceRead() == target; }));
    }

    TestFolder folder;
    FakeAudio audio;
    // Declared after audio, which it takes by reference, so it is built after audio and destroyed
    // before it.
    WaveRecorder engine{audio};
    QByteArray source;
};

TEST_F(WaveRecorderTest, InitialiseNeedsAnInputDevice) {
    FakeAudio none;
    none.devices = {{1, "Output only", false, true}};
    WaveRecorder empty(none);
    EXPECT_EQ(empty.Initialise(), WaveRecorder::kNoInputDevice);
    EXPECT_FALSE(empty.Initialised());
    EXPECT_EQ(empty.StartRecording(Path("x.wav"), false), WaveRecorder::kInputNotOpened);
    // Without initialisation, playback is refused as busy rather than as an unopened output.
    EXPECT_EQ(empty.StartPlayback(Path("x.wav"), 0, 0), WaveRecorder::kBusy);

    engine.SetFormat(WaveFormat::Pcm(48000, 16, 2));
    EXPECT_EQ(engine.Initialise(), 0);  // already done: the format stays
    EXPECT_EQ(engine.Format(), WaveFormat::Pcm(48000, 16, 2));
}

TEST_F(WaveRecorderTest, UsedBufferLengthIsWholeBlocks) {
    EXPECT_EQ(WaveRecorder::UsedBufferLength(WaveFormat::Default()), 32000);
    WaveFormat threeBytes = WaveFormat::Pcm(8000, 24, 1);
    EXPECT_EQ(threeBytes.blockAlign, 3);
    // The default format gets 32000 bytes; 24-bit mono has 3-byte blocks, and 32000 rounded down
    // to whole blocks is 10666 x 3 = 31998.
    EXPECT_EQ(WaveRecorder::UsedBufferLength(threeBytes), 31998);
}

TEST_F(WaveRecorderTest, ARecordingHoldsWhatTheDeviceDeliveredByteForByte) {
    const WaveFormat format = WaveFormat::Pcm(48000, 16, 2);
    engine.SetFormat(format);
    // Allow(0) holds the device still until Record lets bytes through, so the file holds exactly
    // what was allowed.
    audio.Allow(0);
    ASSERT_EQ(engine.StartRecording(Path("r.wav"), false), 0);
    EXPECT_EQ(engine.GetState(), WaveRecorder::kRecording);
    EXPECT_EQ(audio.LastFormat(), format);
    Record(9600 * 7);  // several buffers through the ring, emptied as they fill
    // 64000 is two 32000-byte buffers past the 58-byte header; waiting for them shows the engine
    // writes while recording, not only at the stop.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return engine.Position() >= 58 + 64000; }));
    engine.StopRecording();
    EXPECT_EQ(engine.GetState(), WaveRecorder::kIdle);
    // After the stop the rest is in the file and the position is back to 0.
    EXPECT_EQ(engine.Position(), 0);
    bool sizesAgree = false;
    EXPECT_EQ(audioOf(Path("r.wav"), &sizesAgree), source.left(9600 * 7));
    EXPECT_TRUE(sizesAgree);
    EXPECT_EQ(engine.DroppedBytes(), 0);
}

TEST_F(WaveRecorderTest, AppendReadsTheFileFormatBeforeOpeningTheDevice) {
    const WaveFormat stereo = WaveFormat::Pcm(8000, 16, 2);
    const QByteArray first = TestAlsa::Samples(1600, 7);
    writeWave(Path("a.wav"), stereo, first);
    audio.Allow(0);
    // With append, the device is opened in the existing file's format, stereo here, and not in the
    // engine's chosen format.
    ASSERT_EQ(engine.StartRecording(Path("a.wav"), true), 0);
    EXPECT_EQ(audio.LastFormat(), stereo);
    EXPECT_EQ(engine.FileFormat(), stereo);
    EXPECT_EQ(engine.Format(), WaveFormat::Default());  // the chosen format is kept
    // The position starts at the file's end: 58 header bytes plus 1600 audio bytes.
    EXPECT_EQ(engine.Position(), 58 + 1600);
    Record(1600);
    engine.StopRecording();
    bool sizesAgree = false;
    // The new audio follows the old, with both header sizes rewritten for the whole length.
    EXPECT_EQ(audioOf(Path("a.wav"), &sizesAgree), first + source.left(1600));
    EXPECT_TRUE(sizesAgree);

    // Append to a file that is not there makes a new one in the chosen format.
    ASSERT_EQ(engine.StartRecording(Path("new.wav"), true), 0);
    EXPECT_EQ(audio.LastFormat(), WaveFormat::Default());
    engine.StopRecording();
}

TEST_F(WaveRecorderTest, StartResults) {
    writeWave(Path("ok.wav"), WaveFormat::Default(), "0123456789");
    WaveFormat broken = WaveFormat::Default();
    broken.blockAlign = 0;
    folder.Write("blockalign0.wav", "RIFF" + QByteArray(4, '\0') + "WAVEfmt " +
                                        QByteArray("\x12\0\0\0", 4) + broken.ToBytes() + "data" +
                                        QByteArray("\x04\0\0\0", 4) + "abcd");
    // A missing file, a zero block alignment and an offset of 10 into 10 bytes of audio each give
    // their own plain number; append reads the file too and fails the same way.
    EXPECT_EQ(engine.StartPlayback(Path("missing.wav"), 0, 0), 11);
    EXPECT_EQ(engine.StartPlayback(Path("blockalign0.wav"), 0, 0), 13);
    EXPECT_EQ(engine.StartPlayback(Path("ok.wav"), 10, 0), 18);
    EXPECT_EQ(engine.StartRecording(Path("blockalign0.wav"), true), 13);
    EXPECT_EQ(engine.StartRecording(Path("/nonexistent/dir/r.wav"), false), 11);

    audio.refuseOpen = true;
    EXPECT_EQ(engine.StartRecording(Path("r1.wav"), false), WaveRecorder::kInputNotOpened);
    EXPECT_EQ(engine.StartPlayback(Path("ok.wav"), 0, 0), WaveRecorder::kOutputNotOpened);
    // A device that will not open or start leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(Path("r1.wav")));
    audio.refuseOpen = false;
    audio.refuseStart = true;
    EXPECT_EQ(engine.StartRecording(Path("r2.wav"), false), WaveRecorder::kInputNotStarted);
    EXPECT_FALSE(QFileInfo::exists(Path("r2.wav")));
    EXPECT_EQ(engine.StartPlayback(Path("ok.wav"), 0, 0), WaveRecorder::kOutputNotStarted);
    audio.refuseStart = false;
    EXPECT_EQ(engine.GetState(), WaveRecorder::kIdle);

    // Recording and playing exclude each other.
    audio.Allow(0);
    ASSERT_EQ(engine.StartRecording(Path("r3.wav"), false), 0);
    EXPECT_EQ(engine.StartRecording(Path("r4.wav"), false), WaveRecorder::kInputNotOpened);
    EXPECT_EQ(engine.StartPlayback(Path("ok.wav"), 0, 0), WaveRecorder::kBusy);
    EXPECT_EQ(engine.Seek(0), WaveRecorder::kSeekRecording);
    engine.StopRecording();
    EXPECT_EQ(engine.Seek(0), WaveRecorder::kSeekNothingOpen);
    // Pause with nothing open returns 1.
    EXPECT_EQ(engine.Pause(true), 1);
}

TEST_F(WaveRecorderTest, WithoutANameTheRecordingGoesToANewTemporaryFile) {
    audio.Allow(0);
    // An empty name makes the engine pick a file in the temporary folder whose name starts with
    // vxn; FileName is read before the stop, and the test removes the file afterwards.
    ASSERT_EQ(engine.StartRecording(QString(), false), 0);
    const QFileInfo file(engine.FileName());
    engine.StopRecording();
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(file.fileName().startsWith("vxn"));
    QFile::remove(file.filePath());
}

TEST_F(WaveRecorderTest, ALostInputDeviceEndsTheRecordingWithWhatWasWritten) {
    const auto ended = record(&engine, &WaveRecorder::RecordingEnded);
    QByteArray trace;
    // Trace lines are collected so the loss message can be checked.
    engine.SetTrace([&](const QByteArray& line) { trace += line + '\n'; });
    audio.Allow(0);
    ASSERT_EQ(engine.StartRecording(Path("lost.wav"), false), 0);
    Record(5510);
    // The loss comes after 5510 bytes; the file keeps them, with sizes that agree.
    audio.Lose();
    // RecordingEnded is emitted once with kDeviceLost, and the engine is idle again.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return ended->size() == 1; }));
    EXPECT_EQ(ended->at(0), WaveRecorder::kDeviceLost);
    EXPECT_EQ(engine.GetState(), WaveRecorder::kIdle);
    bool sizesAgree = false;
    EXPECT_EQ(audioOf(Path("lost.wav"), &sizesAgree), source.left(5510));
    EXPECT_TRUE(sizesAgree);
    EXPECT_TRUE(trace.contains("Audio input device lost"));
}

TEST_F(WaveRecorderTest, AStalledWindowLosesNoAudio) {
    // 48 kHz stereo: one second is six buffers; the window thread does not look for 1.5 s.
    engine.SetFormat(WaveFormat::Pcm(48000, 16, 2));
    // No Allow is given here, so the fake input runs freely while the test thread sleeps without
    // pumping.
    ASSERT_EQ(engine.StartRecording(Path("busy.wav"), false), 0);
    QThread::msleep(1500);
    engine.Pump();
    // After 1.5 s, more than six buffers (one second) must have been taken; the file holds all of
    // them in order with nothing dropped, so capture kept buffering while nothing pumped.
    const qint64 taken = audio.SourceRead();
    EXPECT_GT(taken, 6 * 32000);
    // Allow(0) freezes the source, so the recorded size can only be at least what was counted.
    audio.Allow(0);
    engine.StopRecording();
    const QByteArray recorded = audioOf(Path("busy.wav"));
    EXPECT_GE(recorded.size(), taken);
    EXPECT_EQ(recorded, source.left(recorded.size()));
    EXPECT_EQ(engine.DroppedBytes(), 0);
}

TEST_F(WaveRecorderTest, PlaybackGivesTheDeviceTheFileByteForByteAndEndsOnce) {
    const QByteArray data = source.left(100000);
    writeWave(Path("p.wav"), WaveFormat::Pcm(48000, 16, 2), data);
    const auto ended = record(&engine, &WaveRecorder::PlaybackEnded);
    // Without Allow the whole file plays, and the device opens in the file's format.
    ASSERT_EQ(engine.StartPlayback(Path("p.wav"), 0, 0), 0);
    EXPECT_EQ(audio.LastFormat(), WaveFormat::Pcm(48000, 16, 2));
    EXPECT_EQ(engine.Format(), WaveFormat::Default());  // the chosen format is kept
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return ended->size() > 0; }));
    // Processing queued events after the first end shows that no second PlaybackEnded is waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended->size(), 1);
    // false marks a playback that ran out; the lost-output test expects true.
    EXPECT_FALSE(ended->at(0));
    EXPECT_EQ(audio.Played(), data);
    EXPECT_EQ(engine.GetState(), WaveRecorder::kIdle);

    // A part: offset and length.
    const auto part = record(&engine, &WaveRecorder::PlaybackEnded);
    const qint64 before = audio.Played().size();
    // Offset 10000 and length 5000 play audio bytes 10000 up to 15000.
    ASSERT_EQ(engine.StartPlayback(Path("p.wav"), 10000, 5000), 0);
    EXPECT_EQ(engine.StartOffset(), 10000);
    EXPECT_EQ(engine.EndOffset(), 15000);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return part->size() == 1; }));
    EXPECT_EQ(audio.Played().mid(before), data.mid(10000, 5000));
}

TEST_F(WaveRecorderTest, PauseResumeAndSeekDuringPlayback) {
    const QByteArray data = source.left(40000);
    writeWave(Path("p.wav"), WaveFormat::Default(), data);
    const auto ended = record(&engine, &WaveRecorder::PlaybackEnded);
    audio.Allow(0);
    ASSERT_EQ(engine.StartPlayback(Path("p.wav"), 0, 0), 0);
    // During playback, Position counts audio bytes and not the header, so it equals the 1102 bytes
    // played.
    audio.Allow(1102);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return audio.Played().size() == 1102; }));
    EXPECT_EQ(engine.Position(), 1102);
    ASSERT_EQ(engine.Pause(true), 0);
    EXPECT_TRUE(engine.Paused());
    // Pausing stops the output device, which the fake counts.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return audio.Stops() == 1; }));
    // Bytes allowed while paused must not be played.
    audio.Allow(20000);
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(audio.Played().size(), 1102);  // nothing moves while paused
    ASSERT_EQ(engine.Pause(false), 0);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return audio.Played().size() > 1102; }));
    // Allow(0) freezes playback so that played stays fixed for the final comparison.
    audio.Allow(0);

    // 40000 is the audio's length, so a seek to it is refused.
    EXPECT_EQ(engine.Seek(40000), WaveRecorder::kSeekBeyondLength);
    const qint64 played = audio.Played().size();
    ASSERT_EQ(engine.Seek(30000), 0);
    EXPECT_EQ(ended->size(), 0);  // a seek is not an end
    audio.Allow(10000);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return ended->size() == 1; }));
    // After the seek the device went on from byte 30000 to the end: what was played before, plus
    // the last 10000 bytes.
    EXPECT_EQ(audio.Played(), data.left(played) + data.mid(30000));
}

TEST_F(WaveRecorderTest, ALostOutputDeviceEndsThePlayback) {
    writeWave(Path("p.wav"), WaveFormat::Default(), source.left(30000));
    const auto ended = record(&engine, &WaveRecorder::PlaybackEnded);
    audio.Allow(0);
    ASSERT_EQ(engine.StartPlayback(Path("p.wav"), 0, 0), 0);
    audio.Lose();
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return ended->size() == 1; }));
    // true marks an end caused by a lost device.
    EXPECT_TRUE(ended->at(0));
    EXPECT_EQ(engine.GetState(), WaveRecorder::kIdle);
}

TEST(DeviceThreadTest, AFullRingCountsTheLostBytesAndKeepsWhatItHolds) {
    FakeAudio audio;
    const QByteArray source = TestAlsa::Samples(20000);
    audio.SetSource(source);
    const WaveFormat format = WaveFormat::Pcm(8000, 8, 1);
    DeviceThread device;
    std::atomic<int> wakes{0};
    // An 800-byte ring in 8000 Hz 8-bit mono, one byte per sample; the callback counts wakes.
    device.Prepare(true, format, 800, 400, [&] { ++wakes; });
    ASSERT_TRUE(device.Begin(audio.Open(0, true, format)));
    // Without a clock the device delivers half a second at once: 4000 bytes into 800.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return device.DroppedBytes() >= 3200; }));
    device.Stop();
    QByteArray held(800, '\0');
    // The ring keeps the first 800 bytes it took, so the dropped bytes are the later ones.
    EXPECT_EQ(device.Ring().Read(held.data(), 800), 800);
    EXPECT_EQ(held, source.left(800));
    EXPECT_EQ(wakes.load(), 1);  // one wake until it is answered
}

// The program's own backend on the test's ALSA devices (no sound card).
class PortAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test ALSA devices are set up and their capture filled before the backend is made, so
        // the backend sees them.
        alsa.Apply();
        capture = TestAlsa::Samples(400000, 3);
        alsa.WriteCapture(capture);
        backend = std::make_unique<PortAudioBackend>();
        engine = std::make_unique<WaveRecorder>(*backend);
        ASSERT_EQ(engine->Initialise(), 0);
    }
    TestFolder folder;
    TestAlsa alsa;
    QByteArray capture;
    std::unique_ptr<PortAudioBackend> backend;
    // Declared after backend, so the engine is destroyed first while the backend it refers to
    // still exists.
    std::unique_ptr<WaveRecorder> engine;
};

TEST_F(PortAudioTest, DevicesAreListedAndChosenByName) {
    const QStringList inputs = CWaveDevice::Names(*backend, true);
    // The default entry comes first, named with two leading spaces.
    EXPECT_EQ(inputs.first(), "  Default");
    EXPECT_TRUE(inputs.contains(TestAlsa::kCapture));
    EXPECT_TRUE(CWaveDevice::Names(*backend, false).contains(TestAlsa::kPlayback));

    CWaveDevice device(*backend, true);
    device.Select(TestAlsa::kCapture);
    EXPECT_NE(device.Number(), AudioBackend::kDefaultDevice);
    EXPECT_TRUE(device.Supports(WaveFormat::Default()));
    EXPECT_TRUE(device.Supports(WaveFormat::Pcm(48000, 16, 2)));
    // An unknown name and the default entry both select the default device.
    device.Select("No such card");
    EXPECT_EQ(device.Number(), AudioBackend::kDefaultDevice);
    device.Select("  Default");
    EXPECT_EQ(device.Number(), AudioBackend::kDefaultDevice);
}

TEST_F(PortAudioTest, RecordingAndPlaybackAreByteForByte) {
    for (const WaveFormat& format : {WaveFormat::Default(), WaveFormat::Pcm(48000, 16, 2)}) {
        engine->SetFormat(format);
        engine->InputDevice().Select(TestAlsa::kCapture);
        // Each format records to its own file, named by its sample rate.
        const QString path = folder.Path(QString("rec%1.wav").arg(format.samplesPerSec));
        ASSERT_EQ(engine->StartRecording(path, false), 0);
        // The loop ends once half a second of audio, avgBytesPerSec / 2, is in the file past its
        // header.
        ASSERT_TRUE(FakeAudio::WaitFor([&] {
            engine->Pump();  // as the window's tick does
            return engine->Position() >= 58 + qint64(format.avgBytesPerSec) / 2;
        }));
        engine->StopRecording();
        bool sizesAgree = false;
        const QByteArray recorded = audioOf(path, &sizesAgree);
        EXPECT_TRUE(sizesAgree);
        EXPECT_GE(recorded.size(), qint64(format.avgBytesPerSec) / 2);
        // The capture device's bytes arrive in order and unchanged.
        EXPECT_EQ(recorded, capture.left(recorded.size()));

        const auto ended = record(engine.get(), &WaveRecorder::PlaybackEnded);
        engine->OutputDevice().Select("  Default");
        ASSERT_EQ(engine->StartPlayback(path, 0, 0), 0);
        ASSERT_TRUE(FakeAudio::WaitFor([&] { return ended->size() == 1; }));
        EXPECT_FALSE(ended->at(0));
        // Played to the default output, the ALSA playback device receives exactly the recorded
        // audio.
        EXPECT_EQ(alsa.Played(), recorded);
    }
}

}  // namespace
}  // namespace olvane
