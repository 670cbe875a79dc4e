// The DDE-style service on a panel over hamlib's Dummy rig, reached over a private D-Bus
// session as other programs reach it: requests, executes, and change notices to advised
// callers only.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>

#include "dde/CMyServer.h"
#include "dde/DdeBusService.h"
#include "panel/ControlIds.h"
#include "support/BusSession.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

// A program on the bus that talks to the service (in this process: calls wait with events
// flowing, so the service can answer).
class DdeClient : public QObject {
    Q_OBJECT
public:
    DdeClient(const QString& address, const QString& name, const QString& server)
        : connection_(QDBusConnection::connectToBus(address, name)), server_(server) {
        connection_.connect(server_, "/DDE", "org.olvane.DDE", "ItemChanged", this,
                            SLOT(OnItemChanged(QString, QString, QString)));
    }
    ~DdeClient() override { QDBusConnection::disconnectFromBus(connection_.name()); }

    // Sends (service, topic, name) to the server's /DDE object. The server runs in this same
    // process, so the loop pumps events while waiting, up to 20 s, instead of blocking. The reply
    // is returned as is, which may be an error message.
    QDBusMessage Call(const char* method, const QString& topic, const QString& name,
                      const QString& service = CMyServer::kService) {
        QDBusMessage call = QDBusMessage::createMethodCall(server_, "/DDE", "org.olvane.DDE",
                                                           QString::fromLatin1(method));
        call.setArguments({service, topic, name});
        QDBusPendingCall pending = connection_.asyncCall(call, 20000);
        QDeadlineTimer deadline(20000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pending.reply();
    }
    // The answer's text, or "error: <name>".
    QString Request(const QString& topic, const QString& item,
                    const QString& service = CMyServer::kService) {
        return Text(Call("Request", topic, item, service));
    }
    QString Advise(const QString& topic, const QString& item) {
        return Text(Call("Advise", topic, item));
    }
    // 1 true, 0 false, -1 error
    int Execute(const QString& command, const QString& topic = "DDEServer") {
        // Any reply other than a normal one, such as a D-Bus error, counts as -1. Otherwise the
        // first argument is read as a bool.
        const QDBusMessage reply = Call("Execute", topic, command);
        if (reply.type() != QDBusMessage::ReplyMessage) return -1;
        return reply.arguments().value(0).toBool() ? 1 : 0;
    }
    // Pumps events for ms milliseconds, so that queued ItemChanged signals reach OnItemChanged
    // before the test looks at changes.
    static void Collect(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QStringList changes;

public slots:
    void OnItemChanged(const QString& topic, const QString& item, const QString& value) {
        changes << topic + "/" + item + "=" + value;
    }

private:
    // Error replies become "error: " plus the D-Bus error name, which lets tests compare errors
    // and values as one string.
    static QString Text(const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) return "error: " + reply.errorName();
        return reply.arguments().value(0).toString();
    }
    QDBusConnection connection_;
    QString server_;
};

class DdeServerTest : public ::testing::Test {
protected:
    // The panel starts at 14070000 Hz, USB, VFO 1. The server then gets its own bus connection,
    // and its unique bus name is what clients address.
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        f.panel->ApplyDisplayedFrequency(14070000);
        f.panel->ChooseModeName("USB");
        f.panel->SelectVfo(1);
        serverBus = QDBusConnection::connectToBus(bus.Address(), "dde-server");
        ASSERT_TRUE(server.Start(serverBus));
        name = serverBus.baseService();
    }
    // The server is stopped before its connection is dropped.
    void TearDown() override {
        server.Stop();
        QDBusConnection::disconnectFromBus("dde-server");
    }
    // Reads the frequency back through link message 0, in Hz.
    QString RequestFrequency() { return QString::number(f.links->Messages().Request(0, 0)); }

