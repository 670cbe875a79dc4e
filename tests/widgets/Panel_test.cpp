// The panel window on the Dummy rig: the display, its step buttons and wheel, typed entry,
// the function keys, and what the window shows of the core.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

#include "app/widgets/PanelWindow.h"
#include "base/EventWait.h"
#include "base/widgets/ProgramIcon.h"
#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "controls/widgets/TuningSlider.h"
#include "panel/ControlIds.h"
#include "panel/ManualInput.h"
#include "panel/widgets/CManualInput.h"
#include "panel/widgets/COlvaneDlg.h"
#include "panel/widgets/FrequencyDisplay.h"
#include "support/PanelFixture.h"
#include "support/Readability.h"

using namespace olvane;

class PanelWindowTest : public QObject {
    Q_OBJECT

    void Wheel(QWidget* target, QPoint at, int delta) {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

private slots:
    void tuningScaleIsDraggedAndTakesThePanelsColours();
    void aboutIsOnTheInfoPageAndTheProgramHasItsIcon();
    void dialogsOverThePanelKeepReadableColours();
    void numericFieldKeepsTheUsersWork();
    void escapeInANumericFieldCancelsTheDialog();
    void menusOfferWhatTheModelHas();
    void clicksWaitWhileTheRadioIsBusy();
    void defaultColoursReadWell();
    void showsTheRigAndTunesFromTheWindow() {
        test::PanelFixture f;
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QVERIFY(f.OpenPanel());
        window.ShowPanelState();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The offscreen platform activates every window it shows, the PTT and key windows
        // beside the panel included: the panel is made the active window again, as it is for a
        // user who types into it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();  // the layout settles before positions are taken
        QVERIFY(window.windowTitle().contains("  -  RTX: Dummy"));
        QVERIFY(window.windowTitle().contains(" - Hamlib 4."));

        FrequencyDisplay* display = window.Display();
        f.panel->ApplyDisplayedFrequency(14000000);
        QCOMPARE(display->Display()->text(), QString("14.000.000"));
        // Every "+" sits over its digit: right to left, 1 Hz first.
        for (int k = 1; k < FrequencyDisplay::kColumns; ++k)
            QVERIFY(display->Plus(k)->x() < display->Plus(k - 1)->x());
        QTest::mouseClick(display->Minus(6), Qt::LeftButton);  // - 1 MHz
        QCOMPARE(f.State().displayFrequency, 13000000);

        // The wheel over the 1 kHz column, three notches up
        QCoreApplication::processEvents();
        const QPoint overKHz = display->Plus(3)->geometry().center();
        for (int i = 0; i < 3; ++i) Wheel(display, overKHz, 120);
        QCOMPARE(f.State().displayFrequency, 13003000);
        Wheel(display, QPoint(2, overKHz.y()), 120);  // left of the 1 GHz column
        QCOMPARE(f.State().displayFrequency, 13003000);
        // A high-resolution wheel: eight small deltas make one notch, one step.
        for (int i = 0; i < 8; ++i) Wheel(display, overKHz, -15);
        QCOMPARE(f.State().displayFrequency, 13002000);
        for (int i = 0; i < 8; ++i) Wheel(display, overKHz, 15);
        QCOMPARE(f.State().displayFrequency, 13003000);

        // Shift+F5 released anywhere in the program
        QTest::keyPress(&window, Qt::Key_Shift);
        QTest::keyPress(&window, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(f.State().displayFrequency, 13003000);
        QTest::keyRelease(&window, Qt::Key_F5, Qt::ShiftModifier);
        QTest::keyRelease(&window, Qt::Key_Shift);
        QCOMPARE(f.State().displayFrequency, 13013000);

        // Typing into the display and leaving it writes to the radio
        CNumEdit* edit = display->Display();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "7a1b0");
        QCOMPARE(edit->text(), QString("710"));
        window.ExitButton()->setFocusPolicy(Qt::StrongFocus);
        window.ExitButton()->setFocus();
        QCOMPARE(f.State().displayFrequency, 710);

        QCOMPARE(window.Button(ctl::kBand)->text(), QString("General"));
        f.State().offLine = true;
        f.panel->Tick(QDateTime::currentDateTime());
        QCOMPARE(edit->text(), QString("OFF LINE"));
    }
};

void PanelWindowTest::tuningScaleIsDraggedAndTakesThePanelsColours() {
    TuningSlider scale;
    scale.setRange(0, 1000);
    scale.resize(200, 30);
    scale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scale));
    QList<int> released;
    connect(&scale, &TuningSlider::LeftReleased, [&](int v) { released << v; });
    QTest::mousePress(&scale, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 15), scale.mapToGlobal(QPointF(150, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&scale, &move);
    QCOMPARE(scale.value(), 750);
    QTest::mouseRelease(&scale, Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
    QCOMPARE(released, QList<int>{750});

    PanelColours colours;
    colours.background = {1, 2, 3};
    colours.text = {200, 210, 220};
    scale.ApplyColours(colours);
    const QImage drawn = scale.grab().toImage();
    QCOMPARE(drawn.pixelColor(1, 1), QColor(1, 2, 3));
    // The handle sits where the release tuned to, three quarters along.
    QCOMPARE(drawn.pixelColor(150, 15), QColor(200, 210, 220));
    QCOMPARE(drawn.pixelColor(50, 15), QColor(81, 82, 83));
}

void PanelWindowTest::aboutIsOnTheInfoPageAndTheProgramHasItsIcon() {
    test::PanelFixture f;
    PanelWindow shell(*f.panel, *f.links, nullptr);
    COlvaneDlg& window = shell.Window();
    QVERIFY(f.OpenPanel());
    window.ShowPanelState();
    window.Tabs()->setCurrentIndex(Panel::kInfoTab);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* about = window.findChild<QPushButton*>("about");
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->text(), QString("About Olvane..."));
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(f.prompt.Asked().size(), 1);
    QVERIFY(f.prompt.Asked()[0].text.startsWith("Olvane "));

    ApplyProgramIcon();
    QVERIFY(!QApplication::windowIcon().pixmap(64, 64).isNull());
}

