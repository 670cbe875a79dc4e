// Other station programs reach the running panel through the DDE-style service on the session
// bus and through the X clipboard (under Xvfb).

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#include "support/BusSession.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

// Because [Setup] is the last section here, keys that later tests append (PTTViaCAT=1) land in
// [Setup].
constexpr const char* kIni =
    "[AudioRecorder]\r\nAbilitato=0\r\n[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n";

// A program with a connection of its own that talks to "/DDE" and hears ItemChanged.
class DdeCaller : public QObject {
    Q_OBJECT
public:
    // Each caller opens a private named connection, so the test can tell which caller the panel
    // notifies with ItemChanged.
    DdeCaller(const QString& address, const QString& name)
        : connection_(QDBusConnection::connectToBus(address, name)) {
        connection_.connect("org.olvane.Olvane", "/DDE", "org.olvane.DDE", "ItemChanged", this,
                            SLOT(OnItemChanged(QString, QString, QString)));
    }
    // A connection opened with connectToBus stays registered under its name until it is
    // disconnected; dropping it here frees the name for a later caller.
    ~DdeCaller() override { QDBusConnection::disconnectFromBus(connection_.name()); }
    // Every call passes the fixed application name "CI-V Commander" before topic and item, and
    // blocks up to 20 s.
    QVariant Call(const char* method, const QString& topic, const QString& name) {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.olvane.Olvane", "/DDE", "org.olvane.DDE", method);
        call.setArguments({"CI-V Commander", topic, name});
        const QDBusMessage reply = connection_.call(call, QDBus::Block, 20000);
        // A D-Bus error comes back as a string such as "error: " plus the error name, so an
        // expected value never matches it silently.
        if (reply.type() != QDBusMessage::ReplyMessage) return "error: " + reply.errorName();
        // value(0) is an invalid QVariant when the reply has no arguments, and its toString is
        // empty.
        return reply.arguments().value(0);
    }
    QStringList changes;

public slots:
    // Each notification is stored as topic/item=value, e.g. DDEServer/RcvFreq=7100,000, in arrival
    // order.
    void OnItemChanged(const QString& topic, const QString& item, const QString& value) {
        changes << topic + "/" + item + "=" + value;
    }

private:
    QDBusConnection connection_;
};

// gdbus as a shell script would run it: its output, or "failed" when it exits with an error.
QString Gdbus(const QString& address, const QString& method, const QStringList& arguments) {
    QProcess gdbus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points gdbus at the test's private bus instead of the user's session bus.
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    gdbus.setProcessEnvironment(env);
    gdbus.start("gdbus",
                QStringList{"call", "--session", "--dest", "org.olvane.Olvane", "--object-path",
                            "/DDE", "--method", "org.olvane.DDE." + method, "CI-V Commander"} +
                    arguments);
    // A timeout and a nonzero exit both give "failed", so a D-Bus error for an unknown item
    // compares as a plain string.
    if (!gdbus.waitForFinished(20000) || gdbus.exitCode() != 0) return "failed";
    // gdbus prints the reply tuple in GVariant text form, e.g. ('USB',) for one string, (true,)
    // for a boolean and () for none.
    return QString::fromUtf8(gdbus.readAllStandardOutput().trimmed());
}

