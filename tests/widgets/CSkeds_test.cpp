// The Skeds tab page over its sked list, offscreen.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

#include "controls/widgets/CNumEdit.h"
#include "skeds/SkedActivation.h"
#include "skeds/SkedFixture.h"
#include "skeds/widgets/CAttivaSkeds.h"
#include "skeds/widgets/CSkeds.h"

using namespace olvane;
using test::SkedLine;

namespace {

// T defaults to QWidget, so a plain control call is enough for checks that only need isEnabled.
template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

}  // namespace

class SkedsPageTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheSelectedSkedAndTheUsersChoice() {
        test::SkedFixture f;
        // The first line is written raw with every field separated by " ~ ". The page shows each
        // field in its own control, and the list shows only the stamp and the name.
        f.Start(
            {"202401311830 ~ Test ~ 7.074.000 ~ LSB ~ 0 ~ 0 ~ LSB ~ 1 ~ SPLIT ~ VFO B ~ 2 ~ "
             "15 ~ ",
             SkedLine("202402011200", "Second")});
        // No activation is given, so this page cannot open a countdown.
        CSkeds page(f.list, nullptr, f.app);
        auto* list = control<QListWidget>(&page, 1150);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QString("202401311830 ~ Test"));
        QCOMPARE(control<QLineEdit>(&page, 1153)->text(), QString("Test"));
        QCOMPARE(control<QTimeEdit>(&page, 1148)->time(), QTime(18, 30));
        QCOMPARE(control<QDateEdit>(&page, 1146)->date(), QDate(2024, 1, 31));
        QCOMPARE(control<CNumEdit>(&page, 1031)->text(), QString("7.074.000"));
        QCOMPARE(control<QComboBox>(&page, 1156)->currentText(), QString("Narrow"));
        QCOMPARE(control<QComboBox>(&page, 1157)->currentText(), QString("Normal"));
        QVERIFY(control<QCheckBox>(&page, 1040)->isChecked());
        QCOMPARE(control<QComboBox>(&page, 1029)->currentText(), QString("VFO B"));
        QCOMPARE(control<QComboBox>(&page, 1288)->currentText(), QString("Record SQL"));
        QCOMPARE(control<CNumEdit>(&page, 1033)->Value(), 15);
        // The list's tooltip is text resource 1060.
        QCOMPARE(list->toolTip(), f.app.LoadText(1060));

        // Selecting row 1 updates the list's selection and refills the fields without asking
        // anything.
        list->setCurrentRow(1);
        QCOMPARE(f.list.Selected(), 1);
        QCOMPARE(control<QLineEdit>(&page, 1153)->text(), QString("Second"));
        QVERIFY(control(&page, 1113)->isEnabled());
        QVERIFY(f.prompt.Asked().isEmpty());
    }

    void buttonsTakeTheFields() {
        test::SkedFixture f;
        f.Start({});
        CSkeds page(f.list, nullptr, f.app);
        // With an empty list, 1113 stays disabled until a sked exists.
        QVERIFY(!control(&page, 1113)->isEnabled());
        control<QPushButton>(&page, 1152)->click();  // New
        control<QLineEdit>(&page, 1153)->setText("FT8 40m");
        control<QTimeEdit>(&page, 1148)->setTime(QTime(18, 45));
        control<QDateEdit>(&page, 1146)->setDate(QDate(2030, 1, 7));
        control<CNumEdit>(&page, 1031)->SetValue(7074000);
        control<QComboBox>(&page, 1154)->setCurrentIndex(1);
        control<QComboBox>(&page, 1288)->setCurrentIndex(1);
        control<CNumEdit>(&page, 1033)->SetValue(20);
        control<QPushButton>(&page, 1159)->click();  // Save
        // Save writes one line in the same " ~ " layout. 18:45 on 2030-01-07 becomes stamp
        // 203001071845, and 7074000 is written as 7.074.000. The new sked becomes the current row
        // and 1113 is enabled.
        QCOMPARE(f.list.Lines(),
                 QStringList({"203001071845 ~ FT8 40m ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ LSB ~ 1 ~ "
                              "NOSPLIT ~ VFO A ~ 1 ~ 20 ~ "}));
        QCOMPARE(control<QListWidget>(&page, 1150)->currentRow(), 0);
        QVERIFY(control(&page, 1113)->isEnabled());

        // Checkbox 1210 switches the list's AutoDeleteOld setting.
        control<QCheckBox>(&page, 1210)->click();
        QVERIFY(f.list.AutoDeleteOld());
    }

    void aDueSkedOpensTheCountdownOverThePage() {
        test::SkedFixture f;
        f.Start({SkedLine("202401311830", "FT8 40m")});
        test::CountingRig rig;
        SkedActivation activation(f.app, f.list, rig);
        activation.SetOwnTimer(false);
        QWidget main;
        // With an activation and a parent window, a due sked opens a CAttivaSkeds as a child of
        // main, which is where findChild looks for it.
        CSkeds page(f.list, &activation, f.app, &main);
        activation.CheckDueSked(QString("202401311830"));
        auto* countdown = main.findChild<CAttivaSkeds*>();
        QVERIFY(countdown);
        QVERIFY(countdown->isVisible());
        // Answering yes to the cancel question stops the countdown and hides the window.
        f.prompt.Answer(IDYES);
        control<QPushButton>(countdown, 2)->click();
        QVERIFY(!activation.CountdownRunning());
        QVERIFY(!countdown->isVisible());
    }
};

QTEST_MAIN(SkedsPageTest)
#include "CSkeds_test.moc"