// The panel's dark colours stay on the panel: a dialog opened over it draws its captions in a
// colour that stands out from its own background.
void PanelWindowTest::dialogsOverThePanelKeepReadableColours() {
    test::PanelFixture f;
    PanelWindow shell(*f.panel, *f.links, nullptr);
    COlvaneDlg& window = shell.Window();
    QVERIFY(f.OpenPanel());
    window.ShowPanelState();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog dialog(&window);
    auto* label = new QLabel(QStringLiteral("Call sign"), &dialog);
    label->move(40, 40);
    dialog.resize(200, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    const QColor background = picture.pixelColor(5, 5);
    const QColor caption = label->palette().color(label->foregroundRole());
    QVERIFY2(background != caption, qPrintable(background.name() + " " + caption.name()));
    // The panel itself keeps its own background.
    const QColor panel = window.grab().toImage().pixelColor(2, window.height() - 3);
    const Rgb expected = f.State().colours.background;
    QCOMPARE(panel, QColor(expected.red, expected.green, expected.blue));
    // So do its fields.
    for (QWidget* field : {window.findChild<QWidget*>("1009"), window.findChild<QWidget*>("1236"),
                           static_cast<QWidget*>(window.Display()->Display())})
        QCOMPARE(test::Background(field), QColor(expected.red, expected.green, expected.blue));
}

// A field with the focus, as the user has it while the radio is polled every second.
void PanelWindowTest::numericFieldKeepsTheUsersWork() {
    QWidget host;
    auto* edit = new CNumEdit(11, &host);
    auto* other = new QLineEdit(&host);
    other->move(0, 60);
    QList<qint64> entered, left;
    connect(edit, &CNumEdit::EnterPressed, [&](qint64 v) { entered << v; });
    connect(edit, &CNumEdit::Left, [&](qint64 v) { left << v; });
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // The whole text selected (a triple click), then redraws: the selection stays.
    edit->SetValue(145000000);
    edit->selectAll();
    edit->SetValue(145000000);
    edit->SetValue(145000010);
    QCOMPARE(edit->selectedText(), QString("145.000.000"));
    QTest::keyClicks(edit, "7074000");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(entered, QList<qint64>{7074000});
    QVERIFY(!edit->Editing());
    edit->SetValue(7074010);  // Enter ended the editing: the field follows the radio again
    QCOMPARE(edit->text(), QString("7.074.010"));
    other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QVERIFY(left.isEmpty());  // nothing typed since Enter

    // Keys that type nothing start no editing; Ctrl+A and Ctrl+Z keep the text.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->end(false);
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Up})
        QTest::keyClick(edit, key);
    QVERIFY(!edit->Editing());
    edit->SetValue(7074020);
    QCOMPARE(edit->text(), QString("7.074.020"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), QString("7.074.020"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("7.074.020"));
    QVERIFY(!edit->Editing());

    // A moved caret is the user's too: a redraw neither rewrites nor moves it.
    edit->setCursorPosition(3);
    edit->SetValue(7074030);
    QCOMPARE(edit->text(), QString("7.074.020"));
    QCOMPARE(edit->cursorPosition(), 3);
}

