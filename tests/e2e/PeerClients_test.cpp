// Programs that share the radio through the running panel behave as real ones do: they leave
// in the middle of a command, flood, queue many commands and go, or keep asking while someone
// is being asked a question. The program stays up, answers the others, and runs no work for a
// client that has gone.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include "support/BusSession.h"
#include "support/LanClient.h"
#include "support/RigctlClient.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

using test::LanClient;

QByteArray Command(const QByteArray& name, const QByteArray& parameters = {}) {
    return "<command:" + QByteArray::number(name.size()) + ">" + name +
           "<parameters:" + QByteArray::number(parameters.size()) + ">" + parameters;
}

QByteArray Frequency(const QByteArray& value) {
    return "<xcvrfreq:" + QByteArray::number(value.size()) + ">" + value;
}

// The Dummy rig with both TCP servers on free ports. With askPerson the program shows its
// questions and waits for a person instead of answering them from a script.
class PeerClients : public ::testing::Test {
protected:
    void Start(bool askPerson = false) {
        lanPort = test::FreePort();
        rigctldPort = test::FreePort();
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                     "PTTViaCAT=1\r\nLog=trace.txt\r\nLanProtocolEnable=1\r\n"
                     "LanProtocolPort=" +
                         QByteArray::number(lanPort) +
                         "\r\nRigctldEnable=1\r\nRigctldPort=" + QByteArray::number(rigctldPort) +
                         "\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (askPerson) environment.insert("OLVANE_PROMPT_ANSWERS", QString());
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        panel = std::make_unique<test::PanelClient>(bus.Address(), "plugin");
        ASSERT_TRUE(panel->WaitForPanel()) << program->ErrorOutput().toStdString();
        // Both servers open with the radio, which may be after the panel is on the bus.
        for (quint16 port : {lanPort, rigctldPort})
            ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port);
                return probe.waitForConnected(200);
            }));
    }
    bool Running() { return program->Process().state() == QProcess::Running; }
    // The trace lines holding text.
    int TraceCount(const QByteArray& text) {
        QFile trace(folder.Path("trace.txt"));
        if (!trace.open(QIODevice::ReadOnly)) return -1;
        return static_cast<int>(trace.readAll().count(text));
    }

    test::TestFolder folder;
    test::BusSession bus;
    quint16 lanPort = 0;
    quint16 rigctldPort = 0;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> panel;
};

// A client that writes and leaves at once: some close in order (as socat -t0 does), some
// reset the connection; the command is carried out or dropped.
void LeaveAbruptly(quint16 port, const QByteArray& bytes, bool reset) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(3000));
    socket.write(bytes);
    socket.waitForBytesWritten(1000);
    if (reset)
        socket.abort();
    else
        socket.close();
}

TEST_F(PeerClients, ClientsThatLeaveAtOnceOrNeverReadLeaveTheProgramAnswering) {
    Start();
    // Each leaving client's command is carried out or dropped: either way the same frequency.
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    EXPECT_EQ(panel->Request(15, 1), 0);  // keyed: a crash now would leave the radio keyed
    const struct {
        quint16 port;
        QByteArray command;
        QByteArray query;
    } servers[] = {
        {rigctldPort, "F 14074000\n", "f\n"},
        {lanPort, Command("CmdSetFreq", Frequency("14,074.000")), Command("CmdGetFreq")},
    };
    for (const auto& server : servers) {
        for (int i = 0; i < 20; ++i) LeaveAbruptly(server.port, server.command, i % 2 == 1);
        // One that asks and asks and never reads an answer.
        QTcpSocket deaf;
        deaf.connectToHost(QHostAddress::LocalHost, server.port);
        ASSERT_TRUE(deaf.waitForConnected(3000));
        for (int i = 0; i < 2000; ++i) deaf.write(server.query);
        deaf.waitForBytesWritten(1000);
        EXPECT_EQ(panel->Request(0), 14074000) << server.command.toStdString();
        ASSERT_TRUE(Running()) << program->ErrorOutput().toStdString();
    }
    test::RigctlClient rigctl(rigctldPort);
    EXPECT_EQ(rigctl.Ask("F 7074000"), QStringList{"RPRT 0"});
    EXPECT_EQ(rigctl.Ask("f"), QStringList{"7074000"});
    LanClient lan;
    ASSERT_TRUE(lan.Connect(lanPort));
    lan.Send(Command("CmdSendTX"));
    EXPECT_EQ(lan.Next(), "<CmdTX:2>ON");
    EXPECT_EQ(panel->Request(15, 0), 0);
    EXPECT_TRUE(Running());
}

