// The clipboard hook inside the main window (offscreen) and the On-Air page.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/PanelWindow.h"
#include "controls/widgets/PanelButton.h"
#include "onair/OnAir.h"
#include "onair/widgets/COnAir.h"
#include "panel/ControlIds.h"
#include "panel/widgets/COlvaneDlg.h"
#include "support/PanelFixture.h"

using namespace olvane;

class LinkWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theClipboardTunesOnlyWithTheHookOnAndNeverFromTheStartText() {
        QGuiApplication::clipboard()->setText("7074");  // there before the panel opens
        test::PanelFixture f(test::kDummySetup, "[CurrentSet]\r\nCluster=1\r\n");
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QGuiApplication::clipboard()->setText("3573");  // copied while the panel opens
        QVERIFY(f.OpenPanel());
        window.ShowPanelState();
        const int start = f.State().displayFrequency;
        QVERIFY(start != 7074000 && start != 3573000);
        QVERIFY(f.Controls().Lit(ctl::kHookClipboard));

        QGuiApplication::clipboard()->setText("14074.5 kHz");
        QTRY_COMPARE(f.State().displayFrequency, 14074500);

        QTest::mouseClick(window.Button(ctl::kHookClipboard), Qt::LeftButton);  // hook off
        QVERIFY(!f.Controls().Lit(ctl::kHookClipboard));
        QCOMPARE(f.Ini().GetInt("CurrentSet", "Cluster", -1), 0);
        QGuiApplication::clipboard()->setText("7074");
        QTest::qWait(200);
        QCOMPARE(f.State().displayFrequency, 14074500);
        window.Button(ctl::kHookClipboard)->click();
        QGuiApplication::clipboard()->setText("7074.1");
        QTRY_COMPARE(f.State().displayFrequency, 7074100);
    }

    void theOnAirPageShowsAndForwards() {
        test::PanelFixture f(test::kDummySetup, "Nominativo=ZZ9ZZ\r\n");
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QVERIFY(f.OpenPanel());
        window.ShowPanelState();
        auto* page = qobject_cast<COnAir*>(window.Page(7));
        QVERIFY(page);
        QCOMPARE(window.Tabs()->tabText(7), QString("On-Air"));
        QCOMPARE(page->Edit(OnAir::kCall)->text(), QString("ZZ9ZZ"));
        QCOMPARE(page->Edit(OnAir::kCode)->echoMode(), QLineEdit::Password);
        auto* refresh = page->findChild<QComboBox*>(QString::number(OnAir::kRefresh));
        QCOMPARE(refresh->currentText(), QString("30"));

        // Ticking "Enable OnAir" without a code: the message, the box clears, the code field
        // takes the focus.
        window.show();
        window.Tabs()->setCurrentIndex(7);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The offscreen platform activates the windows that show beside the panel: the panel
        // is made active again, as it is for a user working in it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* enable = page->findChild<QCheckBox*>(QString::number(OnAir::kEnable));
        enable->click();
        QVERIFY(f.prompt.AskedText("The upload code or password can not be empty"));
        QVERIFY(!enable->isChecked());
        QTRY_VERIFY(page->Edit(OnAir::kCode)->hasFocus());

        QTest::keyClicks(page->Edit(OnAir::kCode), "k3y");
        page->Edit(OnAir::kRadio)->setFocus();  // leaving the field stores it
        QVERIFY(!f.Ini().GetString("OnAir", "HrdCode").isEmpty());
        QVERIFY(!f.folder.Read("Olvane.ini").contains("k3y"));
        refresh->setCurrentIndex(0);
        emit refresh->activated(0);
        QCOMPARE(f.Ini().GetInt("OnAir", "HrdRefresh", -1), 0);
    }
};

QTEST_MAIN(LinkWindowsTest)
#include "LinkWindows_test.moc"