TEST(LinksTest, StationProgramsReadAndDriveThePanelThroughTheDdeService) {
    test::TestFolder folder;
    test::BusSession bus;
    folder.Write("Olvane.ini", kIni);
    test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient panel(bus.Address(), "plugin");
    ASSERT_TRUE(panel.WaitForPanel()) << program.ErrorOutput().toStdString();
    panel.Request(9);            // VFO A
    panel.Request(1, 14070000);  // 14,070,000 Hz
    panel.Request(3, 2);         // USB

    const QString a = bus.Address();
    // The frequency item is in kHz with a comma before the Hz digits: 14,070,000 Hz reads
    // '14070,000'.
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "RcvFreq"}), "('14070,000',)");
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "RadioMode"}), "('USB',)");
    // The coarser Mode item reports USB as SSB.
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "Mode"}), "('SSB',)");
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "RadioVFO"}), "('0',)");
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "RadioState"}), "('receive',)");
    EXPECT_EQ(Gdbus(a, "Request", {"DDEServer", "NoSuchItem"}), "failed");

    // Each field is length-tagged: <f:8> precedes the eight characters 7074,000 and <m:2> the two
    // of CW, so the panel then reads 7,074,000 Hz.
    EXPECT_EQ(Gdbus(a, "Execute", {"DDEServer", "000xcvrfreqmode<f:8>7074,000<m:2>CW"}), "(true,)");
    EXPECT_EQ(panel.Request(0), 7074000);
    // An unknown command answers false and leaves the frequency where it was.
    EXPECT_EQ(Gdbus(a, "Execute", {"DDEServer", "000nosuchcommand"}), "(false,)");
    EXPECT_EQ(panel.Request(0), 7074000);

    // Two separate connections, only one of which subscribes below, show that notifications go
    // only to the caller that advised.
    DdeCaller advised(a, "advised");
    DdeCaller other(a, "other");
    // Advise answers the current value as well as subscribing.
    EXPECT_EQ(advised.Call("Advise", "DDEServer", "RcvFreq").toString(), "7074,000");
    EXPECT_EQ(panel.Request(1, 7100000), 0);
    // The result is not checked here; the exact list comparison below decides.
    test::RunningProgram::WaitFor([&] { return !advised.changes.isEmpty(); }, 5000);
    other.Call("Request", "DDEServer", "RcvFreq");  // a round trip: anything sent has arrived
    EXPECT_EQ(advised.changes, QStringList{"DDEServer/RcvFreq=7100,000"});
    EXPECT_TRUE(other.changes.isEmpty());
    // Advise over gdbus on the UI topic also answers the current frequency; Unadvise answers an
    // empty tuple.
    EXPECT_EQ(Gdbus(a, "Advise", {"CIV_CommanderUI", "FreqDisplay"}), "('7100,000',)");
    EXPECT_EQ(Gdbus(a, "Unadvise", {"CIV_CommanderUI", "FreqDisplay"}), "()");
}

// An X server of its own for one test, ended by process id.
class XServer {
public:
    XServer() {
        // -displayfd 1 makes Xvfb pick a free display and write its number on stdout, so the test
        // needs no fixed display.
        process_.start("Xvfb",
                       {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        process_.waitForStarted(5000);
        QDeadlineTimer deadline(10000);
        while (!process_.canReadLine() && !deadline.hasExpired()) process_.waitForReadyRead(100);
        display_ = ":" + QString::fromLatin1(process_.readLine()).trimmed();
    }
    ~XServer() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    const QString& Display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

// Another program that copies texts to the clipboard or the selection.
class Copier {
public:
    explicit Copier(const QString& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        process_.setProcessEnvironment(env);
        // The helper program's path comes from the CLIPBOARD_OWNER macro; it is started on the
        // given display through xcb.
        process_.start(CLIPBOARD_OWNER, QStringList{});
        process_.waitForStarted(5000);
    }
    ~Copier() {
        // Closing stdin lets the helper end by itself; it is killed only if it has not ended
        // within 3 s.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }
    // Sends one line "where text" and counts a reply line of "ok" as success; with no reply within
    // 5 s the line read is empty and Copy returns false.
    bool Copy(const QString& where, const QString& text) {
        process_.write((where + " " + text + "\n").toUtf8());
        QDeadlineTimer deadline(5000);
        while (!process_.canReadLine() && !deadline.hasExpired()) process_.waitForReadyRead(100);
        return process_.readLine().trimmed() == "ok";
    }

private:
    QProcess process_;
};

TEST(LinksTest, ClipboardTextsTuneAndKeyButTheSelectionAndTheStartTextDoNot) {
    XServer x;
    ASSERT_FALSE(x.Display() == ":");
    Copier copier(x.Display());
    // Copied before the program starts, so the checks below show that text already on the
    // clipboard at start does not tune.
    ASSERT_TRUE(copier.Copy("clipboard", "7074"));  // on the clipboard before the start

    test::TestFolder folder;
    test::BusSession bus;
    // PTTViaCAT=1 joins [Setup], the last section of kIni, and a [CurrentSet] section with
    // Cluster=1 follows.
    folder.Write("Olvane.ini", QByteArray(kIni) + "PTTViaCAT=1\r\n[CurrentSet]\r\nCluster=1\r\n");
    test::RunningProgram program(folder, {}, {},
                                 {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()},
                                  {"DISPLAY", x.Display()},
                                  {"QT_QPA_PLATFORM", "xcb"}});
    test::PanelClient panel(bus.Address(), "plugin");
    ASSERT_TRUE(panel.WaitForPanel()) << program.ErrorOutput().toStdString();
    DdeCaller dde(bus.Address(), "dde");
    const int start = panel.Request(0);
    // A full second without change, and a start frequency other than 7,074,000 Hz, show the start
    // text was ignored.
    QThread::msleep(1000);
    EXPECT_EQ(panel.Request(0), start);
    EXPECT_NE(start, 7074000);

    // "14074.5 kHz" is read as 14,074,500 Hz.
    ASSERT_TRUE(copier.Copy("clipboard", "14074.5 kHz"));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return panel.Request(0) == 14074500; }, 5000))
        << panel.Request(0);