void PanelWindowTest::escapeInANumericFieldCancelsTheDialog() {
    QDialog dialog;
    auto* edit = new CNumEdit(9, &dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, '5');
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void PanelWindowTest::menusOfferWhatTheModelHas() {
    test::PanelFixture f;
    PanelWindow shell(*f.panel, *f.links, nullptr);
    COlvaneDlg& window = shell.Window();
    QVERIFY(f.OpenPanel());
    window.ShowPanelState();
    auto nonEmpty = [](QStringList items) {
        items.removeAll(QString());
        return items;
    };
    QCOMPARE(nonEmpty(window.MenuItems(ctl::kAtt)), QStringList({"OFF", "10", "20", "30"}));
    QCOMPARE(nonEmpty(window.MenuItems(ctl::kPre)), QStringList({"OFF", "10"}));
    QCOMPARE(window.MenuItems(ctl::kMode).size(), 9);
    QCOMPARE(window.MenuItems(ctl::kFilter), QStringList({"Narrow", "Normal", "Wide"}));
    QCOMPARE(window.MenuItems(ctl::kBand).last(), QString("General"));
    // Every button shows the enabled state the probe gave it.
    for (int id : {ctl::kVfoA, ctl::kVfoB, ctl::kVfoC, ctl::kNB, ctl::kAtt, ctl::kDupPlus})
        QCOMPARE(window.Button(id)->isEnabled(), f.Controls().Enabled(id));
    f.panel->DisableControl(ctl::kNB);
    QVERIFY(!window.Button(ctl::kNB)->isEnabled());
}

// While an operation is in progress, a click on the panel starts nothing inside it; Exit still
// works.
void PanelWindowTest::clicksWaitWhileTheRadioIsBusy() {
    test::PanelFixture f;
    PanelWindow shell(*f.panel, *f.links, nullptr);
    COlvaneDlg& window = shell.Window();
    QVERIFY(f.OpenPanel());
    window.ShowPanelState();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool split = f.Controls().Lit(ctl::kSplit);
    int ends = 0;
    QObject::connect(f.panel.get(), &Panel::EndModal, [&] { ++ends; });
    {
        // Not inside the wait, but once it is over: once.
        NestedWait busy;
        QTest::mouseClick(window.Button(ctl::kSplit), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(f.Controls().Lit(ctl::kSplit), split);
    }
    QTRY_COMPARE(f.Controls().Lit(ctl::kSplit), !split);
    QTest::qWait(100);
    QCOMPARE(f.Controls().Lit(ctl::kSplit), !split);
    {
        NestedWait busy;
        QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
        QVERIFY(f.State().closing);  // taken at once; the shutdown waits for the top level
        QCOMPARE(ends, 0);
    }
    QTRY_COMPARE(ends, 1);
}

// The default colours: every text of the panel, a lit button's, the manual input's and the
// configuration's preview of a lit button read at 4.5:1 at least.
void PanelWindowTest::defaultColoursReadWell() {
    test::PanelFixture f;
    PanelWindow shell(*f.panel, *f.links, nullptr);
    COlvaneDlg& window = shell.Window();
    QVERIFY(f.OpenPanel());
    window.ShowPanelState();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    f.Controls().SetLit(ctl::kSplit, true);
    f.Controls().SetLit(ctl::kVfoA, false);
    QCoreApplication::processEvents();
    const struct {
        const char* what;
        QWidget* control;
    } panel[] = {{"lit button", window.Button(ctl::kSplit)},
                 {"button", window.Button(ctl::kVfoA)},
                 {"frequency", window.Display()->Display()}};
    for (const auto& c : panel) {
        const double ratio = test::Readability(c.control);
        QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 %2").arg(c.what).arg(ratio)));
    }

    ManualInput model(14000000, "30000 Hz", "30015000 Hz", "60000000 Hz", 60000000);
    CManualInput input(model, &window);
    input.show();
    QVERIFY(QTest::qWaitForWindowExposed(&input));
    const double field = test::Readability(input.findChild<QWidget*>("1103"));
    QVERIFY2(field >= 4.5, qPrintable(QString::number(field)));
}

QTEST_MAIN(PanelWindowTest)
#include "Panel_test.moc"
