// The reduced interface and the custom key window over the panel window, on the Dummy rig.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/DialogWindows.h"
#include "app/widgets/PanelWindow.h"
#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "customkeys/widgets/CCustomKey.h"
#include "panel/ControlIds.h"
#include "panel/widgets/COlvaneDlg.h"
#include "strip/widgets/COlvaneMini.h"
#include "support/PanelFixture.h"
#include "support/WindowTesting.h"

using namespace olvane;
using test::control;

namespace {

// Opens a panel on the Dummy rig, builds the panel window around it, shows the panel's state and
// waits until the window is on screen; more is added to the test settings.
struct WindowFixture {
    explicit WindowFixture(const QByteArray& more = {}) : f(test::kDummySetup, more) {
        shell = std::make_unique<PanelWindow>(*f.panel, *f.links, nullptr);
        window = &shell->Window();
        // A failed opening is recorded and the constructor returns, leaving the window unshown.
        QVERIFY(f.OpenPanel());
        window->ShowPanelState();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    test::PanelFixture f;
    std::unique_ptr<PanelWindow> shell;
    COlvaneDlg* window = nullptr;
};

}  // namespace

class StripTest : public QObject {
    Q_OBJECT

private slots:
    void theStripStandsInForThePanel() {
        // MiniCustomKey=0 makes the later Cus. K. click switch it on and store 1.
        WindowFixture w("[CurrentSet]\r\nMiniCustomKey=0\r\n");
        COlvaneMini* strip = w.shell->Strip();
        CCustomKey* keys = w.shell->CustomKeyWindow();
        QVERIFY(keys->isVisible());  // "CustomKey" is on by default
        QVERIFY(!strip->isVisible());
        int closed = 0;
        // Counts StripClosed so the test can check that leaving the strip emits it exactly once.
        connect(w.window, &COlvaneDlg::StripClosed, [&] { ++closed; });

        // The Mini button hides the panel window and the key window and shows the frameless strip
        // in their place.
        w.window->Button(ctl::kMini)->click();
        QVERIFY(strip->isVisible());
        QVERIFY(!w.window->isVisible());
        QVERIFY(!keys->isVisible());
        QCOMPARE(strip->windowTitle(), w.f.panel->Caption());
        QVERIFY(strip->windowFlags().testFlag(Qt::FramelessWindowHint));

        // The panel keeps polling: its notifications reach the strip.
        w.f.panel->ApplyDisplayedFrequency(7074000);
        // 7074000 Hz is shown with dots between the thousands.
        QCOMPARE(strip->Frequency()->text(), QString("7.074.000"));
        // This panel event must reach the strip's S-meter label as "S 9+20".
        w.f.links->Messages().NotifyPanelEvent(20, 11);
        QCOMPARE(strip->SMeter()->text(), QString("S 9+20"));

        strip->Button(1033)->click();  // Top
        QVERIFY(strip->Button(1033)->Lit());
        // Top keeps the strip on top and visible and stores MiniOnTop.
        QVERIFY(strip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(strip->isVisible());
        QCOMPARE(w.f.Ini().GetInt("CurrentSet", "MiniOnTop", 0), 1);
        strip->Button(1035)->click();  // Cus. K.
        QVERIFY(keys->isVisible());
        QCOMPARE(w.f.Ini().GetInt("CurrentSet", "MiniCustomKey", 0), 1);

        // Full hides the strip, emits StripClosed once and stores the strip's place.
        strip->Button(1337)->click();  // Full
        QVERIFY(!strip->isVisible());
        QCOMPARE(closed, 1);
        QVERIFY(w.f.app->GetProfileInt("Mini", "Bottom", 0) != 0);
    }

    void withoutTheOptionTheKeysStayHidden() {
        WindowFixture w("[CurrentSet]\r\nMiniCustomKey=1\r\n");
        // With CustomKey off, ShowByRules hides the key window, and the strip's Cus. K. button is
        // disabled.
        w.f.Ini().WriteInt("Setup", "CustomKey", 0);
        CCustomKey* keys = w.shell->CustomKeyWindow();
        keys->ShowByRules();
        QVERIFY(!keys->isVisible());
        w.window->Button(ctl::kMini)->click();
        QVERIFY(!w.shell->Strip()->Button(1035)->isEnabled());
        QVERIFY(!keys->isVisible());
    }

    void keysSendAndARightClickEdits() {
        WindowFixture w("[CustomKey]\r\nKey1Descr=Read\r\nKey1Cmd=FEFE94E003FD\r\n");
        RegisterDialogWindows(*w.f.app);
        CCustomKey* keys = w.shell->CustomKeyWindow();
        QVERIFY(keys->isVisible());
        auto* key1 = control<QPushButton>(keys, 1344);
        QCOMPARE(key1->text(), QString("Read"));
        // The first call clears earlier trace lines, so the next call returns only what the key's
        // click wrote.
        w.f.NewTraceLines();
        key1->click();
        QVERIFY(w.f.NewTraceLines().contains("write_block"));

        // Queued before the right click, which opens the editor modally and returns only once it
        // closes.
        test::whenModal([&](QWidget* editor) {
            QCOMPARE(editor->windowTitle(), QString("Custom Key Editor"));
            QCOMPARE(control<QLineEdit>(editor, 1219)->text(), QString());  // key 2 is new
            control<QLineEdit>(editor, 1219)->setText("Split");
            control<QLineEdit>(editor, 1220)->setText("FEFE9");
            // The short command is refused and the editor stays open; the "Command not valid"
            // prompt is checked after it closes.
            control<QPushButton>(editor, 1)->click();  // refused: stays open
            QVERIFY(editor->isVisible());
            control<QLineEdit>(editor, 1220)->setText("FE FE 94 E0 0F 01 FD");
            control<QPushButton>(editor, 1)->click();
        });
        QTest::mouseClick(control(keys, 1345), Qt::RightButton);
        QCOMPARE(w.f.prompt.Asked().last().text, QString("Command not valid"));
        QCOMPARE(control<QPushButton>(keys, 1345)->text(), QString("Split"));
        // The command is stored as typed, spaces included.
        QCOMPARE(w.f.Ini().GetString("CustomKey", "Key2Cmd"), QString("FE FE 94 E0 0F 01 FD"));

        // Box 1210 stores OnTop and keeps the key window on top.
        control<QCheckBox>(keys, 1210)->click();
        QCOMPARE(w.f.Ini().GetInt("CustomKey", "OnTop", 0), 1);
        QVERIFY(keys->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(StripTest)
#include "Strip_test.moc"
