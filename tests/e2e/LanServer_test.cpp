// The LAN protocol server of the real program on hamlib's Dummy rig (and on our IC-7300 emulator
// for PTT by CAT), driven as loggers and digital-mode programs drive it: where it listens, a
// port that is taken, requests in one write or byte by byte, notifications for one connection.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

#include "base/Ini.h"
#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/LanClient.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

using test::LanClient;

// Builds one LAN protocol frame in which each tag carries the byte length of what follows it, e.g.
// Command("CmdGetFreq") gives "<command:10>CmdGetFreq<parameters:0>"; the parameters may
// themselves be tagged fields such as "<xcvrfreq:10>14,074.055".
QByteArray Command(const QByteArray& name, const QByteArray& parameters = {}) {
    return "<command:" + QByteArray::number(name.size()) + ">" + name +
           "<parameters:" + QByteArray::number(parameters.size()) + ">" + parameters;
}

// The listening sockets of a port as ss shows them ("127.0.0.1:52002", "[::1]:52002" ...).
QStringList Listening(quint16 port) {
    QProcess ss;
    // -ltnH lists listening TCP sockets with numeric ports and no header line; if ss fails or
    // times out the output is empty and so is the list.
    ss.start("ss", {"-ltnH"});
    ss.waitForFinished(5000);
    QStringList found;
    const QString suffix = QStringLiteral(":%1").arg(port);
    for (const QString& line : QString::fromLatin1(ss.readAllStandardOutput()).split('\n')) {
        // simplified() collapses the column padding so a split on one space gives the fields; the
        // fourth is the local address, and matching on the ":port" suffix takes both IPv4 and
        // bracketed IPv6 forms.
        const QStringList fields = line.simplified().split(' ');
        if (fields.size() >= 4 && fields[3].endsWith(suffix)) found << fields[3];
    }
    return found;
}

// The same, once the server listens: it starts when the radio is open, which may be after the
// panel is on the bus.
QStringList ListeningOnceStarted(quint16 port) {
    // The wait's result is not checked: if the server never starts, the second reading comes back
    // empty and the caller's expectation reports it.
    test::RunningProgram::WaitFor([&] { return !Listening(port).isEmpty(); });
    return Listening(port);
}

// Each test writes an ini that enables the LAN server on a chosen port, runs the program on the
// test's own session bus and waits for its panel; the audio recorder is switched off so no
// question holds the start.
class LanProgram : public ::testing::Test {
protected:
    void Start(const QByteArray& setup, quint16 lanPort) {
        // Stored before anything else because Connect and ListeningOnceStarted read it.
        port = lanPort;
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nLanProtocolEnable=1\r\n"
                     "LanProtocolPort=" +
                         QByteArray::number(port) + "\r\n" + setup +
                         "[AudioRecorder]\r\nAbilitato=0\r\n");
        program = std::make_unique<test::RunningProgram>(
            folder, QStringList{}, QStringList{},
            QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
    }
    void StartOnDummy(const QByteArray& more = {}) {
        Start("RTX=1\r\nPorta=1\r\n" + more, test::FreePort());
    }
    // Waits for the port to listen first, since a connection made earlier would be refused;
    // failures are expectations only, so a client is returned either way.
    std::unique_ptr<LanClient> Connect() {
        EXPECT_FALSE(ListeningOnceStarted(port).isEmpty());
        auto lan = std::make_unique<LanClient>();
        EXPECT_TRUE(lan->Connect(port));
        return lan;
    }

    test::TestFolder folder;
    test::BusSession bus;
    quint16 port = 0;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(LanProgram, ListensOnLoopbackUnlessTheNetworkIsChosen) {
    StartOnDummy();
    const QStringList loopback = ListeningOnceStarted(port);
    EXPECT_TRUE(loopback.contains(QStringLiteral("127.0.0.1:%1").arg(port)))
        << loopback.join(" ").toStdString();
    EXPECT_FALSE(loopback.contains(QStringLiteral("0.0.0.0:%1").arg(port)));
    // Request 12 ends the program; it must exit with code 0 and leave nothing listening on the
    // port.
    client->Request(12);
    ASSERT_EQ(program->WaitForExit(), 0);
    EXPECT_TRUE(Listening(port).isEmpty());  // stopped with the program

    // LanProtocolPort stays in the ini, so the restarted program listens on the same port, now on
    // all IPv4 interfaces instead of loopback.
    CIni(folder.Path("Olvane.ini")).WriteString("Setup", "LanProtocolAddress", "0.0.0.0");
    program = std::make_unique<test::RunningProgram>(
        folder, QStringList{}, QStringList{},
        QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    ASSERT_TRUE(client->WaitForPanel());
    const QStringList network = ListeningOnceStarted(port);
    EXPECT_TRUE(network.contains(QStringLiteral("0.0.0.0:%1").arg(port)))
        << network.join(" ").toStdString();
    EXPECT_FALSE(network.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
}

TEST_F(LanProgram, APortThatIsTakenIsReportedAndTheProgramRunsOn) {
    QTcpServer taken;
    // Holds a free loopback port so the program's own listen on it fails.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    Start("RTX=1\r\nPorta=1\r\n", taken.serverPort());
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return program->ErrorOutput().contains("Error starting the server"); }, 5000))
        << program->ErrorOutput().toStdString();
    EXPECT_EQ(client->Request(1, 7074000), 0);
    EXPECT_EQ(client->Request(0), 7074000);
}