// Complete requests streamed without pause: the client is closed once its waiting requests
// pass the limit, and another client is answered meanwhile and after.
TEST_F(PeerClients, ALanClientThatFloodsRequestsIsClosedAndOthersGoOn) {
    Start();
    LanClient other;
    ASSERT_TRUE(other.Connect(lanPort));
    QTcpSocket flood;
    flood.connectToHost(QHostAddress::LocalHost, lanPort);
    ASSERT_TRUE(flood.waitForConnected(3000));
    QByteArray block;
    for (int i = 0; i < 500; ++i)
        block += Command("CmdSetFreq", Frequency(QByteArray::number(7000 + i % 50) + ".000"));
    for (int i = 0; i < 200 && flood.state() == QAbstractSocket::ConnectedState; ++i) {
        if (flood.bytesToWrite() < 4 * block.size()) flood.write(block);
        flood.waitForBytesWritten(20);
        flood.waitForReadyRead(5);
    }
    EXPECT_TRUE(LanClient::Until(
        [&] {
            flood.waitForReadyRead(5);
            return flood.state() != QAbstractSocket::ConnectedState;
        },
        10000));
    other.Send(Command("CmdSetFreq", Frequency("14,074.000")) + Command("CmdGetFreq"));
    EXPECT_EQ(other.Next(10000), "<CmdFreq:10>14,074.000");
    EXPECT_TRUE(Running());
}

// Digital-mode programs move the transmit frequency in split before each transmission: it
// goes through hamlib's split calls, the receive VFO stays selected, and the same client's
// query right behind it answers from the finished command.
TEST_F(PeerClients, TheTransmitFrequencyInSplitLeavesTheReceiveVfoAlone) {
    Start();
    EXPECT_EQ(panel->Request(9), 0);  // VFO A
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    EXPECT_EQ(panel->Request(66, 5), 0);
    LanClient lan;
    ASSERT_TRUE(lan.Connect(lanPort));
    panel->Collect(300);
    panel->events.clear();
    const int vfoWrites = TraceCount("ScriviVfo");

    lan.Send(Command("CmdQSXSplit", Frequency("14,076.000")) + Command("CmdGetFreq") +
             Command("CmdGetTXFreq") + Command("CmdSendSplit"));
    EXPECT_EQ(lan.Next(10000), "<CmdFreq:10>14,074.000");
    EXPECT_EQ(lan.Next(), "<CmdTXFreq:10>14,076.000");
    EXPECT_EQ(lan.Next(), "<CmdSplit:2>ON");
    lan.Send(Command("CmdSetTXFreq", Frequency("14,078.000")) + Command("CmdGetFreq") +
             Command("CmdGetTXFreq"));
    EXPECT_EQ(lan.Next(10000), "<CmdFreq:10>14,074.000");
    EXPECT_EQ(lan.Next(), "<CmdTXFreq:10>14,078.000");

    panel->Collect(300);
    EXPECT_TRUE(panel->events.contains(QPair<int, int>{6, 1}));  // split announced
    for (const auto& event : panel->events) {
        EXPECT_NE(event.first, 10) << "VFO B was selected";
        EXPECT_NE(event.first, 75) << "a VFO was selected";
    }
    EXPECT_EQ(panel->Request(75), 1);
    EXPECT_EQ(panel->Request(6), 1);
    EXPECT_EQ(panel->Request(0), 14074000);
    EXPECT_EQ(TraceCount("ScriviVfo"), vfoWrites);

    // The same through hamlib's rigctld protocol: "I" and "X" on the transmit VFO.
    test::RigctlClient rigctl(rigctldPort);
    EXPECT_EQ(rigctl.Ask("I 14080000"), QStringList{"RPRT 0"});
    EXPECT_EQ(rigctl.Ask("X CW 500"), QStringList{"RPRT 0"});
    EXPECT_EQ(rigctl.Ask("i"), QStringList{"14080000"});
    EXPECT_EQ(rigctl.Ask("x"), (QStringList{"CW", "500"}));
    EXPECT_EQ(rigctl.Ask("f"), QStringList{"14074000"});
    EXPECT_EQ(TraceCount("ScriviVfo"), vfoWrites);
}

