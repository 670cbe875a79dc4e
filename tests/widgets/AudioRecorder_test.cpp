// The audio recorder window around its core, offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include "audio/widgets/CAudioRecorder.h"
#include "support/AudioFixture.h"
#include "support/WindowTesting.h"

using namespace olvane;
using test::AudioFixture;
using test::control;
using test::FakeAudio;
using test::TestAlsa;

// Each slot builds its own AudioFixture and starts the audio subsystem. control finds a child by
// its numeric object name. FakeAudio's Allow sets how much the device may take, so a recording or
// playback can be held in progress while the window is checked.
class AudioRecorderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void recordShowsTheNameAndPlayDoesNotStayPressed() {
        AudioFixture f;
        QVERIFY(f.subsystem->Start());
        CAudioRecorder window(f.Recorder(), *f.app);
        window.show();
        QCOMPARE(window.windowTitle(),
                 QString("Olvane - AudioRecorder - PCM 11.025 kHz, 8 Bit, Mono"));
        // The file field shows AUTO until a recording starts. It then shows a generated name, VXN
        // followed by twelve digits and .WAV, and that file already exists in the folder.
        QCOMPARE(control<QLineEdit>(&window, 1200)->text(), QString("AUTO"));
        f.audio->Allow(0);
        control<QPushButton>(&window, 1112)->click();
        QVERIFY(control<QPushButton>(&window, 1112)->isChecked());
        const QString name = control<QLineEdit>(&window, 1200)->text();
        QVERIFY2(QRegularExpression("^VXN\\d{12}\\.WAV$").match(name).hasMatch(), qPrintable(name));
        QVERIFY(QFile::exists(f.folder.Path(name)));
        // Control 1060 is disabled while a recording runs.
        QVERIFY(!control<QPushButton>(&window, 1060)->isEnabled());

        // Clicking 1198 during a recording does not stay pressed and leaves the engine recording.
        control<QPushButton>(&window, 1198)->click();
        QVERIFY(!control<QPushButton>(&window, 1198)->isChecked());
        QCOMPARE(f.Engine().GetState(), WaveRecorder::kRecording);

        // 551 × 21 = 11571 bytes. At 8-bit mono 11.025 kHz that is 11025 bytes per second, so it
        // is about 1.05 s. After one Tick the time label reads 0:00:01 and the slider position
        // passes 11025.
        f.audio->Allow(551 * 21);  // whole chunks of the device: 1.05 s
        QVERIFY(FakeAudio::WaitFor([&] { return f.audio->SourceRead() == 551 * 21; }));
        f.subsystem->Tick();
        QCOMPARE(control<QLabel>(&window, 1201)->text(), QString("0:00:01"));
        // While recording, the slider's maximum is the largest int.
        QCOMPARE(control<QSlider>(&window, 1204)->maximum(), 2147483647);
        QVERIFY(control<QSlider>(&window, 1204)->value() > 11025);

        // Pause blinks: its picture changes every second.
        control<QPushButton>(&window, 1059)->click();
        QVERIFY(control<QPushButton>(&window, 1059)->isChecked());
        // The icon's cacheKey changes whenever a new picture is set, so a different key after one
        // Tick shows the pause picture changed.
        const qint64 before = control<QPushButton>(&window, 1059)->icon().cacheKey();
        f.subsystem->Tick();
        QVERIFY(control<QPushButton>(&window, 1059)->icon().cacheKey() != before);

        // The close box stops the recording and hides the window.
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(f.Engine().GetState(), WaveRecorder::kIdle);
        QVERIFY(!control<QPushButton>(&window, 1112)->isChecked());
    }

    // Window message 1038 pauses a running playback, and nothing else: an idle or recording
    // engine is left as it is.
    void thePausePlaybackMessagePausesOnlyAPlayback() {
        AudioFixture f;
        QVERIFY(f.subsystem->Start());
        CAudioRecorder window(f.Recorder(), *f.app);
        window.show();
        // The event is posted and then processed at once, so it is handled before the checks that
        // follow.
        auto post = [&] {
            QCoreApplication::postEvent(&window, new QEvent(CAudioRecorder::kPausePlayback));
            QCoreApplication::processEvents();
        };
        post();  // idle
        QCOMPARE(f.Engine().GetState(), WaveRecorder::kIdle);
        QVERIFY(!control<QPushButton>(&window, 1059)->isChecked());

        f.WriteWave("Play.wav", QByteArray(40000, 'x'));
        // With the device taking nothing, the 40000-byte wave cannot finish, so the engine stays
        // in kPlaying while the message is posted.
        f.audio->Allow(0);  // the device takes nothing yet: the playback stays running
        QCOMPARE(f.Recorder().StartPlayback(true, "Play.wav", f.folder.Data(), 0, 0, nullptr), 0);
        QCOMPARE(f.Engine().GetState(), WaveRecorder::kPlaying);
        post();
        // The message presses pause in the recorder and checks the window's pause button.
        QVERIFY(f.Recorder().PausePressed());
        QVERIFY(control<QPushButton>(&window, 1059)->isChecked());
        f.Recorder().StartPlayback(false, {}, {}, 0, 0, nullptr);

        control<QPushButton>(&window, 1112)->click();  // recording
        QCOMPARE(f.Engine().GetState(), WaveRecorder::kRecording);
        // During a recording the same message leaves pause unpressed.
        post();
        QVERIFY(!f.Recorder().PausePressed());
        control<QPushButton>(&window, 1112)->click();
    }

    void theWindowIsPlacedUnderThePanelUntilItHasAPlace() {
        AudioFixture f;
        // It takes the font of the windows beside the panel.
        f.app->WriteProfileString("CurrentSet", "FontOther", "DejaVu Serif");
        f.app->WriteProfileInt("CurrentSet", "FontSizeOther", 11);
        CAudioRecorder window(f.Recorder(), *f.app);
        QCOMPARE(window.font().family(), QString("DejaVu Serif"));
        QCOMPARE(window.font().pointSize(), 11);
        window.Place(QRect(100, 50, 400, 300), QMargins(2, 20, 2, 2));
        // With no stored place, the window goes directly under the panel rectangle: x 100, and y
        // 50 + 300 = 350.
        QCOMPARE(window.pos(), QPoint(100, 350));
        f.app->WriteProfileInt("AudioRecorder", "Top", 20);
        f.app->WriteProfileInt("AudioRecorder", "Left", 30);
        f.app->WriteProfileInt("AudioRecorder", "Bottom", 120);
        f.app->WriteProfileInt("AudioRecorder", "Right", 230);
        window.Place(QRect(100, 50, 400, 300), QMargins(2, 20, 2, 2));
        // Once Top and Left are stored, Place uses them as the position (30, 20) instead of the
        // panel.
        QCOMPARE(window.pos(), QPoint(30, 20));
        // A place beyond every screen (one that was unplugged) comes back onto the screen,
        // frame and all.
        f.app->WriteProfileInt("AudioRecorder", "Left", 5000);
        window.Place(QRect(100, 50, 400, 300), QMargins(2, 20, 2, 2));
        const QRect screen = window.screen()->availableGeometry();
        // The window is moved back so that its frame's right edge sits on the screen's right edge.
        // The width plus 4 is the frame width, made from the 2-pixel left and right margins.
        QCOMPARE(window.pos().x() + window.width() + 4 - 1, screen.right());
    }
};

QTEST_MAIN(AudioRecorderWindowTest)
#include "AudioRecorder_test.moc"
