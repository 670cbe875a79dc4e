/*
 * Tests the AutoCQ page, which plays a stored phrase file per row while keying a transmitter,
 * loops it with pauses and records phrases, all through the shared WaveRecorder engine of an
 * AudioFixture. A fake keying object records each key and unkey call and can refuse, lack a way to
 * key, or call back an observer. SetUp's observer notes whether the engine was playing at each
 * keying, which is how tests prove the order of keying against playback. The fake device's byte
 * allowance, the posted playback end events and the event loop together decide when a phrase ends.
 * Tests therefore wait or pump events before checking buttons, prompts and key state.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "support/AudioFixture.h"

namespace olvane {
namespace {

using test::AudioFixture;
using test::FakeAudio;
using test::TestAlsa;

class AutoCQTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.subsystem->Start());
        // What the engine does each time the transmitter is keyed or unkeyed.
        f.keying.observer = [this](bool on) {
            // Called on each key or unkey; the second field tells whether the unkey came before or
            // after playback stopped.
            states.push_back({on, f.Engine().GetState() == WaveRecorder::kPlaying});
        };
    }
    AutoCQ& cq() { return f.AutoCq(); }
    QByteArray Phrase(int k, qint64 size) {
        // Each phrase number seeds its own sample data, so phrases can be told apart in what was
        // played.
        const QByteArray audio = TestAlsa::Samples(size, k);
        f.WriteWave(QString("Frase%1.wav").arg(k), audio, WaveFormat::Pcm(48000, 16, 2));
        return audio;
    }
    bool WaitAction(AutoCQ::Action action) {
        // Polls until the page's running action equals the one wanted, giving the background
        // playback time to end.
        return FakeAudio::WaitFor([&] { return cq().Running() == action; });
    }

    AudioFixture f;
    struct KeyState {
        bool on;
        bool playing;  // the engine was playing at that moment
        bool operator==(const KeyState&) const = default;
    };
    std::vector<KeyState> states;
};

TEST_F(AutoCQTest, TransmitKeysPlaysThePhraseAndUnkeysAfterIt) {
    const QByteArray phrase = Phrase(1, 40000);
    ASSERT_EQ(f.subsystem->Request(111, 1), 0);
    // Transmitting turns row 1's button into Stop and disables its Loop as well as every other
    // row's Transmit.
    EXPECT_EQ(cq().Running(), AutoCQ::kTransmitting);
    EXPECT_EQ(cq().RowOf(1).transmit.caption, "Stop");
    EXPECT_EQ(cq().RowOf(1).transmit.toolTip, "Stop the play");
    EXPECT_TRUE(cq().RowOf(1).transmit.enabled);
    EXPECT_FALSE(cq().RowOf(1).loop.enabled);
    EXPECT_FALSE(cq().RowOf(2).transmit.enabled);
    EXPECT_EQ(f.subsystem->Request(111, 2), 0);  // its button cannot be clicked now
    ASSERT_TRUE(WaitAction(AutoCQ::kNone));
    EXPECT_EQ(f.audio->Played(), phrase);
    // Keyed before playback starts and unkeyed after it has ended, so the engine was not playing
    // at either call.
    EXPECT_EQ(states, (std::vector<KeyState>{{true, false}, {false, false}}));
    EXPECT_FALSE(f.keying.keyed);
    EXPECT_EQ(cq().RowOf(1).transmit.caption, "Transmit");
    EXPECT_TRUE(cq().RowOf(2).transmit.enabled);
    EXPECT_EQ(f.subsystem->Request(111, 5), 0);  // not a phrase: nothing
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);
}

TEST_F(AutoCQTest, EveryStopUnkeysBeforeTheAudioStops) {
    Phrase(1, 40000);
    const std::function<void()> stops[] = {
        [&] { cq().ClickTransmit(1); },  // Stop on the button
        [&] { cq().Stop(); },            // shutdown, transmit time-out
        [&] { f.subsystem->StopForShutdown(); },
    };
    for (const auto& stop : stops) {
        // Holding the device keeps the phrase playing, so each stop lands mid-phrase.
        f.audio->Allow(0);
        states.clear();
        cq().ClickTransmit(1);
        ASSERT_EQ(f.Engine().GetState(), WaveRecorder::kPlaying);
        stop();
        // The unkey is seen while the engine still plays: every way of stopping unkeys first and
        // only then stops the audio.
        EXPECT_EQ(states, (std::vector<KeyState>{{true, false}, {false, true}}));
        EXPECT_EQ(cq().Running(), AutoCQ::kNone);
        EXPECT_EQ(f.Engine().GetState(), WaveRecorder::kIdle);
        QCoreApplication::processEvents();  // the end of the stopped playback starts nothing
        EXPECT_EQ(cq().Running(), AutoCQ::kNone);
        EXPECT_EQ(states.size(), 2u);
    }
}

TEST_F(AutoCQTest, FailuresAreReportedAndLeaveTheTransmitterUnkeyed) {
    WaveFormat broken = WaveFormat::Default();
    broken.blockAlign = 0;
    // Frase3.wav is written by hand with a format whose block align is 0; the RIFF size is left
    // zero and the data chunk holds four bytes.
    f.folder.Write("Frase3.wav", "RIFF" + QByteArray(4, '\0') + "WAVEfmt " +
                                     QByteArray("\x12\0\0\0", 4) + broken.ToBytes() + "data" +
                                     QByteArray("\x04\0\0\0", 4) + "abcd");
    const struct {
        int phrase;
        const char* message;
    } cases[] = {
        {2, "Phrase 2 not present, please register"},
        {3, "Error 13 from audio device"},
    };
    // Phrase 2 has no file and phrase 3 cannot be played; each reports its message, still keys and
    // unkeys once, and leaves its row ready.
    for (const auto& c : cases) {
        f.keying.calls.clear();
        cq().ClickTransmit(c.phrase);
        EXPECT_TRUE(f.prompt.AskedText(c.message)) << c.message;
        EXPECT_EQ(f.keying.calls, (std::vector<bool>{true, false}));
        EXPECT_EQ(cq().Running(), AutoCQ::kNone);
        EXPECT_EQ(cq().RowOf(c.phrase).transmit.caption, "Transmit");
    }
    // A transmitter that cannot be keyed plays nothing.
    Phrase(1, 4000);
    // A refused key call stops the phrase before the device is opened, yet an unkey call still
    // follows.
    f.keying.refuse = true;
    f.keying.calls.clear();
    cq().ClickTransmit(1);
    EXPECT_EQ(f.audio->Opens(), 0);
    EXPECT_EQ(f.keying.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);
}

TEST_F(AutoCQTest, WithoutAWayToKeyThePhrasePlaysUnkeyedAndSaysSo) {
    const QByteArray phrase = Phrase(1, 4000);
    // Without any way to key, the phrase plays with no keying calls, and the message appears only
    // once events are processed.
    f.keying.canKey = false;
    cq().ClickTransmit(1);
    ASSERT_TRUE(WaitAction(AutoCQ::kNone));
    EXPECT_EQ(f.audio->Played(), phrase);
    EXPECT_TRUE(f.keying.calls.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.prompt.AskedText("No PTT is configured"));
}

TEST_F(AutoCQTest, AStopDuringTheKeyingCallEndsThePhraseBeforeItStarts) {
    Phrase(1, 40000);
    // The Stop click arrives while the keying call waits for the radio.
    f.keying.observer = [this](bool on) {
        if (on) cq().ClickTransmit(1);
    };
    cq().ClickTransmit(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);
    EXPECT_EQ(f.audio->Opens(), 0) << "the phrase never started";
    EXPECT_FALSE(f.keying.calls.empty());
    EXPECT_FALSE(f.keying.calls.back()) << "the last word is unkeyed";
}

TEST_F(AutoCQTest, AnExtensibleFormatPhrasePlays) {
    const QByteArray audio = TestAlsa::Samples(9600);
    const char guid[] = "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    WaveFormat extensible = WaveFormat::Pcm(48000, 16, 2);
    extensible.formatTag = WaveFormat::kExtensibleTag;
    // The extra bytes make the format block 40 bytes long, which the hand-written chunk size below
    // must equal.
    extensible.extra = QByteArray("\x10\0\x03\0\0\0", 6) + QByteArray(guid, 16);
    const QByteArray fmt = extensible.ToBytes();
    ASSERT_EQ(fmt.size(), 40);
    QByteArray size(4, '\0');
    // Chunk sizes are little-endian, and 40 fits in the low byte.
    size[0] = 40;
    QByteArray dataSize(4, '\0');
    // 9600 fits in 16 bits, so only the two low bytes of the data size are set.
    dataSize[0] = char(audio.size() & 0xFF);
    dataSize[1] = char(audio.size() >> 8);
    f.folder.Write("Frase4.wav", "RIFF" + QByteArray(4, '\0') + "WAVEfmt " + size + fmt + "data" +
                                     dataSize + audio);
    cq().ClickTransmit(4);
    ASSERT_TRUE(WaitAction(AutoCQ::kNone));
    EXPECT_EQ(f.audio->Played(), audio);
    // The device is opened with a plain PCM format even though the file declares the extensible
    // tag.
    EXPECT_TRUE(f.audio->LastFormat().IsPcm());
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

// The loop's pause is a wait inside the end of the playback, while events keep running: what a
// user does during the pause is done here from a timer started when the transmitter is unkeyed.
void duringPause(test::FakeKeying& keying, size_t call, std::function<void()> action) {
    // Keying is captured by reference, so the fixture's keying object must outlive the timer; the
    // 100 ms single shot runs the action while the pause's wait keeps events flowing.
    keying.observer = [&keying, call, action](bool on) {
        if (!on && keying.calls.size() == call) QTimer::singleShot(100, action);
    };
}

TEST_F(AutoCQTest, TheLoopPausesUnkeyedAndEndsWhenReleasedDuringThePause) {
    const QByteArray phrase = Phrase(2, 9600);
    // A one-second pause keeps the test short while still giving the timer time to fire inside the
    // wait.
    cq().SetPauseText(2, "1");
    bool checked = false;
    // Keyed, unkeyed for the pause, keyed again for the second time, unkeyed: then released.
    duringPause(f.keying, 4, [&] {
        checked = true;
        // Two opens: the phrase has played twice before this second pause.
        EXPECT_EQ(f.audio->Opens(), 2);
        EXPECT_TRUE(f.Recorder().Reserved());  // the engine is held during the pause
        // The record request is answered without error, yet presses nothing while the loop holds
        // the engine.
        EXPECT_EQ(f.subsystem->Request(16, 1), 0);
        EXPECT_FALSE(f.Recorder().RecordPressed());  // so nothing else starts on it
        cq().ClickLoop(2, false);
        EXPECT_EQ(cq().Running(), AutoCQ::kNone);
        EXPECT_FALSE(f.Recorder().Reserved());
        EXPECT_EQ(cq().RowOf(2).loop.caption, "Loop");
        EXPECT_FALSE(cq().RowOf(2).loop.checked);
    });
    cq().ClickLoop(2, true);
    EXPECT_TRUE(cq().RowOf(2).loop.checked);
    EXPECT_EQ(cq().RowOf(2).loop.caption, "Stop");
    EXPECT_EQ(cq().RowOf(2).loop.toolTip, "Stop the play");
    // The wait of the pause returns, finds the loop ended and starts nothing.
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return checked && cq().Running() == AutoCQ::kNone; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.audio->Opens(), 2);
    // The fifth call is the unkey made when the loop ends, so the transmitter finishes unkeyed.
    EXPECT_EQ(f.keying.calls, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_FALSE(f.keying.keyed);
    EXPECT_EQ(f.audio->Played(), phrase + phrase);
}

TEST_F(AutoCQTest, ClosingDuringThePauseEndsTheLoopUnkeyed) {
    Phrase(1, 9600);
    cq().SetPauseText(1, "30");
    // Closing is set during the first pause, which is 30 s long; the loop sees it and ends without
    // a second open.
    duringPause(f.keying, 2, [&] { f.closing = true; });
    cq().ClickLoop(1, true);
    ASSERT_TRUE(WaitAction(AutoCQ::kNone));
    EXPECT_EQ(f.audio->Opens(), 1);
    EXPECT_FALSE(f.keying.keyed);
    EXPECT_EQ(f.keying.calls.back(), false);
}

TEST_F(AutoCQTest, AnEndWithNothingRunningStartsNothing) {
    Phrase(1, 9600);
    cq().ClickTransmit(1);
    ASSERT_TRUE(WaitAction(AutoCQ::kNone));
    const auto calls = f.keying.calls;
    // The same end again, late: nothing runs, so nothing starts or ends.
    QCoreApplication::postEvent(&cq(),
                                new PlaybackFinishedEvent(f.Recorder().LastPlayback(), false));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.keying.calls, calls);
    EXPECT_EQ(f.audio->Opens(), 1);
}

TEST_F(AutoCQTest, RecordingAPhraseAsksFirst) {
    f.prompt.Answer(IDNO);
    // Answering No leaves the page idle.
    cq().ClickRecord(3);
    EXPECT_TRUE(f.prompt.AskedText("Record the phrase 3 ?"));
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);

    f.audio->Allow(0);
    f.prompt.Answer(IDYES);
    cq().ClickRecord(3);
    EXPECT_EQ(cq().Running(), AutoCQ::kRecording);
    EXPECT_EQ(cq().RowOf(3).record.caption, "Stop");
    EXPECT_EQ(cq().RowOf(3).record.toolTip, "Stop the recording");
    EXPECT_FALSE(cq().RowOf(1).transmit.enabled);
    // The recording goes to the phrase's file in the data folder.
    EXPECT_EQ(f.Engine().FileName(), f.folder.Path("Frase3.wav"));
    f.audio->Allow(1102);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return f.audio->SourceRead() == 1102; }));
    cq().ClickRecord(3);
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);
    EXPECT_EQ(f.AudioOf("Frase3.wav"), TestAlsa::Samples(400000).left(1102));
    // Recording a phrase never keys the transmitter.
    EXPECT_TRUE(f.keying.calls.empty());

    // Stopped from the recorder window: the page is ready again.
    f.prompt.Answer(IDYES);
    cq().ClickRecord(1);
    EXPECT_EQ(cq().Running(), AutoCQ::kRecording);
    // Stopping from the recorder window also resets the AutoCQ row.
    f.Recorder().ClickRecord(false);
    EXPECT_EQ(cq().Running(), AutoCQ::kNone);
    EXPECT_EQ(cq().RowOf(1).record.caption, "Record");
}

TEST_F(AutoCQTest, PausesAreReadAndSaved) {
    EXPECT_EQ(cq().RowOf(1).pause, "5");
    EXPECT_EQ(cq().RowOf(4).pause, "20");
    cq().SetPauseText(2, "12");
    // A pause that is not a number is saved as 0.
    cq().SetPauseText(3, "x");
    f.subsystem->SavePauses();
    CIni& ini = f.app->Ini();
    // The -1 default tells a missing key apart from a stored 0.
    EXPECT_EQ(ini.GetInt("AutoCQ", "Pausa1", -1), 5);
    EXPECT_EQ(ini.GetInt("AutoCQ", "Pausa2", -1), 12);
    EXPECT_EQ(ini.GetInt("AutoCQ", "Pausa3", -1), 0);
    EXPECT_EQ(ini.GetInt("AutoCQ", "Pausa4", -1), 20);

    // Without audio support nothing can be clicked.
    cq().SetAudioEnabled(false);
    EXPECT_FALSE(cq().RowOf(1).record.enabled);
    // With audio off, the row's Record button and pause field are both disabled.
    EXPECT_FALSE(cq().RowOf(1).pauseEnabled);
}

}  // namespace
}  // namespace olvane
