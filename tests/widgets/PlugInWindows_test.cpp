// The Plug-In page and the plug-in manager window around their cores, offscreen.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/widgets/DialogWindows.h"
#include "links/PlugInPage.h"
#include "links/widgets/CPlugIn.h"
#include "support/SetupFixture.h"
#include "support/WindowControls.h"

using namespace olvane;
using test::SetupFixture;

using test::control;

class PlugInWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // A plug-in is a .vxn file in the PlugIn folder whose first line is its description and whose
    // second is the program to run; with one such file, button 1113 shows it and 1114 stays
    // hidden.
    void pageShowsThePlugInsAndTheManagerChangesThem() {
        SetupFixture f;
        // Registering the dialog windows lets button 1104 open the plug-in manager.
        RegisterDialogWindows(*f.app);
        QDir().mkpath(f.folder.Path("PlugIn"));
        f.folder.Write("logger", "x");
        f.folder.Write("PlugIn/Logger.vxn", ("The logger\r\n" + f.folder.Path("logger")).toUtf8());
        QStringList started;
        // The launcher records the program instead of starting it, and reports success.
        PlugInPage model(*f.app, [&](const QString& program, const QStringList&, const QString&) {
            started.append(program);
            return true;
        });
        CPlugIn page(model, *f.app);
        QCOMPARE(control<QPushButton>(&page, 1113)->text(), QString("Logger"));
        QCOMPARE(control(&page, 1113)->toolTip(), QString("The logger"));
        QVERIFY(!control(&page, 1113)->isHidden());
        QVERIFY(control(&page, 1114)->isHidden());
        QCOMPARE(control(&page, 1104)->toolTip(), f.app->LoadText(162));

        control<QPushButton>(&page, 1113)->click();
        QCOMPARE(started, QStringList({f.folder.Path("logger")}));

        // Queued with a zero delay, this runs inside the manager's own event loop, which the click
        // on 1104 starts and which blocks until the window closes; it adds "Rotor", sees the list
        // grow to two and closes with button 1.
        QTimer::singleShot(0, qApp, [&f] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QWidget* window = QApplication::activeModalWidget();
            QCOMPARE(window->windowTitle(), QString("Olvane - Plug-In"));
            QCOMPARE(control<QListWidget>(window, 1232)->count(), 1);
            QCOMPARE(control<QLineEdit>(window, 1219)->text(), QString("The logger"));
            control<QLineEdit>(window, 1111)->setText("Rotor");
            control<QLineEdit>(window, 1219)->setText("The rotor");
            control<QPushButton>(window, 1234)->click();
            QCOMPARE(control<QListWidget>(window, 1232)->count(), 2);
            control<QPushButton>(window, 1)->click();
        });
        // Once the manager closes, the page rebuilds its buttons, so the second plug-in now shows
        // on 1114, and no question was asked along the way.
        control<QPushButton>(&page, 1104)->click();
        QCOMPARE(control<QPushButton>(&page, 1114)->text(), QString("Rotor"));
        QVERIFY(!control(&page, 1114)->isHidden());
        QVERIFY(f.prompt.Asked().isEmpty());
    }
};

QTEST_MAIN(PlugInWindowsTest)
#include "PlugInWindows_test.moc"
