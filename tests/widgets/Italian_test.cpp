// The program in Italian: the shipped language file, Qt's own Italian texts for the standard
// buttons of the message boxes, and Italian dates.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/MessageBoxPrompt.h"
#include "app/widgets/PanelWindow.h"
#include "base/LanguageLocale.h"
#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "panel/ControlIds.h"
#include "panel/widgets/COlvaneDlg.h"
#include "panel/widgets/FrequencyDisplay.h"
#include "resources/ShippedLanguages.h"
#include "support/PanelFixture.h"
#include "support/WindowTesting.h"

using namespace olvane;

class ItalianTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { LanguageLocale::Apply("English.lng"); }

    void thePanelQuestionsAndDatesAreItalian() {
        test::PanelFixture f;
        InstallMissingLanguageFiles(f.folder.Data());
        QCOMPARE(f.app->Language().LoadLanguage(f.folder.Path("Italiano.lng"), false), 0);
        QVERIFY(LanguageLocale::Apply("Italiano.lng"));
        QCOMPARE(LanguageLocale::Of("/data/Italiano.lng"), QLocale::Italian);

        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QVERIFY(f.OpenPanel());
        window.ShowPanelState();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const struct {
            int id;
            const char* text;
        } captions[] = {{ctl::kHookClipboard, "Aggancia appunti"},
                        {ctl::kDonate, "Dona"},
                        {ctl::kPowerOn, "Accendi\nRTX"},
                        {ctl::kPowerOff, "Spegni\nRTX"},
                        {ctl::kSMeterSwitch, "S-metro"}};
        for (const auto& c : captions) QCOMPARE(window.Button(c.id)->text(), QString(c.text));
        QVERIFY(window.Display()->Display()->toolTip().startsWith("Frequenza ---"));

        // Dates the Italian way, on the panel's clock. The clock is rewritten when the minute
        // changes: the tick's minute is kept apart from the real one the panel opened with.
        const int minute = (QTime::currentTime().minute() + 30) % 60;
        f.panel->Tick(QDateTime(QDate(2025, 3, 14), QTime(18, minute)));
        QTRY_VERIFY2(window.Label(ctl::kLocalClock)->text().contains("14/03/25"),
                     qPrintable(window.Label(ctl::kLocalClock)->text()));

        // The about text, translated where it is a sentence of the program.
        f.panel->About();
        QVERIFY(f.prompt.AskedText("Un pannello di controllo del ricetrasmettitore per Linux."));

        // A question's buttons in Italian.
        QStringList buttons;
        test::whenModal([&buttons](QWidget* box) {
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                buttons << b->text().remove('&');
            static_cast<QMessageBox*>(box)->reject();
        });
        MessageBoxPrompt prompt;
        QCOMPARE(prompt.Ask({"Continuare?", mb::kYesNo | mb::kIconQuestion}), int(IDNO));
        QVERIFY2(buttons.contains("Sì") && buttons.contains("No"), qPrintable(buttons.join(',')));
    }
};

QTEST_MAIN(ItalianTest)
#include "Italian_test.moc"
