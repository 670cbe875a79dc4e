// The LAN server's windows: the "Debug" window with its log, and the panel's LAN indicator.

#include <QPlainTextEdit>
#include <QtTest>

#include "app/widgets/PanelWindow.h"
#include "lan/LanServer.h"
#include "lan/widgets/CServerTCP.h"
#include "lan/widgets/LanIndicator.h"
#include "panel/widgets/COlvaneDlg.h"
#include "support/LanClient.h"
#include "support/PanelFixture.h"

using namespace olvane;

// Checks that the Debug window logs the LAN server's traffic, and that the panel's LAN indicator
// changes picture as the server starts, a client connects, a command passes and the server stops.
class ServerTcpTest : public QObject {
    Q_OBJECT

private slots:
    void debugWindowShowsTheTrafficAndTheIndicatorItsState() {
        // The setting stores 100000 plus the free port, yet the log line checked below must name
        // the free port itself.
        const quint16 port = test::FreePort();
        test::PanelFixture f(
            QByteArray(test::kDummySetup) +
            "LanProtocolEnable=1\r\nLanProtocolPort=" + QByteArray::number(100000 + port) + "\r\n");
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        auto* indicator = window.findChild<LanIndicator*>();
        QVERIFY(indicator);
        // The Debug window does not exist until the panel window is first shown.
        QVERIFY(!window.findChild<CServerTCP*>());  // made when first shown
        QCOMPARE(indicator->ShownPicture(), 0);

        QVERIFY(f.OpenPanel());
        window.show();
        // Showing the panel window creates the Debug window with the LAN setup above, and it comes
        // up visible.
        auto* debug = window.findChild<CServerTCP*>();
        QVERIFY(debug && debug->isVisible());
        // The log from before it was made (the server's start) is there.
        QCOMPARE(debug->windowTitle(), QStringLiteral("Debug"));
        QVERIFY(debug->LogView()->toPlainText().contains(
            QStringLiteral("Server started on port %1").arg(port)));
        QCOMPARE(indicator->ShownPicture(), 1110);

        test::LanClient client;
        QVERIFY(client.Connect(port));
        // QTRY_COMPARE keeps processing events, since the client's connection reaches the server
        // through the event loop.
        QTRY_COMPARE(indicator->ShownPicture(), 1109);
        client.Send("<command:9>CmdSendTX<parameters:0>");
        // An empty reply becomes "", so a missing answer fails the comparison instead of throwing.
        QCOMPARE(client.Next().value_or(""), QByteArray("<CmdTX:3>OFF"));
        QCOMPARE(indicator->ShownPicture(), 1113);
        QVERIFY(debug->LogView()->toPlainText().contains("Send: <CmdTX:3>OFF"));

        // After the server stops, the indicator goes back to the picture it showed before the
        // panel opened.
        f.panel->findChild<LanServer*>()->Stop();
        QCOMPARE(indicator->ShownPicture(), 0);
    }

    // With the free port stored as is, no Debug window is made, although the indicator shows the
    // same picture as a started server in the test above.
    void withoutDebugTheWindowStaysHidden() {
        test::PanelFixture f(QByteArray(test::kDummySetup) +
                             "LanProtocolEnable=1\r\nLanProtocolPort=" +
                             QByteArray::number(test::FreePort()) + "\r\n");
        PanelWindow shell(*f.panel, *f.links, nullptr);
        COlvaneDlg& window = shell.Window();
        QVERIFY(f.OpenPanel());
        window.show();
        QVERIFY(!window.findChild<CServerTCP*>());
        QCOMPARE(window.findChild<LanIndicator*>()->ShownPicture(), 1110);
    }
};

QTEST_MAIN(ServerTcpTest)
#include "ServerTCP_test.moc"
