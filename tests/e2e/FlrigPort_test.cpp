// flrig's clients share the radio through the panel's flrig-compatible port: hamlib's own flrig
// backend (`rigctl -m 4`, what WSJT-X and JTDX use) reads and sets frequency, mode and
// passband, VFO, split and PTT on the Dummy rig and on our IC-7300 emulator; XML-RPC over one
// kept-alive connection as fldigi makes it; faults, HTTP errors and limits; clients that leave
// at once; a question nobody answers.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/FlrigClient.h"
#include "support/LanClient.h"
#include "support/RigctlClient.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

using test::FlrigClient;

QString Rigctl() {
    return QStandardPaths::findExecutable(QStringLiteral("rigctl"));
}

QByteArray Double(double hz) {
    return "<double>" + QByteArray::number(hz, 'f', 6) + "</double>";
}

QByteArray I4(int v) {
    return "<i4>" + QByteArray::number(v) + "</i4>";
}

// The panel with its flrig port (and its rigctld port, a second reader of the same panel) on
// free ports; rig is the [Setup] part naming the radio.
class FlrigPort : public ::testing::Test {
protected:
    struct Options {
        bool ptt = true;         // keying by CAT
        bool askPerson = false;  // questions wait for a person instead of a script
    };
    void Start(const QByteArray& rig, Options options) {
        port = test::FreePort();
        rigctldPort = test::FreePort();
        ASSERT_NE(port, 0);
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\n" +
                         QByteArray(options.ptt ? "PTTViaCAT=1\r\n" : "") + rig +
                         "FlrigEnable=1\r\nFlrigPort=" + QByteArray::number(port) +
                         "\r\nRigctldEnable=1\r\nRigctldPort=" + QByteArray::number(rigctldPort) +
                         "\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (options.askPerson) environment.insert("OLVANE_PROMPT_ANSWERS", QString());
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        panel = std::make_unique<test::PanelClient>(bus.Address(), "plugin");
        ASSERT_TRUE(panel->WaitForPanel()) << program->ErrorOutput().toStdString();
        // The port opens with the radio, which may be after the panel is on the bus.
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        }));
    }
    void Start(const QByteArray& rig) { Start(rig, Options{}); }
    void StartOnEmulator(test::EmulatorProcess& radio) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
              "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\n");
    }
    // hamlib's flrig backend (model 4) against the port: its standard output. Each run opens
    // the port as a new client does (main.get_version, rig.get_xcvr, the probes...).
    QString RunRigctl(const QStringList& commands) {
        QProcess rigctl;
        rigctl.start(Rigctl(),
                     QStringList{"-m", "4", "-r", QString("127.0.0.1:%1").arg(port)} + commands);
        EXPECT_TRUE(rigctl.waitForFinished(60000));
        EXPECT_EQ(rigctl.exitCode(), 0) << rigctl.readAllStandardError().toStdString();
        return QString::fromLatin1(rigctl.readAllStandardOutput());
    }
    bool Running() { return program->Process().state() == QProcess::Running; }

    test::TestFolder folder;
    test::BusSession bus;
    quint16 port = 0;
    quint16 rigctldPort = 0;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> panel;
};

