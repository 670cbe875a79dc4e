// The Auto CQ page around its core, offscreen.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "audio/widgets/CAutoCQ.h"
#include "support/AudioFixture.h"
#include "support/WindowTesting.h"

using namespace olvane;
using test::AudioFixture;
using test::control;
using test::FakeAudio;
using test::TestAlsa;

// The page is tested with an AudioFixture. f.keying records whether the PTT is keyed.
class AutoCQPageTest : public QObject {
    Q_OBJECT

private slots:
    void transmitShowsStopAndGreysTheRest() {
        // The INI enables audio and stores Pausa3=7, which appears in field 1106.
        AudioFixture f("[AudioRecorder]\r\nAbilitato=1\r\n[AutoCQ]\r\nPausa3=7\r\n");
        CAutoCQ page(f.AutoCq(), *f.app);
        // Without audio support nothing can be clicked.
        QVERIFY(!control(&page, 1184)->isEnabled());
        QVERIFY(f.subsystem->Start());
        QCOMPARE(control<QLineEdit>(&page, 1106)->text(), QString("7"));
        f.WriteWave("Frase1.wav", TestAlsa::Samples(4000));
        // With the device taking nothing, the transmission stays running while the page is
        // checked.
        f.audio->Allow(0);

        control<QPushButton>(&page, 1184)->click();
        QCOMPARE(control<QPushButton>(&page, 1184)->text(), QString("Stop"));
        QCOMPARE(control<QPushButton>(&page, 1184)->toolTip(), QString("Stop the play"));
        QVERIFY(control(&page, 1184)->isEnabled());
        for (int id : {1185, 1188, 1192, 1104}) QVERIFY(!control(&page, id)->isEnabled());
        // While transmitting, 1184 becomes Stop, the other controls are disabled and the PTT is
        // keyed.
        QVERIFY(f.keying.keyed);

        // Allowing 4000, the size passed to Samples, lets the phrase finish. The test waits until
        // Running reports kNone, then expects every control enabled again and the PTT released.
        f.audio->Allow(4000);
        QVERIFY(FakeAudio::WaitFor([&] { return f.AutoCq().Running() == AutoCQ::kNone; }));
        QCOMPARE(control<QPushButton>(&page, 1184)->text(), QString("Transmit"));
        for (int id : {1184, 1185, 1188, 1192, 1104}) QVERIFY(control(&page, id)->isEnabled());
        QVERIFY(!f.keying.keyed);

        // The loop box stays pressed while its loop runs.
        f.audio->Allow(0);
        control<QPushButton>(&page, 1192)->click();
        QVERIFY(control<QPushButton>(&page, 1192)->isChecked());
        QCOMPARE(control<QPushButton>(&page, 1192)->text(), QString("Stop"));
        control<QPushButton>(&page, 1192)->click();
        QVERIFY(!control<QPushButton>(&page, 1192)->isChecked());
        QCOMPARE(control<QPushButton>(&page, 1192)->text(), QString("Loop"));
        QVERIFY(!f.keying.keyed);

        // A typed pause is what is saved.
        QTest::keyClicks(control<QLineEdit>(&page, 1107), "5");
        f.subsystem->SavePauses();
        QCOMPARE(f.app->Ini().GetInt("AutoCQ", "Pausa4", 0), 205);
    }
};

QTEST_MAIN(AutoCQPageTest)
#include "AutoCQ_test.moc"