TEST_F(LanProgram, OneWriteOrByteByByteGetsTheSameExactAnswer) {
    StartOnDummy();
    // The 23 is "<xcvrfreq:10>" (13 bytes) plus "14,074.055" (10 bytes).
    const QByteArray request =
        "<command:10>CmdSetFreq<parameters:23><xcvrfreq:10>14,074.055"
        "<command:10>CmdGetFreq<parameters:0>";
    auto lan = Connect();
    lan->Send(request);
    // The length 23 covers the 22 visible bytes and the terminating zero byte, so the exact answer
    // ends in a NUL.
    EXPECT_EQ(lan->Collect(1000), QByteArray("<CmdFreq:10>14,074.055", 23));
    EXPECT_EQ(client->Request(0), 14074055);

    // Moves the frequency away first, so the second check proves the byte-by-byte request took
    // effect.
    EXPECT_EQ(client->Request(1, 7000000), 0);
    for (char byte : request) {
        lan->Send(QByteArray(1, byte));
        // A predicate that never holds makes Until a plain 20 ms pause between bytes.
        LanClient::Until([] { return false; }, 20);
    }
    EXPECT_EQ(lan->Collect(1000), QByteArray("<CmdFreq:10>14,074.055", 23));
    EXPECT_EQ(client->Request(0), 14074055);

    // A leading space in the frequency is still taken; the malformed "abc" that follows is ignored
    // and the frequency stays at 7,074.000.
    lan->Send(Command("CmdSetFreq", "<xcvrfreq:10> 7,074.000") + Command("CmdGetFreq"));
    EXPECT_EQ(lan->Next(), "<CmdFreq:9>7,074.000");
    lan->Send(Command("CmdSetFreq", "<xcvrfreq:3>abc") + Command("CmdGetFreq"));
    EXPECT_EQ(lan->Next(), "<CmdFreq:9>7,074.000");
    EXPECT_EQ(client->Request(0), 7074000);
}

TEST_F(LanProgram, NotificationsReachOnlyTheClientThatAskedForThem) {
    StartOnDummy();
    auto a = Connect();
    auto b = Connect();
    // Only connection a asks for notifications; the 300 ms pause lets the server take that before
    // the frequency changes.
    a->Send(Command("CmdEnableCmd", "<1:2>ON"));
    LanClient::Until([] { return false; }, 300);
    EXPECT_EQ(client->Request(1, 10136000), 0);
    EXPECT_EQ(a->Next(), "<CmdFreq:10>10,136.000");
    EXPECT_TRUE(b->Collect(3000).isEmpty());
}

TEST_F(LanProgram, TransmitStateWithPttByCat) {
    test::EmulatorProcess radio;
    ASSERT_TRUE(radio.Path().startsWith("/dev/"));
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
              "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\nPTTViaCAT=1\r\n",
          test::FreePort());
    auto lan = Connect();
    EXPECT_EQ(client->Request(1, 7074000), 0);
    lan->Send(Command("CmdGetTXFreq"));
    EXPECT_EQ(lan->Next(), "<CmdTXFreq:9>7,074.000");
    lan->Send(Command("CmdSendTX"));
    EXPECT_EQ(lan->Next(), "<CmdTX:3>OFF");

    lan->Send(Command("CmdTX"));
    QElapsedTimer keyed;
    keyed.start();
    QByteArray answer;
    // Polls until the answer says ON; value_or("") keeps looping on a timed-out read, and the
    // whole keying must take under one second.
    while (keyed.elapsed() < 1000 && answer != "<CmdTX:2>ON") {
        lan->Send(Command("CmdSendTX"));
        answer = lan->Next(1000).value_or("");
    }
    EXPECT_EQ(answer, "<CmdTX:2>ON");
    EXPECT_LT(keyed.elapsed(), 1000);
    EXPECT_TRUE(radio.Command("state").contains("ptt=1"));
    // Unkeying is checked on the emulator's own state within three seconds.
    lan->Send(Command("CmdRX"));
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return radio.Command("state").contains("ptt=0"); }, 3000));
}

}  // namespace
}  // namespace olvane