// Every change is made by one run of rigctl and read back by another (hamlib keeps what it set
// in its cache for a while). What the panel shows is read on the bus (0 frequency, 2 mode + 1,
// 4 filter, 6 split, 75 VFO), the PTT on the rigctld port: other readers of the same radio.
TEST_F(FlrigPort, HamlibsFlrigBackendDrivesTheDummy) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    Start("RTX=1\r\nPorta=1\r\n");
    EXPECT_EQ(RunRigctl({"F", "7074000"}), "");
    EXPECT_EQ(RunRigctl({"f"}), "7074000\n");
    EXPECT_EQ(panel->Request(0), 7074000);

    // Mode and passband: the nearest of the panel's three passbands of the mode.
    const struct {
        const char* mode;
        const char* width;
        int panelMode;
        int filter;  // 0: not checked
    } modes[] = {
        {"CW", "500", 4, 0},
        {"USB", "1800", 2, 1},
        {"USB", "2400", 2, 2},
        {"LSB", "2500", 1, 2},
    };
    for (const auto& m : modes) {
        EXPECT_EQ(RunRigctl({"M", m.mode, m.width}), "") << m.mode << m.width;
        EXPECT_EQ(panel->Request(2), m.panelMode) << m.mode << m.width;
        if (m.filter) {
            EXPECT_EQ(panel->Request(4), m.filter) << m.mode << m.width;
        }
        EXPECT_EQ(RunRigctl({"m"}),
                  QString("%1\n%2\n").arg(m.mode, m.width == QString("2500") ? "2400" : m.width));
    }

    EXPECT_EQ(RunRigctl({"V", "VFOB"}), "");
    EXPECT_EQ(RunRigctl({"v"}), "VFOB\n");
    EXPECT_EQ(panel->Request(75), 2);
    EXPECT_EQ(RunRigctl({"V", "VFOA"}), "");
    EXPECT_EQ(RunRigctl({"v", "f"}), "VFOA\n7074000\n");
    EXPECT_EQ(panel->Request(75), 1);

    // Split transmits on B; its frequency goes through hamlib's split call, A stays in use.
    EXPECT_EQ(RunRigctl({"S", "1", "VFOB"}), "");
    EXPECT_EQ(panel->Request(6), 1);
    EXPECT_EQ(RunRigctl({"I", "7076000"}), "");
    EXPECT_EQ(RunRigctl({"s", "i", "f", "v"}), "1\nVFOB\n7076000\n7074000\nVFOA\n");
    EXPECT_EQ(panel->Request(75), 1);
    EXPECT_EQ(RunRigctl({"S", "0", "VFOA"}), "");
    EXPECT_EQ(RunRigctl({"s"}), "0\nVFOA\n");
    EXPECT_EQ(panel->Request(6), 0);

    test::RigctlClient rigctld(rigctldPort);
    EXPECT_EQ(RunRigctl({"T", "1"}), "");
    EXPECT_EQ(RunRigctl({"t"}), "1\n");
    EXPECT_EQ(rigctld.Ask("t"), QStringList{"1"});
    EXPECT_EQ(RunRigctl({"T", "0"}), "");
    EXPECT_EQ(RunRigctl({"t"}), "0\n");
    EXPECT_EQ(rigctld.Ask("t"), QStringList{"0"});
    EXPECT_TRUE(Running());
}

TEST_F(FlrigPort, HamlibsFlrigBackendDrivesTheEmulator) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    test::EmulatorProcess radio;
    StartOnEmulator(radio);
    EXPECT_EQ(RunRigctl({"f"}).trimmed(), QString::number(panel->Request(0)));

    EXPECT_EQ(RunRigctl({"F", "7074000"}), "");
    EXPECT_TRUE(radio.Command("state").contains("freqa=7074000"));
    EXPECT_EQ(RunRigctl({"f"}), "7074000\n");

    EXPECT_EQ(RunRigctl({"M", "CW", "500"}), "");
    EXPECT_TRUE(radio.Command("state").contains("mode=CW data=0"));
    EXPECT_EQ(RunRigctl({"m"}), "CW\n500\n");
    EXPECT_EQ(RunRigctl({"M", "USB", "2400"}), "");
    EXPECT_TRUE(radio.Command("state").contains("mode=USB data=0"));
    EXPECT_EQ(RunRigctl({"m"}), "USB\n2400\n");
    EXPECT_EQ(panel->Request(4), 2);
    // A narrower passband takes the panel's narrow filter (hamlib sets the IC-7300's width with
    // a command the emulator keeps no state for).
    EXPECT_EQ(RunRigctl({"M", "USB", "1800"}), "");
    EXPECT_EQ(RunRigctl({"m"}), "USB\n1800\n");
    EXPECT_EQ(panel->Request(4), 1);
    // A data mode by flrig's name for it.
    EXPECT_EQ(RunRigctl({"M", "PKTUSB", "2400"}), "");
    EXPECT_TRUE(radio.Command("state").contains("mode=USB data=1"));
    EXPECT_EQ(RunRigctl({"m"}), "PKTUSB\n2400\n");

    // The IC-7300 does not say which VFO is in use: A until a client names one.
    EXPECT_EQ(RunRigctl({"S", "1", "VFOB"}), "");
    EXPECT_TRUE(radio.Command("state").contains("split=1"));
    EXPECT_EQ(RunRigctl({"I", "7076000"}), "");
    const QString split = radio.Command("state");
    EXPECT_TRUE(split.contains("freqa=7074000 freqb=7076000")) << split.toStdString();
    EXPECT_TRUE(split.contains("vfo=A")) << split.toStdString();
    EXPECT_EQ(RunRigctl({"s", "i"}), "1\nVFOB\n7076000\n");
    EXPECT_EQ(RunRigctl({"S", "0", "VFOA"}), "");
    EXPECT_TRUE(radio.Command("state").contains("split=0"));
    EXPECT_EQ(RunRigctl({"s"}), "0\nVFOA\n");

    EXPECT_EQ(RunRigctl({"V", "VFOB"}), "");
    EXPECT_TRUE(radio.Command("state").contains("vfo=B"));
    EXPECT_EQ(RunRigctl({"v"}), "VFOB\n");
    EXPECT_EQ(RunRigctl({"V", "VFOA"}), "");
    EXPECT_TRUE(radio.Command("state").contains("vfo=A"));
    EXPECT_EQ(RunRigctl({"v"}), "VFOA\n");

    EXPECT_EQ(RunRigctl({"T", "1"}), "");
    EXPECT_TRUE(radio.Command("state").contains("ptt=1"));
    EXPECT_EQ(RunRigctl({"t"}), "1\n");
    EXPECT_EQ(RunRigctl({"T", "0"}), "");
    EXPECT_TRUE(radio.Command("state").contains("ptt=0"));
    EXPECT_EQ(RunRigctl({"t"}), "0\n");

    // A radio that does not answer: the keying failed, and the client hears so.
    FlrigClient c(port);
    ASSERT_EQ(radio.Command("silent 1"), "ok");
    const QString keyed = c.Call("rig.set_ptt", {I4(1)});
    EXPECT_TRUE(keyed.startsWith("fault -3: ")) << keyed.toStdString();
    ASSERT_EQ(radio.Command("silent 0"), "ok");
    EXPECT_TRUE(radio.Command("state").contains("ptt=0"));
}

