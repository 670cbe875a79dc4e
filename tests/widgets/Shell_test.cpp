// The first windows: the language dialog and the panel window around the core.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/Application.h"
#include "app/LanguageChooser.h"
#include "app/widgets/CDlgLng.h"
#include "app/widgets/WidgetShell.h"
#include "base/Progress.h"
#include "base/ScriptedPrompt.h"
#include "base/widgets/CToolTipLoc.h"
#include "links/PanelLinks.h"
#include "lists/PanelLists.h"
#include "panel/Panel.h"
#include "panel/widgets/COlvaneDlg.h"
#include "support/TestFolder.h"

using namespace olvane;

// Covers the language dialog, tooltip switching and the panel window, each on a fresh app built
// over a test folder.
class ShellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<COlvaneApp> MakeApp(test::TestFolder& folder, ScriptedPrompt& prompt) {
        // The app gets the folder's arguments, an empty environment, a fixed program path and a
        // scripted prompt; its ini file and registry base are then pointed into the folder.
        auto app = std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                                "/usr/bin/olvane", prompt);
        app->Ini().SetPathName(folder.Path("Olvane.ini"));
        app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
        // Makes the shipped languages available; the language test below expects two entries, with
        // English first.
        app->InstallShippedLanguages();
        return app;
    }

private slots:
    void languageDialogStoresTheChoice() {
        test::TestFolder folder;
        ScriptedPrompt prompt;
        auto app = MakeApp(folder, prompt);
        LanguageChooser chooser(*app);
        CDlgLng dialog(chooser, *app);
        QCOMPARE(dialog.windowTitle(), QString("Olvane - Select Language"));
        QCOMPARE(dialog.List()->count(), 2);
        QCOMPARE(dialog.List()->itemText(0), QString("English"));
        dialog.List()->setCurrentIndex(1);
        // Button 1004 accepts the dialog and stores the selected language file.
        QTest::mouseClick(dialog.findChild<QPushButton*>("1004"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(app->Ini().GetString("Setup", "Language"), QString("Italiano.lng"));
        QVERIFY(prompt.Asked().isEmpty());

        // Opened again in Italian, the dialog speaks Italian; Abort changes nothing.
        LanguageChooser again(*app);
        CDlgLng italian(again, *app);
        QCOMPARE(italian.windowTitle(), QString("Olvane - Selezione della lingua"));
        QCOMPARE(italian.findChild<QPushButton*>("1000")->text(), QString("Annulla"));
        QTest::mouseClick(italian.findChild<QPushButton*>("1000"), Qt::LeftButton);
        QCOMPARE(italian.result(), int(QDialog::Rejected));
    }

    void tooltipsFollowTheSetting() {
        test::TestFolder folder;
        ScriptedPrompt prompt;
        auto app = MakeApp(folder, prompt);
        QWidget window;
        CToolTipLoc tips(&window, *app);
        QPushButton button(&window);
        tips.AddTool(&button, 106);
        QCOMPARE(button.toolTip(), QString("Radio Station : %1\nOperator : %2"));
        // A tooltip event sent straight to the filter, without showing the window.
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        app->SetToolTipsEnabled(false);
        // Returning true swallows the event; with tooltips enabled again it must pass through.
        QVERIFY(tips.eventFilter(&button, &event));  // swallowed: no tooltip shows
        app->SetToolTipsEnabled(true);
        QVERIFY(!tips.eventFilter(&button, &event));
    }

    // The panel is on screen before the opening's synchronisation, its progress window over it.
    void panelShowsBeforeTheSynchronisation() {
        test::TestFolder folder;
        folder.Write("Olvane.ini", "[Setup]\r\nRTX=1\r\nPorta=1\r\n");
        ScriptedPrompt prompt;
        auto app = MakeApp(folder, prompt);
        Panel panel(*app);
        bool shownAtSynchronisation = false;
        bool progressSeen = false;
        // Only the first Opened counts: it records whether a panel window was already visible at
        // that moment.
        connect(&panel.ProgressWindow(), &Progress::Opened, this, [&] {
            if (progressSeen) return;
            progressSeen = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<COlvaneDlg*>(w) && w->isVisible()) shownAtSynchronisation = true;
        });
        // Once the panel has started, a zero-delay Exit lets the Started handlers finish first and
        // then makes RunPanel return.
        connect(&panel, &Panel::Started, this,
                [&] { QTimer::singleShot(0, &panel, &Panel::Exit); });
        new PanelLists(panel);
        PanelLinks links(panel);
        WidgetShell shell(*app);
        // Blocks until the queued Exit ends the run.
        shell.RunPanel(panel, links, nullptr);
        QVERIFY(progressSeen);
        QVERIFY(shownAtSynchronisation);
    }

    void panelWindowShowsTheCoreAndClosesThroughExit() {
        test::TestFolder folder;
        folder.Write("Olvane.ini",
                     "[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=1\r\nPorta=1\r\n");
        ScriptedPrompt prompt;
        auto app = MakeApp(folder, prompt);
        app->Language().LoadLanguage(folder.Path("Italiano.lng"), true, folder.Data());
        Panel panel(*app);
        COlvaneDlg window(panel);
        // The panel initialises before the window shows its state.
        QVERIFY(panel.OnInitDialog());
        window.ShowPanelState();
        QCOMPARE(window.Tabs()->count(), 9);
        QCOMPARE(window.Tabs()->tabText(2), QString("Bande"));
        // Tab 8 is the one selected after initialisation.
        QCOMPARE(window.Tabs()->currentIndex(), 8);
        QCOMPARE(window.StationLabel()->text(),
                 QString("Stazione radio : IK0ABC\nOperatore : Mario"));
        QCOMPARE(window.ExitButton()->text(), QString("Esci"));
        QVERIFY(window.windowTitle().startsWith("Olvane - "));

        // Tab 6 is picked so the stored Child value can be checked after closing.
        window.Tabs()->setCurrentIndex(6);
        bool ended = false;
        connect(&panel, &Panel::EndModal, this, [&] { ended = true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Closing must emit EndModal, stop the panel and save the tab and the window's place.
        window.close();  // the close box runs the shutdown
        QVERIFY(ended);
        QVERIFY(!panel.Running());
        QCOMPARE(app->Ini().GetInt("CurrentSet", "Child", -1), 6);
        QVERIFY(app->GetProfileInt("CurrentSet", "MainBottom", 0) != 0);
    }
};

QTEST_MAIN(ShellTest)
#include "Shell_test.moc"
