/*
 * Drives the audio recorder window through an AudioFixture whose fake device hands out bytes only
 * as the test allows, so each recording or playback can be held still or advanced by an exact
 * count. Tests press the window's buttons, slider and squelch hooks. They then compare what the
 * window shows with the WaveRecorder engine's state and with the bytes that reached files or the
 * fake output. Playback ends reach a requester object as posted events, so tests pump the Qt event
 * loop before checking them. Settings changes go through dialog handlers registered on the
 * fixture's application.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "audio/AudioSetDialog.h"
#include "audio/FormatChooser.h"
#include "support/AudioFixture.h"

namespace olvane {
namespace {

using test::AudioFixture;
using test::FakeAudio;
using test::TestAlsa;

// A requester of playbacks that counts the ends it hears of.
class Requester : public QObject {
public:
    // One entry per PlaybackFinishedEvent received, in arrival order; tests compare the whole
    // list, so a duplicate end shows up as a second entry.
    QList<bool> ends;  // the failed flag of each

protected:
    void customEvent(QEvent* event) override {
        // The static_cast below relies on this type check; events of any other type are ignored.
        if (event->type() == PlaybackFinishedEvent::kType)
            ends.append(static_cast<PlaybackFinishedEvent*>(event)->Failed());
    }
};

class AudioRecorderTest : public ::testing::Test {
protected:
    // Every test needs the subsystem started; the ASSERT here aborts the test instead of running
    // it on a stopped subsystem.
    void SetUp() override { ASSERT_TRUE(f.subsystem->Start()); }
    AudioRecorder& recorder() { return f.Recorder(); }
    WaveRecorder& engine() { return f.Engine(); }
    // Lets the device deliver bytes more and waits until the recorder has written them.
    void Deliver(qint64 bytes) {
        // The target is fixed before more bytes are allowed, so the wait looks for exactly this
        // many new bytes on top of those already read.
        const qint64 target = f.audio->SourceRead() + bytes;
        f.audio->Allow(bytes);
        ASSERT_TRUE(FakeAudio::WaitFor([&] { return f.audio->SourceRead() == target; }));
    }
    AudioFixture f;
};

TEST_F(AudioRecorderTest, AutoNamesAreShownAndTwoQuickRecordingsGiveTwoFiles) {
    EXPECT_EQ(recorder().FileText(), "AUTO");
    // Allow(0) holds the device, so recording starts but no bytes arrive until Deliver releases
    // them.
    f.audio->Allow(0);
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(f.subsystem->Request(16, 1), 0);
        EXPECT_TRUE(recorder().RecordPressed());
        names << recorder().FileText();
        // The pattern accepts an optional dash and digit after the twelve digits; the test itself
        // only demands that the two names differ.
        EXPECT_TRUE(QRegularExpression("^VXN\\d{12}(-\\d)?\\.WAV$").match(names.last()).hasMatch())
            << names.last().toStdString();
        Deliver(1102);
        ASSERT_EQ(f.subsystem->Request(16, 0), 0);
        EXPECT_FALSE(recorder().RecordPressed());
        // The fake source yields one continuous sample stream, so the second file (i = 1) must
        // hold bytes 1102 to 2203 of it, right after the first file's 1102 bytes.
        EXPECT_EQ(f.AudioOf(names.last()), TestAlsa::Samples(400000).mid(1102 * i, 1102));
    }
    EXPECT_NE(names[0], names[1]);
    // A typed name is used as it is (and replaced: append is off).
    recorder().SetFileText("net");
    // Leaving the name field adds the .WAV extension to a name typed without one.
    recorder().LeaveFileName();
    EXPECT_EQ(recorder().FileText(), "net.WAV");
    recorder().ClickRecord(true);
    EXPECT_TRUE(QFile::exists(f.folder.Path("net.WAV")));
    recorder().ClickRecord(false);
}

TEST_F(AudioRecorderTest, PlayPressedWhileRecordingDoesNotStayPressed) {
    f.audio->Allow(0);
    recorder().ClickRecord(true);
    recorder().ClickPlay(true);
    EXPECT_FALSE(recorder().PlayPressed());
    // The Play click is refused while recording: the button springs back and the engine keeps
    // recording.
    EXPECT_EQ(engine().GetState(), WaveRecorder::kRecording);
    // Dragging the slider while recording changes nothing either.
    const qint64 position = engine().Position();
    recorder().SliderReleased(5);
    EXPECT_EQ(engine().GetState(), WaveRecorder::kRecording);
    EXPECT_EQ(engine().Position(), position);
    recorder().ClickRecord(false);
}

TEST_F(AudioRecorderTest, RecordOnlyWhileTheSquelchIsOpen) {
    f.audio->Allow(0);
    recorder().ClickRecord(true);
    const QString name = recorder().FileText();
    Deliver(1102);
    recorder().SquelchClosed();  // not ticked: nothing
    EXPECT_FALSE(recorder().PausePressed());

    // Once RecSQL is ticked, a closed squelch pauses the recording rather than ending it, and the
    // Pause button shows this.
    recorder().SetRecSql(true);
    recorder().SquelchClosed();
    EXPECT_TRUE(recorder().PausePressed());
    EXPECT_TRUE(engine().Paused());
    const bool phase = recorder().BlinkPhase();
    // While paused, each Tick flips the blink phase.
    recorder().Tick();
    EXPECT_NE(recorder().BlinkPhase(), phase);
    recorder().SquelchOpened();
    EXPECT_FALSE(recorder().PausePressed());
    EXPECT_EQ(engine().GetState(), WaveRecorder::kRecording);
    Deliver(1102);
    recorder().ClickRecord(false);
    EXPECT_EQ(f.AudioOf(name), TestAlsa::Samples(400000).left(2204));  // one file, no gap

    // Storing the window state writes the RecSQL tick to the ini; the GetInt default of 0 means a
    // missing key would fail the check.
    recorder().StoreWindowState(false, false, false, {});
    EXPECT_EQ(f.app->Ini().GetInt("AudioRecorder", "RecSQL", 0), 1);
}

TEST_F(AudioRecorderTest, TheRequesterHearsOfEveryEndOnce) {
    f.WriteWave("p.wav", TestAlsa::Samples(30000), WaveFormat::Pcm(48000, 16, 2));
    Requester requester;
    const struct {
        const char* how;
        std::function<void()> end;
        bool failed;
    } ways[] = {
        {"played to the end", [&] { f.audio->Allow(30000); }, false},
        {"stopped", [&] { recorder().StartPlayback(false, {}, {}, 0, 0, nullptr); }, false},
        {"window closed", [&] { recorder().Close(); }, false},
        {"device lost", [&] { f.audio->Lose(); }, true},
    };
    // Every way starts afresh: the list is cleared and the device held, so the playback is still
    // running when the ending action fires.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        requester.ends.clear();
        f.audio->Allow(0);
        ASSERT_EQ(recorder().StartPlayback(true, "p.wav", {}, 0, 0, &requester), 0);
        EXPECT_TRUE(recorder().PlayPressed());
        way.end();
        // WaitIdle waits for the engine to finish; processEvents then delivers the posted end
        // event to the requester.
        ASSERT_TRUE(f.WaitIdle());
        QCoreApplication::processEvents();
        recorder().StartPlayback(false, {}, {}, 0, 0, nullptr);  // a second stop says nothing
        QCoreApplication::processEvents();
        // Exactly one entry is expected: the second stop on an idle engine posts nothing, and only
        // the lost device reports a failure.
        EXPECT_EQ(requester.ends, QList<bool>{way.failed});
        EXPECT_FALSE(recorder().PlayPressed());
        EXPECT_EQ(recorder().TimeText(), "0:00:00");
    }
}

TEST_F(AudioRecorderTest, TheSliderSeeksDuringPlayback) {
    const QByteArray data = TestAlsa::Samples(30000);
    f.WriteWave("p.wav", data);
    Requester requester;
    f.audio->Allow(0);
    ASSERT_EQ(recorder().StartPlayback(true, "p.wav", {}, 0, 0, &requester), 0);
    EXPECT_EQ(recorder().SliderMinimum(), 0);
    EXPECT_EQ(recorder().SliderMaximum(), 30000);
    EXPECT_EQ(recorder().FileText(), "p.wav");
    // Exactly 1102 bytes are allowed, so the position is known when Tick copies it to the slider.
    f.audio->Allow(1102);
    ASSERT_TRUE(FakeAudio::WaitFor([&] { return f.audio->Played().size() == 1102; }));
    recorder().Tick();
    EXPECT_EQ(recorder().SliderValue(), 1102);
    // Seeking to byte 20000 leaves 10000 of the 30000 bytes, so Allow(10000) plays to the end, and
    // the output is the first 1102 bytes followed by bytes 20000 to 29999.
    recorder().SliderReleased(20000);
    EXPECT_TRUE(recorder().PlayPressed());
    f.audio->Allow(10000);
    ASSERT_TRUE(f.WaitIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.audio->Played(), data.left(1102) + data.mid(20000));
    EXPECT_EQ(requester.ends.size(), 1);  // the seek itself is no end

    // A part of a file: the slider covers that part.
    f.audio->Allow(0);
    // A start of 1000 and a length of 500 limit the slider to 1000..1500.
    ASSERT_EQ(recorder().StartPlayback(true, "p.wav", {}, 1000, 500, nullptr), 0);
    EXPECT_EQ(recorder().SliderMinimum(), 1000);
    EXPECT_EQ(recorder().SliderMaximum(), 1500);
    recorder().Close();
}

TEST_F(AudioRecorderTest, PlayWithoutANameAsksForTheFile) {
    QDir().mkpath(f.folder.Data() + "old");
    f.WriteWave("old/net.wav", TestAlsa::Samples(2000));
    int asked = 0;
    QString chosen;
    f.app->Dialogs().On<WaveFileChoice>([&](WaveFileChoice& choice) {
        ++asked;
        EXPECT_EQ(choice.folder, f.app->ProgramFolder());
        choice.chosen = chosen;
        // An empty choice is answered as a cancel, so the first click plays nothing.
        return chosen.isEmpty() ? kDialogRejected : kDialogAccepted;
    });
    recorder().ClickPlay(true);  // cancelled
    EXPECT_FALSE(recorder().PlayPressed());
    chosen = f.folder.Path("old/net.wav");
    f.audio->Allow(0);
    recorder().ClickPlay(true);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(recorder().PlayPressed());
    // The file field shows only the file name, not the chosen path.
    EXPECT_EQ(recorder().FileText(), "net.wav");
    recorder().ClickPlay(false);
    EXPECT_EQ(engine().GetState(), WaveRecorder::kIdle);
}

TEST_F(AudioRecorderTest, SettingsOnlyWhileIdleAndTheCaptionShowsTheFormat) {
    EXPECT_EQ(recorder().Caption(), "Olvane - AudioRecorder - PCM 11.025 kHz, 8 Bit, Mono");
    int runs = 0;
    // Picks PCM 22.050 kHz 16-bit mono from whatever list the chooser offers; the settings handler
    // below presses Format to reach it, then OK.
    f.app->Dialogs().On<FormatChooser>([](FormatChooser& chooser) {
        chooser.Choose(static_cast<int>(chooser.Formats().indexOf(WaveFormat::Pcm(22050, 16, 1))));
        return kDialogAccepted;
    });
    f.app->Dialogs().On<AudioSetDialog>([&runs](AudioSetDialog& dialog) {
        ++runs;
        dialog.PressFormat();
        return dialog.PressOk().close ? kDialogAccepted : kDialogRejected;
    });
    f.audio->Allow(0);
    recorder().ClickRecord(true);
    EXPECT_FALSE(recorder().SettingsEnabled());
    // Settings are disabled while recording, so this press opens no dialog and the run count stays
    // 0.
    recorder().PressSettings();
    EXPECT_EQ(runs, 0);
    recorder().ClickRecord(false);
    recorder().PressSettings();
    EXPECT_EQ(runs, 1);
    // After OK, both the caption and the engine use the chosen format.
    EXPECT_EQ(recorder().Caption(), "Olvane - AudioRecorder - PCM 22.050 kHz, 16 Bit, Mono");
    EXPECT_EQ(engine().Format(), WaveFormat::Pcm(22050, 16, 1));
}

}  // namespace
}  // namespace olvane
