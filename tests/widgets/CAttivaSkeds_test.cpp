// The countdown window of a due sked, offscreen.

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "skeds/SkedActivation.h"
#include "skeds/SkedFixture.h"
#include "skeds/widgets/CAttivaSkeds.h"

using namespace olvane;
using test::SkedLine;

// A countdown window over a single due sked is driven by hand through SkedActivation.
class CountdownWindowTest : public QObject {
    Q_OBJECT

private slots:
    void countsDownAndAsksBeforeAborting() {
        test::SkedFixture f;
        f.Start({SkedLine("202401311830", "FT8 40m")});
        test::CountingRig rig;
        SkedActivation activation(f.app, f.list, rig);
        // Turning off the activation's own timer makes each Tick one step of the countdown, so the
        // test controls the seconds.
        activation.SetOwnTimer(false);
        activation.CheckDueSked(QString("202401311830"));
        // A QPointer is used because the window deletes itself once the countdown ends.
        // QTRY_VERIFY waits for that deletion.
        QPointer<CAttivaSkeds> window = new CAttivaSkeds(activation, f.app);
        window->show();
        QCOMPARE(window->windowTitle(), QString("Olvane - ATTENTION"));
        auto* text = window->findChild<QLabel*>("1096");
        QVERIFY(text->text().startsWith("\nIn 30 seconds the sked:\n<FT8 40m>"));
        activation.Tick();
        QVERIFY(text->text().startsWith("\nIn 29 seconds"));

        // Answering no to the cancel question, asked through button 2 and again through Escape,
        // keeps the window open, and two questions are recorded.
        f.prompt.Answer(IDNO);
        window->findChild<QPushButton*>("2")->click();
        QCOMPARE(f.LastText(), QString("Cancel the activation of the sked <FT8 40m> ?"));
        QVERIFY(window->isVisible());
        f.prompt.Answer(IDNO);
        QTest::keyClick(window, Qt::Key_Escape);  // Escape asks the same
        QCOMPARE(f.prompt.Asked().size(), 2);
        QVERIFY(window->isVisible());

        // The remaining 29 ticks reach zero. The rig is written exactly once and the window hides.
        for (int i = 0; i < 29; ++i) activation.Tick();
        QCOMPARE(rig.writes, 1);
        QVERIFY(!window->isVisible());
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(CountdownWindowTest)
#include "CAttivaSkeds_test.moc"