    // The primary selection is not followed: after 1.5 s the frequency is still the clipboard's.
    ASSERT_TRUE(copier.Copy("selection", "7074"));
    QThread::msleep(1500);
    EXPECT_EQ(panel.Request(0), 14074500);

    // The texts @[on]@ and @[off]@ key and unkey the radio; RadioState answers "trasmit" while
    // keyed.
    ASSERT_TRUE(copier.Copy("clipboard", "@[on]@"));
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return dde.Call("Request", "DDEServer", "RadioState").toString() == "trasmit"; },
        5000));
    ASSERT_TRUE(copier.Copy("clipboard", "@[off]@"));
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return dde.Call("Request", "DDEServer", "RadioState").toString() == "receive"; },
        5000));
}

// A logger reads the transmit frequency while the radio transmits on a steady frequency (no
// read announces a change then): it is there from the moment transmission starts.
TEST(LinksTest, TheTransmitFrequencyItemIsSetWhenTransmissionStarts) {
    test::TestFolder folder;
    test::BusSession bus;
    folder.Write("Olvane.ini", QByteArray(kIni) + "PTTViaCAT=1\r\n");
    test::RunningProgram program(folder, {}, {}, {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient panel(bus.Address(), "plugin");
    ASSERT_TRUE(panel.WaitForPanel()) << program.ErrorOutput().toStdString();
    EXPECT_EQ(panel.Request(1, 14070000), 0);
    DdeCaller dde(bus.Address(), "logger");
    // Before any transmission the transmit frequency item is empty.
    EXPECT_EQ(dde.Call("Request", "DDEServer", "XmitFreq").toString(), "");
    // Request 15 with 1 keys the radio and with 0 unkeys it; the frequency is not touched in
    // between.
    EXPECT_EQ(panel.Request(15, 1), 0);
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return dde.Call("Request", "DDEServer", "RadioState").toString() == "trasmit"; },
        5000));
    // The item holds the receive frequency set earlier, with no frequency change to announce it,
    // so it was filled when transmission started.
    EXPECT_EQ(dde.Call("Request", "DDEServer", "XmitFreq").toString(), "14070,000");
    EXPECT_EQ(panel.Request(15, 0), 0);
}

}  // namespace
}  // namespace olvane

#include "Links_test.moc"