    test::PanelFixture f;
    test::BusSession bus;
    // This member is declared after f, so f.panel already exists when the server is built from it.
    CMyServer server{*f.panel};
    // The connection starts without a name and is replaced in SetUp.
    QDBusConnection serverBus{QString()};
    QString name;
};

// RcvFreq shows kHz with a comma: 14070000 Hz becomes "14070,000". Mode groups USB as "SSB", while
// RadioMode gives the exact name. RadioVFO counts from 0, so VFO 1 reads "0". Topic and item names
// match in any case.
TEST_F(DdeServerTest, ItemsShowThePanelAndUnknownNamesAreErrors) {
    DdeClient logger(bus.Address(), "logger", name);
    const struct {
        const char* topic;
        const char* item;
        const char* value;
    } cases[] = {
        {"DDEServer", "RcvFreq", "14070,000"},
        {"DDEServer", "Mode", "SSB"},
        {"DDEServer", "RadioMode", "USB"},
        {"DDEServer", "RadioVFO", "0"},
        {"DDEServer", "RadioState", "receive"},
        {"DDEServer", "RadioSplit", "0"},
        {"DDEServer", "RadioModel", "IC-706"},
        {"DDEServer", "RadioName", "Icom"},
        {"DDEServer", "DDECommand", "DDECommand"},
        {"ddeserver", "RCVFREQ", "14070,000"},
        {"CIV_CommanderUI", "FreqDisplay", "14070,000"},
        {"System", "Topics", "System\tDDEServer\tCIV_CommanderUI"},
        {"System", "Formats", "TEXT"},
        {"DDEServer", "NoSuchItem", "error: org.olvane.DDE.Error.UnknownName"},
        {"NoTopic", "RcvFreq", "error: org.olvane.DDE.Error.UnknownName"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logger.Request(c.topic, c.item), c.value) << c.topic << "/" << c.item;
    EXPECT_EQ(logger.Request("DDEServer", "RcvFreq", "Other Service"),
              "error: org.olvane.DDE.Error.UnknownName");
    // The service given as "ci-v commander" is accepted, while "Other Service" is not.
    EXPECT_EQ(logger.Request("DDEServer", "RcvFreq", "ci-v commander"), "14070,000");

    // A frequency above the upper limit leaves the frequency items as they were.
    f.State().upperLimit = 20000000;
    // 21074000 Hz lies above the 20000000 upper limit, so RcvFreq keeps the old 14070,000.
    f.panel->ApplyDisplayedFrequency(21074000);
    EXPECT_EQ(logger.Request("DDEServer", "RcvFreq"), "14070,000");
    f.panel->ChooseModeName("CWR");
    EXPECT_EQ(logger.Request("DDEServer", "Mode"), "CW");
    EXPECT_EQ(logger.Request("DDEServer", "RadioMode"), "CWR");
    f.panel->SelectVfo(2);
    EXPECT_EQ(logger.Request("DDEServer", "RadioVFO"), "1");
    f.panel->SelectVfo(1);
    // After copying A to B, VFO A is still the one in use, so the item reads "0".
    f.panel->CopyVfoAtoB();  // A stays the VFO in use
    EXPECT_EQ(logger.Request("DDEServer", "RadioVFO"), "0");
}

TEST_F(DdeServerTest, ExecuteActsThroughThePanel) {
    DdeClient logger(bus.Address(), "logger", name);
    EXPECT_EQ(logger.Execute("000xcvrfreqmode<f:8>7074,000<m:2>CW"), 1);
    EXPECT_EQ(RequestFrequency(), "7074000");
    EXPECT_EQ(f.State().modeName, "CW");
    EXPECT_EQ(logger.Request("DDEServer", "RcvFreq"), "7074,000");

    // Unknown commands answer false and change nothing; so does a frequency that is no
    // number or lies outside the limits (the mode still follows by name).
    for (const char* text : {"setsplit on", "000tune", "000xcvrfreqmode<f:8>7074,000"})
        EXPECT_EQ(logger.Execute(text), 0) << text;
    // A frequency that is not a number is skipped but the mode still applies, so the answer is 1.
    EXPECT_EQ(logger.Execute("000xcvrfreqmode<f:3>abc<m:3>USB"), 1);
    // 999999999,0 kHz is past the limit, and the mode "XX" leaves the mode at USB, as the checks
    // below show.
    EXPECT_EQ(logger.Execute("000xcvrfreqmode<f:11>999999999,0<m:2>XX"), 1);
    EXPECT_EQ(RequestFrequency(), "7074000");
    EXPECT_EQ(f.State().modeName, "USB");

    // The CIV_CommanderUI topic also takes commands.
    EXPECT_EQ(logger.Execute("000setsplitON", "CIV_CommanderUI"), 1);
    EXPECT_TRUE(f.Controls().Lit(ctl::kSplit));
    EXPECT_EQ(logger.Execute("000setsplit on"), 1);  // already on: stays on
    EXPECT_TRUE(f.Controls().Lit(ctl::kSplit));
    EXPECT_EQ(logger.Request("DDEServer", "RadioSplit"), "1");
    EXPECT_EQ(logger.Execute("000setsplitoff"), 1);
    EXPECT_FALSE(f.Controls().Lit(ctl::kSplit));
    EXPECT_EQ(logger.Execute("000setvfob"), 1);
    // Link message 75 reports 2 after "setvfob", the value the parser gives VFO B.
    EXPECT_EQ(f.links->Messages().Request(75, 0), 2);
    EXPECT_EQ(logger.Execute("000setfilternarrow"), 1);
    EXPECT_EQ(f.State().filter, 1);
    // No PTT is configured: keying is refused, and the answer says so.
    EXPECT_EQ(logger.Execute("000transmit"), 0);
    // An unknown topic gives an error reply, not false.
    EXPECT_EQ(logger.Execute("000transmit", "NoTopic"), -1);
}

TEST_F(DdeServerTest, OnlyAdvisedCallersHearOfChanges) {
    DdeClient advised(bus.Address(), "advised", name);
    DdeClient other(bus.Address(), "other", name);
    // Advise answers with the current value. The notice later names the item as
    // "DDEServer/RcvFreq", in the service's own spelling, even though it was asked for in lower
    // case.
    EXPECT_EQ(advised.Advise("ddeserver", "rcvfreq"), "14070,000");
    EXPECT_EQ(advised.Advise("DDEServer", "Nothing"), "error: org.olvane.DDE.Error.UnknownName");
    // Changes the frequency through link message 1. Only the advised client should then get one
    // notice within 500 ms.
    EXPECT_EQ(f.links->Messages().Request(1, 7100000), 0);
    DdeClient::Collect(500);
    EXPECT_EQ(advised.changes, QStringList{"DDEServer/RcvFreq=7100,000"});
    EXPECT_TRUE(other.changes.isEmpty());

    advised.changes.clear();
    // After Unadvise, a further change within 300 ms must reach no one.
    advised.Call("Unadvise", "DDEServer", "RcvFreq");
    f.links->Messages().Request(1, 7110000);
    DdeClient::Collect(300);
    EXPECT_TRUE(advised.changes.isEmpty());

    // A caller's links end when it leaves the bus.
    {
        DdeClient leaving(bus.Address(), "leaving", name);
        leaving.Advise("CIV_CommanderUI", "FreqDisplay");
        // Exactly one link exists here: the advised client's link went with Unadvise, and the
        // advise for "Nothing" failed.
        ASSERT_EQ(server.BusFace()->Links().size(), 1);
    }
    QDeadlineTimer deadline(5000);
    while (!server.BusFace()->Links().isEmpty() && !deadline.hasExpired()) DdeClient::Collect(20);
    EXPECT_TRUE(server.BusFace()->Links().isEmpty());
}

}  // namespace
}  // namespace olvane

#include "DdeServer_test.moc"
