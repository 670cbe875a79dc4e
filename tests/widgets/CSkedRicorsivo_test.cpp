// The recurrence dialog, offscreen.

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "skeds/SkedFixture.h"
#include "skeds/SkedRecurrence.h"
#include "skeds/widgets/CSkedRicorsivo.h"

using namespace olvane;
using test::SkedLine;

// The recurrence window is built over a model that holds one sked at 2030-01-07 18:30.
class RecurrenceWindowTest : public QObject {
    Q_OBJECT

private slots:
    void generatesFromTheShownChoices() {
        test::SkedFixture f;
        f.Start({});
        SkedRecurrence model(f.app, f.list, f.progress,
                             *Sked::Parse(SkedLine("203001071830", "Net")));
        CSkedRicorsivo window(model, f.app);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Olvane - Generate recur sked"));
        auto* interval = window.findChild<QLineEdit*>("1249");
        QCOMPARE(interval->text(), QString("1"));
        // The end date starts at 2030-02-06, 30 days after the sked. The interval starts at 1 and
        // all seven day boxes are checked.
        QCOMPARE(window.findChild<QDateEdit*>("1248")->date(), QDate(2030, 2, 6));
        for (int id : {1209, 1210, 1211, 1212, 1213, 1214, 1215})
            QVERIFY(window.findChild<QCheckBox*>(QString::number(id))->isChecked());
        QCOMPARE(window.findChild<QPushButton*>("1")->toolTip(), QString("Create the new skeds"));

        // An interval of 0 is refused with a message. The window stays open and focus returns to
        // the interval field.
        interval->setText("0");
        f.prompt.Answer(IDYES);
        window.findChild<QPushButton*>("1")->click();
        QCOMPARE(f.LastText(), QString("Days interval not valid."));
        QVERIFY(window.isVisible());
        QVERIFY(interval->hasFocus());

        interval->setText("1");
        // Only 1210 stays checked, and the end date is 2030-01-14, one week after the sked. With
        // an interval of 1, only that date is added, so 1210 is the box for the sked's weekday.
        window.findChild<QDateEdit*>("1248")->setDate(QDate(2030, 1, 14));
        for (int id : {1209, 1211, 1212, 1213, 1214, 1215})
            window.findChild<QCheckBox*>(QString::number(id))->setChecked(false);
        f.prompt.Answer(IDYES);
        window.findChild<QPushButton*>("1")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(f.list.Stamps(), QStringList({"203001071830", "203001141830"}));
    }
};

QTEST_MAIN(RecurrenceWindowTest)
#include "CSkedRicorsivo_test.moc"
