// The range deletion dialog, offscreen.

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

#include "skeds/SkedFixture.h"
#include "skeds/SkedRangeDeletion.h"
#include "skeds/widgets/CSkedsCancella.h"

using namespace olvane;
using test::SkedLine;
using test::Utc;

// The range deletion window is tested over three skeds on consecutive days at 09:00.
class RangeDeletionWindowTest : public QObject {
    Q_OBJECT

private slots:
    void proceedsWithTheShownRange() {
        test::SkedFixture f;
        f.Start({SkedLine("202401010900", "1"), SkedLine("202401020900", "2"),
                 SkedLine("202401030900", "3")});
        // The model's range is 2024-01-01 09:00 to 2024-01-31 18:29. The window shows the start
        // time 9:00 in 1148 and the end date 2024-01-31 in 1147.
        SkedRangeDeletion model(f.app, f.list, f.progress, Utc("202401010900"),
                                Utc("202401311829"));
        CSkedsCancella window(model, f.app);
        QCOMPARE(window.windowTitle(), QString("Olvane - Delete Skeds"));
        QCOMPARE(window.findChild<QTimeEdit*>("1148")->time(), QTime(9, 0));
        QCOMPARE(window.findChild<QDateEdit*>("1147")->date(), QDate(2024, 1, 31));
        // Both dates are narrowed to 2024-01-02 and the end time 1149 is set to 9:00, so only sked
        // "2" at 202401020900 falls inside the range.
        window.findChild<QDateEdit*>("1146")->setDate(QDate(2024, 1, 2));
        window.findChild<QDateEdit*>("1147")->setDate(QDate(2024, 1, 2));
        window.findChild<QTimeEdit*>("1149")->setTime(QTime(9, 0));

        // Declining the question rejects the dialog and keeps all three skeds. Accepting it
        // removes only the middle sked.
        f.prompt.Answer(IDNO);
        window.findChild<QPushButton*>("1113")->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(f.list.Lines().size(), 3);

        f.prompt.Answer(IDYES);
        window.findChild<QPushButton*>("1113")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(f.list.Stamps(), QStringList({"202401010900", "202401030900"}));
    }
};

QTEST_MAIN(RangeDeletionWindowTest)
#include "CSkedsCancella_test.moc"
