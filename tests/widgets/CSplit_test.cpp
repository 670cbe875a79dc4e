// The Split tab page over its split list, offscreen.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "controls/widgets/CNumEdit.h"
#include "lists/SplitList.h"
#include "lists/SplitTarget.h"
#include "lists/widgets/CSplit.h"
#include "support/TestFolder.h"

using namespace olvane;

namespace {

// Looks up a child anywhere under window whose object name is the decimal id, so
// control<QComboBox>(w, 1069) finds the child named "1069"; Qt's findChild gives null when no
// child has that name and type.
template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

// Stands in for the radio: it reports VFO 1 at 14200000 Hz and records each frequency and mode
// write as a line of text, so a test can compare both the values and their order.
class Target : public SplitTarget {
public:
    QStringList calls;
    int CheckCurrentVfo() override { return 1; }
    int DisplayedFrequency() override { return 14200000; }
    int ScriviSplitFreq(int vfo, int hz) override {
        calls << QString("freq %1 %2").arg(vfo).arg(hz);
        return 0;
    }
    int ScriviSplitModo(int vfo, int mode, int filter) override {
        calls << QString("mode %1 %2 %3").arg(vfo).arg(mode).arg(filter);
        return 0;
    }
    int ScriviSplitVfo(int, bool, int) override { return 0; }
    void ShowSplitOn(const QString&, int, int) override {}
    void Refresh() override {}
};

struct Page {
    // Members are built in declaration order, so folder exists before app takes its arguments and
    // list takes its file path; the body then writes the ini path, two splits and "Corrente" = 1,
    // the index of the split the page opens on (40m CW), before LoadSplits reads them.
    Page() : app(folder.Arguments(), QProcessEnvironment(), "/usr/bin/olvane", prompt) {
        app.Ini().SetPathName(folder.Path("Olvane.ini"));
        // Each line holds a description, an offset, a mode and a filter, separated by " ~ ".
        folder.Write("Split.Dat", "20m DX ~ +5.000 ~ USB ~ 1\n40m CW ~ -1.500 ~ CW ~ 0\n");
        app.Ini().WriteInt("Split", "Corrente", 1);
        list.SetTarget(&target);
        list.FillSplitChoices({"LSB", "USB", "CW"}, 1, false);
        list.LoadSplits();
    }
    test::TestFolder folder;
    ScriptedPrompt prompt;
    COlvaneApp app;
    SplitList list{app, folder.Path("Split.Dat")};
    Target target;
};

}  // namespace

class SplitPageTest : public QObject {
    Q_OBJECT

private slots:
    // Opening on split 1 fills the fields from "40m CW": filter 0 shows as "Narrow", and filter 1
    // from "20m DX" shows as "Normal".
    void showsTheListAndTheSelectedSplit() {
        Page p;
        CSplit page(p.list, p.app);
        auto* list = control<QComboBox>(&page, 1069);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentText(), QString("40m CW"));
        QCOMPARE(control<QLineEdit>(&page, 1068)->text(), QString("40m CW"));
        QCOMPARE(control<CNumEdit>(&page, 1025)->text(), QString("-1.500"));
        QCOMPARE(control<QComboBox>(&page, 1027)->currentText(), QString("CW"));
        QCOMPARE(control<QComboBox>(&page, 1037)->currentText(), QString("Narrow"));
        QCOMPARE(list->toolTip(), QString("List of memorised splits"));

        list->setCurrentIndex(0);
        // setCurrentIndex does not raise activated, the signal of a user's choice, so it is
        // emitted by hand to load split 0's fields.
        emit list->activated(0);
        QCOMPARE(control<CNumEdit>(&page, 1025)->Value(), 5000);
        QCOMPARE(control<QComboBox>(&page, 1037)->currentText(), QString("Normal"));
    }

    // Typing "20" selects the first split whose description matches, but leaves the fields as they
    // were; Add then stores the typed description with the edited fields as a third split.
    void typingSelectsAndTheButtonsTakeTheFields() {
        Page p;
        CSplit page(p.list, p.app);
        // The page is shown and exposed so that typing and focus reach its fields.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* description = control<QLineEdit>(&page, 1068);
        description->clear();
        QTest::keyClicks(description, "20");
        QCOMPARE(control<QComboBox>(&page, 1069)->currentIndex(), 0);
        QCOMPARE(control<CNumEdit>(&page, 1025)->Value(), -1500);  // the fields stay

        control<CNumEdit>(&page, 1025)->SetValue(2500);
        control<QComboBox>(&page, 1027)->setCurrentIndex(0);
        QTest::keyClicks(description, "m FM");
        control<QPushButton>(&page, 1041)->click();
        QCOMPARE(p.list.Records().size(), 3);
        QCOMPARE(control<QComboBox>(&page, 1069)->currentText(), QString("20m FM"));

        control<QPushButton>(&page, 1038)->click();
        QCOMPARE(p.target.calls, QStringList({"freq 1 14202500", "mode 1 0 1"}));

        // The clear button empties the description, gives it the focus and asks the prompt
        // nothing.
        control<QPushButton>(&page, 1040)->click();
        QCOMPARE(description->text(), QString());
        QVERIFY(description->hasFocus());
        QVERIFY(p.prompt.Asked().isEmpty());
    }
};

QTEST_MAIN(SplitPageTest)
#include "CSplit_test.moc"
