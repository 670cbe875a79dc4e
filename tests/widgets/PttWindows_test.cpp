// The PTT window over the PTT core on hamlib's Dummy rig (keyed by CAT), offscreen.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "panel/widgets/CTxRx.h"
#include "support/PanelFixture.h"

using namespace olvane;

namespace {

template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

const QByteArray kCatPtt = "RTX=1\r\nPorta=1\r\nPTTViaCAT=1\r\nPTTKey=122\r\n";

}  // namespace

class PttWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theButtonKeysAndTheWindowShowsTheTimes() {
        test::PanelFixture f(kCatPtt);
        QCOMPARE(f.Open(), int(RigConnection::kConnected));
        PttControl& ptt = f.panel->Ptt();
        ptt.ReadSettings();
        // The window takes the font of the windows beside the panel.
        f.app->WriteProfileString("CurrentSet", "FontOther", "DejaVu Serif");
        f.app->WriteProfileInt("CurrentSet", "FontSizeOther", 11);
        CTxRx window(ptt, *f.app);
        QCOMPARE(window.font().family(), QString("DejaVu Serif"));
        QCOMPARE(window.font().pointSize(), 11);
        QCOMPARE(control<QLineEdit>(&window, 1217)->text(), QString("PTT Key : F11"));
        QCOMPARE(window.TxRxButton()->text(), QString("RX"));

        window.TxRxButton()->click();
        QVERIFY(ptt.Keyed());
        QVERIFY(window.TxRxButton()->isChecked());
        QVERIFY(window.TxRxButton()->text().contains("TX"));
        QTest::qWait(1100);
        window.TxRxButton()->click();
        QVERIFY(!ptt.Keyed());
        QCOMPARE(window.TxRxButton()->text(), QString("RX"));
        QCOMPARE(control<QLineEdit>(&window, 1216)->text(), QString("0:00:01"));
        QCOMPARE(control<QLineEdit>(&window, 1104)->text(), QString("0:00:01"));
    }

    void theWindowShowsOnlyWhereItCanKey() {
        const QRect panel(400, 300, 800, 500);
        struct Case {
            QByteArray setup;
            bool reduced;
            bool shown;
        } cases[] = {
            {kCatPtt, false, true},
            {kCatPtt, true, false},                  // the reduced interface stands in
            {"RTX=1\r\nPorta=1\r\n", false, false},  // no way to key
            {kCatPtt + "PTT=0\r\n", false, false},   // switched off on the Utility page
        };
        for (const Case& c : cases) {
            test::PanelFixture f(c.setup);
            QCOMPARE(f.Open(), int(RigConnection::kConnected));
            f.panel->Ptt().ReadSettings();
            CTxRx window(f.panel->Ptt(), *f.app);
            window.UpdateVisibility(c.reduced, panel);
            QCOMPARE(window.isVisible(), c.shown);
            if (c.shown)  // with no stored place: left of the panel, bottoms aligned
                QCOMPARE(window.pos().x(), panel.left() - window.sizeHint().width());
        }
    }
};

QTEST_MAIN(PttWindowTest)
#include "PttWindows_test.moc"
