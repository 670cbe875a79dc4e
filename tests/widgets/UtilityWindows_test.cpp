// The windows the Utility page opens (startup programs, folder chooser), offscreen.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/widgets/CFolderChooser.h"
#include "app/widgets/DialogWindows.h"
#include "base/FolderChoice.h"
#include "lists/StartupDialog.h"
#include "lists/widgets/CStartup.h"
#include "support/SetupFixture.h"
#include "support/WindowControls.h"

using namespace olvane;
using test::SetupFixture;

using test::control;

class UtilityWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture's Startup.dat holds two CRLF-terminated entries, each with three quoted fields.
    // The window must load them, select the first row, and turn Rotor's empty third field ("")
    // into a single space.
    void windowShowsTheListAndEditsIt() {
        SetupFixture f;
        f.folder.Write("Startup.dat",
                       "\"Logger\"=\"/opt/log\"=\"-x\"\r\n\"Rotor\"=\"/opt/r\"=\"\"\r\n");
        StartupDialog model(*f.app);
        CStartup window(model, *f.app);
        QCOMPARE(window.windowTitle(), QString("Olvane - Startup"));
        auto* list = control<QListWidget>(&window, 1218);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(control<QLineEdit>(&window, 1223)->text(), QString("/opt/log"));
        QCOMPARE(control(&window, 1220)->toolTip(), f.app->LoadText(1314));

        // Changing the selected row reloads the edit fields from that entry. So the fields now
        // show Rotor's values, not Logger's.
        list->setCurrentRow(1);
        QCOMPARE(control<QLineEdit>(&window, 1219)->text(), QString("Rotor"));
        QCOMPARE(control<QLineEdit>(&window, 1220)->text(), QString(" "));

        control<QLineEdit>(&window, 1219)->setText("Cluster");
        control<QLineEdit>(&window, 1223)->setText("/opt/cluster");
        control<QLineEdit>(&window, 1220)->setText("--port 7300");
        // This click adds a new entry from the filled fields. The list grows from 2 to 3 and the
        // selection moves to the new item.
        control<QPushButton>(&window, 1114)->click();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentItem()->text(), QString("Cluster"));

        // With the field cleared, clicking again must raise a prompt instead of adding an entry.
        // The check reads the last prompt shown.
        control<QLineEdit>(&window, 1219)->clear();
        control<QPushButton>(&window, 1114)->click();
        QCOMPARE(f.prompt.Asked().last().text, QString("Description not valid."));

        // Accepting writes the file back. Rotor's third field comes out as " " rather than its
        // original "", and Cluster is appended as a third line.
        control<QPushButton>(&window, 1)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(f.folder.Read("Startup.dat"),
                 QByteArray("\"Logger\"=\"/opt/log\"=\"-x\"\r\n\"Rotor\"=\"/opt/r\"=\" \"\r\n"
                            "\"Cluster\"=\"/opt/cluster\"=\"--port 7300\"\r\n"));
    }

    void escapeAsksBeforeClosingWithoutSaving() {
        SetupFixture f;
        RegisterDialogWindows(*f.app);
        // Run blocks in a modal loop, so the window is driven from a zero-delay timer queued
        // before the call. QTRY_VERIFY waits until the modal window exists.
        QTimer::singleShot(0, qApp, [&f] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QWidget* window = QApplication::activeModalWidget();
            control<QLineEdit>(window, 1219)->setText("Unsaved");
            control<QPushButton>(window, 1114)->click();
            // The queued IDNO answers the exit prompt that Escape raises, so the window must stay
            // visible.
            f.prompt.Answer(IDNO);
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(window->isVisible());
            // IDYES lets the button close the window as rejected. That makes two prompts in all,
            // and the adding click raised none.
            f.prompt.Answer(IDYES);
            control<QPushButton>(window, 1115)->click();
        });
        StartupDialog model(*f.app);
        QCOMPARE(f.app->Dialogs().Run(model, -1), int(QDialog::Rejected));
        QCOMPARE(f.prompt.Asked().size(), 2);
        QCOMPARE(f.prompt.Asked()[0].text, QString("Exit without saving"));
        // Nothing was saved, so the file must still not exist.
        QVERIFY(!f.folder.Exists("Startup.dat"));
    }

    void folderChooserTakesATypedFolder() {
        SetupFixture f;
        // The folder starts as the given path, and the third member is left empty.
        FolderChoice choice{"Select the folder/file in which to save", "/srv/backups", {}};
        CFolderChooser window(choice, *f.app);
        QCOMPARE(control<QLineEdit>(&window, 1152)->text(), QString("/srv/backups"));
        QVERIFY(window.findChild<QLabel*>()->text() == choice.prompt);
        control<QLineEdit>(&window, 1152)->setText("/srv/new folder");
        control<QPushButton>(&window, 1)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(choice.folder, QString("/srv/new folder"));

        // Cancelling must leave an empty folder unchanged.
        FolderChoice cancelled{"prompt", {}, {}};
        CFolderChooser other(cancelled, *f.app);
        control<QPushButton>(&other, 2)->click();
        QCOMPARE(other.result(), int(QDialog::Rejected));
        QVERIFY(cancelled.folder.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(UtilityWindowsTest)
#include "UtilityWindows_test.moc"
