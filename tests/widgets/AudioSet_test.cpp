// The audio settings window and its format window around their cores, offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/widgets/DialogWindows.h"
#include "audio/AudioSetDialog.h"
#include "audio/widgets/CAudioSet.h"
#include "support/AudioFixture.h"
#include "support/WindowTesting.h"

using namespace olvane;
using test::AudioFixture;
using test::control;
using test::whenModal;

// Each slot builds an AudioFixture, optionally from INI text. control finds children by numeric
// object name.
class AudioSetTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheSettingsAndGreysTheDevicesWhenAudioIsOff() {
        // Abilitato=1 checks 1195 and AudioFile fills 1104. No input device is stored, so 1288
        // shows the default entry, and 1289 shows the output written below.
        AudioFixture f("[AudioRecorder]\r\nAbilitato=1\r\nAudioFile=net.WAV\r\n");
        f.app->WriteProfileString("AudioRecorder", "AudioOutput", "Fake Output");
        AudioSetDialog model(*f.app, f.Engine());
        CAudioSet window(model, *f.app);
        QCOMPARE(window.windowTitle(), QString("Olvane - Audio setting"));
        QVERIFY(control<QCheckBox>(&window, 1195)->isChecked());
        QCOMPARE(control<QComboBox>(&window, 1288)->currentText(), QString("  Default"));
        QCOMPARE(control<QComboBox>(&window, 1289)->currentText(), QString("Fake Output"));
        QCOMPARE(control<QPushButton>(&window, 1113)->text(),
                 QString("Audio : PCM 11.025 kHz, 8 Bit, Mono"));
        QCOMPARE(control<QLineEdit>(&window, 1104)->text(), QString("net.WAV"));
        QCOMPARE(control<QLineEdit>(&window, 1194)->text(), f.app->ProgramFolder());

        // Unchecking 1195 disables the device lists, the format button and the folder field.
        // Checking it again enables them.
        control<QCheckBox>(&window, 1195)->click();
        for (int id : {1288, 1289, 1113, 1194}) QVERIFY(!control(&window, id)->isEnabled());
        control<QCheckBox>(&window, 1195)->click();
        for (int id : {1288, 1289, 1113, 1194}) QVERIFY(control(&window, id)->isEnabled());
    }

    void theFormatWindowChoosesAndOkStores() {
        AudioFixture f;
        // The dialog windows must be registered so that OpenSettings and the format button can
        // open their windows.
        RegisterDialogWindows(*f.app);
        // Only mono formats are accepted, which leaves 14 entries in the format list.
        f.audio->accepts = [](int, bool, const WaveFormat& w) { return w.channels == 1; };
        // The outer handler runs when the settings window turns modal. It queues the inner handler
        // for the format window before clicking 1113, because the click blocks until that window
        // closes.
        whenModal([&f](QWidget* settings) {
            whenModal([](QWidget* formats) {
                QCOMPARE(formats->windowTitle(), QString("Select audio format"));
                auto* attributes = control<QComboBox>(formats, 1002);
                QCOMPARE(attributes->currentText(), QString("11.025 kHz, 8 Bit, Mono"));
                QCOMPARE(attributes->count(), 14);  // both devices take only mono
                attributes->setCurrentIndex(attributes->findText("44.100 kHz, 16 Bit, Mono"));
                control<QPushButton>(formats, 1)->click();
            });
            control<QPushButton>(settings, 1113)->click();
            QCOMPARE(control<QPushButton>(settings, 1113)->text(),
                     QString("Audio : PCM 44.100 kHz, 16 Bit, Mono"));
            // A folder too short to be one keeps the window open on the folder.
            control<QLineEdit>(settings, 1194)->setText("x");
            control<QPushButton>(settings, 1)->click();
            QVERIFY(settings->isVisible());
            QVERIFY(f.prompt.AskedText("Folder for audio files not valid"));
            control<QLineEdit>(settings, 1194)->setText(f.folder.Data() + "rec");
            auto* file = control<QLineEdit>(settings, 1104);
            file->setText("sked");
            // setText does not emit editingFinished, so it is emitted by hand. The handler then
            // adds the .WAV extension.
            emit file->editingFinished();
            QCOMPARE(file->text(), QString("sked.WAV"));
            control<QPushButton>(settings, 1)->click();
        });
        // After OK, the file name and folder are stored, and both the settings caption and the
        // recorder's caption show the newly chosen format.
        QVERIFY(f.subsystem->OpenSettings());
        QCOMPARE(f.app->Ini().GetString("AudioRecorder", "AudioFile"), QString("sked.WAV"));
        QCOMPARE(f.app->GetProfileString("AudioRecorder", "AudioFolder"), f.folder.Data() + "rec");
        QCOMPARE(AudioSubsystem::SettingsCaption(*f.app),
                 QString("Audio : PCM 44.100 kHz, 16 Bit, Mono"));
        QCOMPARE(f.Recorder().Caption(),
                 QString("Olvane - AudioRecorder - PCM 44.100 kHz, 16 Bit, Mono"));
    }
};

QTEST_MAIN(AudioSetTest)
#include "AudioSet_test.moc"