// fldigi's way: one connection for everything, its readings and its table-index bandwidths;
// refusals as faults on the same connection.
TEST_F(FlrigPort, AnswersXmlRpcOnOneKeptAliveConnection) {
    Start("RTX=1\r\nPorta=1\r\n", Options{.ptt = false});
    FlrigClient c(port);
    ASSERT_TRUE(c.Connected());
    EXPECT_EQ(c.Call("main.get_version"), "2.0.0");
    EXPECT_EQ(c.Call("rig.get_xcvr"), "Dummy");
    EXPECT_TRUE(c.Call("system.listMethods").split('|').contains("rig.get_bws"));
    // The Dummy's modes by flrig's names (the emulator's run covers the data modes).
    EXPECT_EQ(c.Call("rig.get_modes"), "LSB|USB|AM|CW|RTTY|FM|WFM|CW-R|RTTY-R");

    EXPECT_EQ(c.Call("rig.set_vfo", {Double(14074000)}), "1");
    EXPECT_EQ(c.Call("rig.get_vfo"), "14074000");
    EXPECT_EQ(panel->Request(0), 14074000);
    EXPECT_EQ(c.Call("rig.set_mode", {"USB"}), "1");
    EXPECT_EQ(c.Call("rig.get_mode"), "USB");
    EXPECT_EQ(c.Call("rig.get_sideband"), "U");
    EXPECT_EQ(c.Call("rig.set_modeA", {"<string>LSB</string>"}), "1");
    EXPECT_EQ(c.Call("rig.get_modeA"), "LSB");
    EXPECT_EQ(c.Call("rig.get_sideband"), "L");
    EXPECT_EQ(panel->Request(2), 1);

    // The bandwidth table of the mode, an index of it, and a width in Hz.
    const QStringList table = c.Call("rig.get_bws").split('|');
    ASSERT_EQ(table.size(), 4) << table.join('|').toStdString();
    EXPECT_EQ(table[0], "Bandwidth");
    EXPECT_EQ(c.Call("rig.set_bw", {I4(0)}), "1");
    EXPECT_EQ(panel->Request(4), 1);
    EXPECT_EQ(c.Call("rig.get_bw"), table[1] + "|");
    EXPECT_EQ(c.Call("rig.set_bandwidth", {I4(table[3].toInt() + 100)}), "1");
    EXPECT_EQ(panel->Request(4), 3);
    EXPECT_EQ(c.Call("rig.get_bwA"), table[3] + "|");

    EXPECT_EQ(c.Call("rig.set_AB", {"B"}), "1");
    EXPECT_EQ(c.Call("rig.get_AB"), "B");
    EXPECT_EQ(panel->Request(75), 2);
    EXPECT_EQ(c.Call("rig.set_AB", {"A"}), "1");
    EXPECT_EQ(c.Call("rig.set_split", {I4(1)}), "1");
    EXPECT_EQ(c.Call("rig.get_split"), "1");
    EXPECT_EQ(c.Call("rig.set_vfoB", {Double(14076000)}), "1");
    EXPECT_EQ(c.Call("rig.get_vfoB"), "14076000");
    EXPECT_EQ(c.Call("rig.get_vfoA"), "14074000");
    EXPECT_EQ(c.Call("rig.set_split", {I4(0)}), "1");
    EXPECT_EQ(panel->Request(6), 0);
    EXPECT_TRUE(c.Call("rig.get_info").startsWith("R:Dummy\nT:R\nFA:14074000\nM:LSB\n"));
    bool number = false;
    c.Call("rig.get_smeter").toInt(&number);  // a reading of the radio
    EXPECT_TRUE(number);

    // No PTT configured: keying is refused, and said so.
    EXPECT_EQ(c.Call("rig.set_ptt", {I4(1)}),
              "fault -3: keying refused: no PTT is configured, or the program is closing");
    EXPECT_EQ(c.Call("rig.get_ptt"), "0");

    const struct {
        QByteArray method;
        QList<QByteArray> params;
        const char* answer;
    } refusals[] = {
        {"rig.cat_string",
         {"FA;"},
         "fault -5: rig.cat_string: raw CAT strings are refused on this port"},
        {"rig.no_such", {}, "fault -1: rig.no_such: unknown method name"},
        {"rig.set_vfoA", {"7074000"}, "fault -2: rig.set_vfoA takes a number"},
        {"rig.set_ptt", {}, "fault -2: rig.set_ptt takes one parameter"},
        {"rig.set_bwA", {}, "fault -2: rig.set_bwA takes one parameter"},
        {"rig.set_mode", {"NOSUCH"}, "fault -2: not a mode of the program: NOSUCH"},
        {"rig.set_AB", {"C"}, "fault -2: rig.set_AB takes A or B"},
        {"rig.set_vfo", {Double(3e9)}, "fault -2: not a frequency the panel can hold: 3000000000"},
        {"rig.set_bandwidth", {I4(-5)}, "fault -2: not a bandwidth: -5"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(c.Call(r.method, r.params), r.answer) << r.method.toStdString();
    c.Send("POST /RPC2 HTTP/1.1\r\nContent-length: 9\r\n\r\nnot xml!!");
    const FlrigClient::Reply bad = c.Next();
    EXPECT_EQ(bad.status, 200);
    EXPECT_TRUE(FlrigClient::Flatten(bad.body).startsWith("fault -2: not an XML-RPC method call"));

    // Two requests in one write: two answers, in order, on the same connection.
    c.Send(FlrigClient::Request("rig.get_vfo") + FlrigClient::Request("rig.get_mode"));
    EXPECT_EQ(FlrigClient::Flatten(c.Next().body), "14074000");
    EXPECT_EQ(FlrigClient::Flatten(c.Next().body), "LSB");
    EXPECT_EQ(panel->Request(0), 14074000);
    EXPECT_TRUE(c.Connected());
}

TEST_F(FlrigPort, RefusesWhatItDoesNotTakeAndKeepsItsLimits) {
    Start("RTX=1\r\nPorta=1\r\n");
    const struct {
        QByteArray request;
        int status;
    } refused[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"POST /RPC2 HTTP/1.1\r\nContent-length: 65537\r\n\r\n", 413},
        {"POST /RPC2 HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n", 431},
        {"POST /RPC2 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"POST /RPC2 HTTP/1.1\r\n\r\n", 411},
        {"POST /RPC2 HTTP/2.0\r\nContent-length: 0\r\n\r\n", 505},
        {"nonsense\r\n\r\n", 400},
    };
    for (const auto& r : refused) {
        FlrigClient c(port);
        c.Send(r.request);
        EXPECT_EQ(c.Next().status, r.status) << r.request.left(40).toStdString();
        EXPECT_TRUE(c.ClosedWithin(3000)) << r.request.left(40).toStdString();
    }
    // The connection closes after the answer when the client says so, or speaks HTTP/1.0.
    for (const QByteArray& request :
         {FlrigClient::Request("rig.get_vfo", {}, "Connection: close\r\n"),
          FlrigClient::Request("rig.get_vfo").replace("HTTP/1.1", "HTTP/1.0")}) {
        FlrigClient c(port);
        c.Send(request);
        const FlrigClient::Reply reply = c.Next();
        EXPECT_EQ(FlrigClient::Flatten(reply.body), "145000000");
        EXPECT_TRUE(reply.headers.contains("Connection: close"));
        EXPECT_TRUE(c.ClosedWithin(3000));
    }
    // The largest body it takes is answered.
    {
        FlrigClient c(port);
        QByteArray body = "<methodCall><methodName>rig.get_vfo</methodName></methodCall><!--";
        body += QByteArray(64 * 1024 - body.size() - 3, 'x') + "-->";
        c.Send("POST /RPC2 HTTP/1.1\r\nContent-length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body);
        EXPECT_EQ(FlrigClient::Flatten(c.Next().body), "145000000");
    }

    // 64 connections at once; the 65th is closed, the others go on. Each of the 64 is answered
    // before the next comes (a client that left just before may still hold its place for a
    // moment: one turned away then is replaced).
    std::vector<std::unique_ptr<FlrigClient>> clients;
    for (int attempts = 0; clients.size() < 64; ++attempts) {
        ASSERT_LT(attempts, 200);
        auto client = std::make_unique<FlrigClient>(port);
        if (client->Call("rig.get_vfo") == "145000000") clients.push_back(std::move(client));
    }
    FlrigClient extra(port);
    EXPECT_TRUE(extra.ClosedWithin(3000));
    EXPECT_EQ(clients.front()->Call("rig.get_vfo"), "145000000");
    EXPECT_EQ(clients.back()->Call("rig.get_vfo"), "145000000");
    // Once one leaves, a new one is taken.
    clients.pop_back();
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] {
        FlrigClient again(port, 500);
        return again.Call("rig.get_vfo") == "145000000";
    }));
}

