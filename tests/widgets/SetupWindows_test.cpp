// The configuration and serial windows around their cores, offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/ComSetDialog.h"
#include "app/widgets/CComSet.h"
#include "app/widgets/COlvaneSetup.h"
#include "app/widgets/DialogWindows.h"
#include "panel/RigConnection.h"
#include "support/Readability.h"
#include "support/SetupFixture.h"

using namespace olvane;
using test::EntryOf;
using test::SetupFixture;

namespace {

// Nome is set so that OK passes the name check; the refused-OK test clears that field to get the
// "Insert own name." prompt.
constexpr const char* kSetup =
    "[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=3073\r\nIndirizzo=148\r\nPorta=3\r\n"
    "PTTPorta=2\r\nLanProtocolEnable=0\r\n";

// Finds a child whose object name is the id written in decimal; null if there is none.
template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

// Selects the entry by its visible text and then emits activated, which setCurrentIndex alone does
// not emit, so code listening for a user's choice runs too. If the text is missing, QVERIFY2
// returns from this helper only and the caller goes on.
void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Runs action on the next modal window once it is up (the window's own loop is running then).
void whenModal(std::function<void(QWidget*)> action) {
    // A zero-delay timer fires once an event loop runs, which is the modal window's own loop when
    // the caller opens it right after. QTRY_VERIFY processes events until a modal widget is up or
    // its timeout passes; a failure returns without running action.
    QTimer::singleShot(0, qApp, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        action(QApplication::activeModalWidget());
    });
}

}  // namespace

class SetupWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void configurationWindowShowsTheModel() {
        SetupFixture f(kSetup);
        auto model = f.Open();
        COlvaneSetup window(*model, *f.app);
        QCOMPARE(window.windowTitle(), QString("Olvane - Configuration"));
        // The field shows the Nominativo setting.
        QCOMPARE(control<QLineEdit>(&window, 1136)->text(), QString("IK0ABC"));
        QCOMPARE(control<QComboBox>(&window, 1209)->currentText(), EntryOf(3073));
        // Indirizzo=148 appears as "94", which is 148 written in hexadecimal.
        QCOMPARE(control<QLineEdit>(&window, 1025)->text(), QString("94"));
        // Porta=3 and PTTPorta=2 are shown on the two buttons as COM3 and COM2.
        QCOMPARE(control<QPushButton>(&window, 1184)->text(),
                 QString("COM3:9600,8,1,N,RTS ON,DTR ON"));
        QCOMPARE(control<QPushButton>(&window, 1185)->text(), QString("PTT enabled on COM2: RTS"));
        QVERIFY(control(&window, 1185)->isEnabled());
        QVERIFY(control(&window, 1186)->isEnabled());
        QCOMPARE(control<QPushButton>(&window, 1215)->text(), QString("Change Language"));
        QCOMPARE(control(&window, 1184)->toolTip(), f.app->LoadText(1237));
        QCOMPARE(control(&window, 1269)->toolTip(), f.app->LoadText(203));
        QCOMPARE(control(&window, 1322)->toolTip(), f.app->LoadText(2027));
        // 1036 stays disabled until box 1322 is ticked, as checked just below.
        QVERIFY(!control(&window, 1036)->isEnabled());
        QVERIFY(control(&window, 1034)->isHidden());

        control<QCheckBox>(&window, 1322)->click();
        QVERIFY(control(&window, 1036)->isEnabled());