// One client queues many commands: the others' writes go between them. Another queues many
// and leaves: none of its commands runs after it has gone.
// Sixty transmit frequencies from 14,first.000 kHz up, one kHz apart.
QByteArray Backlog(int first) {
    QByteArray backlog;
    for (int i = 0; i < 60; ++i)
        backlog +=
            Command("CmdQSXSplit", Frequency("14," + QByteArray::number(first + i) + ".000"));
    return backlog;
}

TEST_F(PeerClients, OneClientsBacklogNeitherStarvesOthersNorOutlivesIt) {
    Start();
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    LanClient busy;
    ASSERT_TRUE(busy.Connect(lanPort));
    busy.Send(Backlog(100) + Command("CmdGetTXFreq"));
    LanClient::Until([] { return false; }, 50);
    EXPECT_EQ(panel->Request(1, 7074000), 0);
    // The write ran while the backlog still had most of its commands to go.
    EXPECT_FALSE(busy.Next(0).has_value());
    EXPECT_EQ(busy.Next(30000), "<CmdTXFreq:10>14,159.000");

    // A long command of one client (the Split button visits both VFOs); meanwhile another
    // queues 60 transmit frequencies and leaves.
    LanClient slow;
    ASSERT_TRUE(slow.Connect(lanPort));
    slow.Send(Command("CmdSplit", "<1:3>OFF") + Command("CmdSplit", "<1:2>ON"));
    {
        LanClient leaving;
        ASSERT_TRUE(leaving.Connect(lanPort));
        leaving.Send(Backlog(200));
        LanClient::Until([] { return false; }, 100);
    }
    const int before = TraceCount("ScriviSplitFreq");
    // A plug-in's write is answered after the long command, not after the backlog.
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    LanClient::Until([] { return false; }, 1000);
    EXPECT_LE(TraceCount("ScriviSplitFreq") - before, 2);
    slow.Send(Command("CmdGetTXFreq"));
    const auto answer = slow.Next(10000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_NE(*answer, "<CmdTXFreq:10>14,259.000");
}

// A question on the panel (request 102's "turn power off?") that nobody answers: the other
// programs' requests that would wait behind it are answered at once with a failure, queries of
// the panel's state as always.
TEST_F(PeerClients, AQuestionNobodyAnswersHoldsNoOtherRequest) {
    Start(true);
    EXPECT_EQ(panel->Request(1, 14074000), 0);
    test::PanelClient asker(bus.Address(), "asker");
    QDBusPendingCall powerOff = asker.RequestLater(102, 0);
    // The question is open once a write no longer runs.
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return panel->Request(1, 14074000) == -1; }));
    EXPECT_EQ(panel->Request(1, 7074000), -1);
    EXPECT_FALSE(powerOff.isFinished());
    EXPECT_EQ(panel->Request(0), 14074000);  // a read answers from the panel

    test::RigctlClient rigctl(rigctldPort);
    EXPECT_EQ(rigctl.Ask("F 7074000"), QStringList{"RPRT -14"});
    EXPECT_EQ(rigctl.Ask("f"), QStringList{"14074000"});

    LanClient lan;
    ASSERT_TRUE(lan.Connect(lanPort));
    lan.Send(Command("CmdSetFreq", Frequency("7,074.000")) + Command("CmdGetFreq"));
    EXPECT_EQ(lan.Next(5000), "<CmdFreq:10>14,074.000");

    QDBusConnection dde = QDBusConnection::connectToBus(bus.Address(), "dde");
    QDBusMessage execute =
        QDBusMessage::createMethodCall("org.olvane.Olvane", "/DDE", "org.olvane.DDE", "Execute");
    execute.setArguments({"CI-V Commander", "DDEServer", "000xcvrfreqmode<f:8>7074,000<m:2>CW"});
    const QDBusMessage reply = dde.call(execute, QDBus::Block, 20000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toBool(), false);
    QDBusConnection::disconnectFromBus("dde");
    EXPECT_EQ(panel->Request(0), 14074000);
    EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace olvane