// Twenty clients in a row send a request and leave at once: some close in order, some reset
// the connection, some leave halfway through their request. The program goes on answering.
TEST_F(FlrigPort, ClientsThatLeaveAtOnceLeaveItAnswering) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    Start("RTX=1\r\nPorta=1\r\n");
    for (int i = 0; i < 20; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(socket.waitForConnected(3000)) << i;
        const QByteArray request =
            i % 2 ? FlrigClient::Request("rig.set_vfo", {Double(7000000 + i * 1000)})
                  : FlrigClient::Request("rig.get_vfo");
        socket.write(i % 5 == 4 ? request.left(request.size() / 2) : request);
        socket.waitForBytesWritten(1000);
        if (i % 3 == 0)
            socket.abort();
        else
            socket.disconnectFromHost();
    }
    EXPECT_EQ(RunRigctl({"F", "14074000", "f"}), "14074000\n");
    FlrigClient c(port);
    EXPECT_EQ(c.Call("rig.get_vfo"), "14074000");
    EXPECT_EQ(panel->Request(0), 14074000);
    EXPECT_TRUE(Running());
}

// A question on the panel that nobody answers: a change that would wait behind it is refused
// at once with a fault, a reading answers from the panel as always.
TEST_F(FlrigPort, AQuestionNobodyAnswersHoldsNoChange) {
    Start("RTX=1\r\nPorta=1\r\n", Options{.askPerson = true});
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    test::PanelClient asker(bus.Address(), "asker");
    QDBusPendingCall powerOff = asker.RequestLater(102, 0);
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return panel->Request(1, 14074000) == -1; }));
    FlrigClient c(port);
    EXPECT_EQ(c.Call("rig.set_vfo", {Double(7074000)}),
              "fault -4: rig.set_vfo: the panel is waiting for an answer from its user; try "
              "again");
    EXPECT_EQ(c.Call("rig.get_vfo"), "14074000");
    EXPECT_FALSE(powerOff.isFinished());
    EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace olvane
