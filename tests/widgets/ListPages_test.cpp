// The Memories and Bands pages, the band stacking dialog and their place in the panel window,
// offscreen over a panel core on hamlib's Dummy rig.

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/PanelWindow.h"
#include "controls/widgets/PanelButton.h"
#include "controls/widgets/TuningSlider.h"
#include "lists/PanelLists.h"
#include "lists/widgets/CBandStacking.h"
#include "lists/widgets/CScale.h"
#include "memories/widgets/CMem.h"
#include "panel/widgets/COlvaneDlg.h"
#include "support/PanelFixture.h"
#include "support/WindowControls.h"

using namespace olvane;
using test::control;

class ListPagesTest : public QObject {
    Q_OBJECT

private slots:
    // The channel combo stays empty until the page is first shown, then lists 19 channels, "000"
    // to "018", starting on "000"; the bank combo stays empty and disabled.
    void memoriesPageFillsAtItsFirstShowingAndActsOnTheUsersChoice() {
        test::PanelFixture f;
        QVERIFY(f.OpenPanel());
        CMem page(PanelLists::Of(*f.panel)->Memories(), *f.app);
        auto* channels = control<QComboBox>(&page, 1206);
        auto* banks = control<QComboBox>(&page, 1205);
        QCOMPARE(channels->count(), 0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(channels->count(), 19);
        QCOMPARE(channels->itemText(18), QString("018"));
        QCOMPARE(channels->currentText(), QString("000"));
        QVERIFY(channels->isEnabled());
        QCOMPARE(banks->count(), 0);
        QVERIFY(!banks->isEnabled());

        // Draining the recorded events first leaves only what the channel choice sends for the
        // check below.
        f.TakeEvents();
        channels->setCurrentIndex(5);
        // activated, not the index change, is what sends the choice, so it is emitted by hand.
        emit channels->activated(5);
        QVERIFY(f.TakeEvents().contains(QPair<int, int>(98, 5)));

        auto* toggle = control<QPushButton>(&page, 1168);
        QCOMPARE(toggle->toolTip(), QString("Switch VFO/Memory"));
        toggle->click();  // the Dummy refuses the memory VFO
        // After the rig refuses the switch, the button does not stay checked.
        QVERIFY(!toggle->isChecked());
    }

    // The stored "Bande" value selects which page of band buttons shows: 2 checks button 1212 and
    // shows 20mt on 1113, and each band's scale spans its band, 17 m from 18068000 to 18168000 Hz.
    void bandsPageShowsTheStoredPageAndRecallsItsBands() {
        test::PanelFixture f(test::kDummySetup, "[CurrentSet]\r\nBande=2\r\n");
        QVERIFY(f.OpenPanel());
        CScale page(PanelLists::Of(*f.panel)->Scales(), *f.app);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(control<QPushButton>(&page, 1212)->isChecked());
        QVERIFY(!control<QPushButton>(&page, 1210)->isChecked());
        QCOMPARE(control<QPushButton>(&page, 1113)->text(), QString("20mt"));
        auto* scale17 = control<TuningSlider>(&page, 1237);
        QCOMPARE(scale17->minimum(), 18068000);
        QCOMPARE(scale17->maximum(), 18168000);

        // Switching to the page of button 1210 relabels the band buttons (1116 becomes 30mt) and
        // stores "Bande" = 1 at once.
        control<QPushButton>(&page, 1210)->click();
        QCOMPARE(control<QPushButton>(&page, 1116)->text(), QString("30mt"));
        QVERIFY(control<QPushButton>(&page, 1210)->isChecked());
        QCOMPARE(f.Ini().GetInt("CurrentSet", "Bande", 0), 1);
        // Recalling a band tunes to that band's last frequency and moves its scale to the same
        // value.
        control<QPushButton>(&page, 1115)->click();
        QCOMPARE(f.State().displayFrequency, 7050000);  // 40 m's last frequency
        QCOMPARE(control<TuningSlider>(&page, 1238)->value(), 7050000);
        QCOMPARE(control<QPushButton>(&page, 1115)->toolTip(), QString("Activate this band"));
    }

    void stackingDialogAnswersRecallOrSave() {
        // Each button gets a fresh fixture and dialog; either one accepts the dialog, and only the
        // stored choice tells them apart: 1281 recalls, 1282 saves.
        for (int button : {1281, 1282}) {
            test::PanelFixture f;
            BandStackingChoice choice;
            CBandStacking dialog(choice, *f.app);
            QCOMPARE(dialog.windowTitle(), QString("Band Stacking"));
            control<QPushButton>(&dialog, button)->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(choice.choice,
                     button == 1281 ? BandStackingChoice::kRecall : BandStackingChoice::kSave);
        }
    }

    // The stacking buttons are 1053 + r, so r = 2 gives button 1055 with caption "2" and the
    // "Second" tooltip.
    void panelWindowHoldsThePagesAndTheStackingButtons() {
        test::PanelFixture f;
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QCOMPARE(window.Page(0)->objectName(), QString("144"));
        QCOMPARE(window.Page(2)->objectName(), QString("4001"));
        QCOMPARE(window.Page(6)->objectName(), QString("146"));
        for (int r = 1; r <= 3; ++r) {
            PanelButton* button = window.Button(1053 + r);
            QVERIFY(button);
            QCOMPARE(button->text(), QString::number(r));
        }
        QCOMPARE(window.Button(1055)->toolTip(), QString("Recall/Save Second band stacking"));
    }
};

QTEST_MAIN(ListPagesTest)
#include "ListPages_test.moc"