        // Choosing another entry in the list rewrites the field, here to "58".
        choose(control<QComboBox>(&window, 1209), EntryOf(3011));
        QCOMPARE(control<QLineEdit>(&window, 1025)->text(), QString("58"));
    }

    // The flrig port's fields: shown from the settings, enabled with their box, saved by OK.
    void flrigPortFieldsFollowTheirBoxAndAreSaved() {
        SetupFixture f(kSetup);
        auto model = f.Open();
        COlvaneSetup window(*model, *f.app);
        QCOMPARE(control(&window, 2283)->toolTip(), f.app->LoadText(2280));
        QCOMPARE(control(&window, 2284)->toolTip(), f.app->LoadText(2281));
        // Default values shown when the settings name no flrig port or address, as in kSetup.
        QCOMPARE(control<QLineEdit>(&window, 2284)->text(), QString("12345"));
        QCOMPARE(control<QLineEdit>(&window, 2285)->text(), QString("127.0.0.1"));
        QVERIFY(!control(&window, 2284)->isEnabled());
        QVERIFY(!control(&window, 2285)->isEnabled());
        control<QCheckBox>(&window, 2283)->click();
        QVERIFY(control(&window, 2284)->isEnabled());
        QVERIFY(control(&window, 2285)->isEnabled());
        control<QLineEdit>(&window, 2284)->setText("12346");
        // The spaces around the address are trimmed before it is saved.
        control<QLineEdit>(&window, 2285)->setText(" 0.0.0.0 ");
        // Control 1 is the OK button; clicking it both accepts and writes the flrig settings.
        control<QPushButton>(&window, 1)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(f.Ini().GetInt("Setup", "FlrigEnable", 0), 1);
        QCOMPARE(f.Ini().GetInt("Setup", "FlrigPort", 0), 12346);
        QCOMPARE(f.Ini().GetString("Setup", "FlrigAddress"), QString("0.0.0.0"));
    }

    // The web page's fields: off until ticked; the token shown read-only and renewed by its
    // button, stored with OK.
    void webPageFieldsShowTheTokenAndRenewIt() {
        SetupFixture f(kSetup);
        auto model = f.Open();
        COlvaneSetup window(*model, *f.app);
        // Web page port and address shown when the settings hold none.
        QCOMPARE(control<QLineEdit>(&window, 1325)->text(), QString("8073"));
        QCOMPARE(control<QLineEdit>(&window, 1326)->text(), QString("127.0.0.1"));
        QVERIFY(!control(&window, 1325)->isEnabled());
        QVERIFY(!control(&window, 1327)->isEnabled());
        QCOMPARE(control(&window, 1324)->toolTip(), f.app->LoadText(2320));
        auto* token = control<QLineEdit>(&window, 1328);
        QVERIFY(token->isReadOnly());
        const QString first = token->text();
        // A token is present, 32 characters long, even before any renewal.
        QCOMPARE(first.size(), 32);

        control<QCheckBox>(&window, 1324)->click();
        QVERIFY(control(&window, 1325)->isEnabled());
        control<QCheckBox>(&window, 1327)->click();
        // Button 1329 renews the token; the box ticked just before must stay ticked.
        control<QPushButton>(&window, 1329)->click();
        QVERIFY(token->text() != first);
        QCOMPARE(token->text().size(), 32);
        QVERIFY(control<QCheckBox>(&window, 1327)->isChecked());  // kept through the renewal
        control<QPushButton>(&window, 1)->click();
        // The renewed token, not the first one, is what OK stores.
        QCOMPARE(f.Ini().GetString("Setup", "WebToken"), token->text());
        QCOMPARE(f.Ini().GetInt("Setup", "WebEnable", 0), 1);
        QCOMPARE(f.Ini().GetInt("Setup", "WebAllowTx", 0), 1);
    }

    // The preview of a lit button (1299 "Example") reads as the panel draws it: with the
    // default colours and with a light pressed-key colour chosen by the user.
    void theLitPreviewReadsWell() {
        // Two rounds: the default colours, and red and green set to 255 for the pressed key.
        for (const QByteArray& colour :
             {QByteArray(), QByteArray("CheckOnR=255\r\nCheckOnG=255\r\n")}) {
            SetupFixture f(QByteArray(kSetup) + colour);
            auto model = f.Open();
            COlvaneSetup window(*model, *f.app);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const double ratio = test::Readability(control(&window, 1299));
            // 4.5 is the WCAG minimum contrast ratio for normal text; the message shows the ratio
            // and the extra settings.
            QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio) + " " + colour));
        }
    }

    void refusedOkKeepsTheWindowOpenWithTheFocusOnTheField() {
        SetupFixture f(kSetup);
        // A snapshot taken before opening; comparing it after the refused OK shows nothing was
        // written.
        const QByteArray before = f.Disk();
        auto model = f.Open();
        COlvaneSetup window(*model, *f.app);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Emptying field 1111 makes OK refuse with the name prompt.
        control<QLineEdit>(&window, 1111)->clear();
        control<QPushButton>(&window, 1)->click();
        QVERIFY(window.isVisible());
        // A refused OK leaves the result Rejected and the window open.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(f.prompt.Asked().size(), 1);
        QCOMPARE(f.prompt.Asked()[0].text, QString("Insert own name."));
        QVERIFY(control(&window, 1111)->hasFocus());
        QCOMPARE(f.Disk(), before);

        control<QLineEdit>(&window, 1111)->setText("Anna");
        control<QPushButton>(&window, 1)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(f.Ini().GetString("Setup", "Nome"), QString("Anna"));
        // A successful OK also asks for the program to restart.
        QCOMPARE(model->RestartRequest(), 1);
    }

    void serialWindowStoresATypedPathAndTheLineStates() {
        SetupFixture f(kSetup);
        // One serial port, offered by its description.
        f.ports = {{"/dev/ttyS0", "ttyS0", "16550A UART", {}}};
        ComSetDialog model(*f.app, {EntryOf(1), EntryOf(3073)}, {3073, {}, 3073}, f.ports);
        CComSet window(model, *f.app);
        QCOMPARE(window.windowTitle(), QString("Olvane - setting COM"));
        auto* port = control<QComboBox>(&window, 1020);
        // The list names the port by its description followed by COM1.
        QCOMPARE(port->itemText(0), QString("16550A UART (COM1)"));
        QCOMPARE(port->currentIndex(), 0);
        QCOMPARE(control<QComboBox>(&window, 1025)->itemText(0), QString("COM1"));
        QVERIFY(control(&window, 1025)->isHidden());
        QCOMPARE(control(&window, 1113)->toolTip(), f.app->LoadText(1404));

        control<QPushButton>(&window, 1113)->click();  // Read Parameters From RTX
        QCOMPARE(control<QComboBox>(&window, 1021)->currentText(), QString("115200"));
        // A typed path that is not in the list must still be stored as typed.
        port->setEditText("/dev/pts/5");
        choose(control<QComboBox>(&window, 1183), "OFF");
        choose(control<QComboBox>(&window, 1184), "OFF");
        control<QLineEdit>(&window, 1029)->setText("200");
        control<QPushButton>(&window, 1)->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const SerialSettings& s = model.Result().serial;
        QCOMPARE(s.portName, QString("/dev/pts/5"));
        // The typed path gets a port number above 50.
        QVERIFY(s.port > 50);
        QCOMPARE(s.rts, 0);
        QCOMPARE(s.dtr, 0);
        QCOMPARE(s.retryInterval, 200);
        QCOMPARE(s.baud, QString("115200"));
    }

    // The configuration request as the rig connection sends it: the windows registered by the
    // program run modally; Cancel leaves everything, OK asks for the restart.
    void configurationRequestRunsTheWindows() {
        SetupFixture f(kSetup);
        // Italian is loaded, so the titles checked below are the Italian ones.
        f.app->InstallShippedLanguages();
        f.app->Language().LoadLanguage(f.folder.Path("Italiano.lng"), false);
        // Registers the windows that Dialogs().Run opens for a ConfigurationRequest.
        RegisterDialogWindows(*f.app);
        const QByteArray before = f.Disk();

        ConfigurationRequest cancelled;
        // Queued before Run, which blocks in the window's loop until the lambda closes the window.
        whenModal([](QWidget* window) {
            QCOMPARE(window->windowTitle(), QString("Olvane - Configurazione"));
            control<QLineEdit>(window, 1136)->setText("K1ABC");
            // Control 2 cancels; the changed field must leave the disk untouched.
            control<QPushButton>(window, 2)->click();
        });
        QCOMPARE(f.app->Dialogs().Run(cancelled, -1), int(QDialog::Rejected));
        QCOMPARE(cancelled.restartRequest, 0);
        QCOMPARE(f.Disk(), before);

        ConfigurationRequest accepted;
        whenModal([](QWidget* window) {
            // The serial window opens over the configuration window and hands back on OK.
            whenModal([](QWidget* serial) {
                QCOMPARE(serial->windowTitle(), QString("Olvane - impostazione COM"));
                control<QComboBox>(serial, 1020)->setEditText("/dev/pts/8");
                control<QPushButton>(serial, 1)->click();
            });
            control<QPushButton>(window, 1184)->click();
            // The button text up to the first colon is the chosen port path.
            QCOMPARE(control<QPushButton>(window, 1184)->text().section(':', 0, 0),
                     QString("/dev/pts/8"));
            control<QPushButton>(window, 1)->click();
        });
        QCOMPARE(f.app->Dialogs().Run(accepted, -1), int(QDialog::Accepted));
        QCOMPARE(accepted.restartRequest, 1);
        // OK in the configuration window stores the path picked in the serial window.
        QCOMPARE(f.Ini().GetString("Setup", "PortaNome"), QString("/dev/pts/8"));
    }
};

QTEST_MAIN(SetupWindowsTest)
#include "SetupWindows_test.moc"
