// hamlib programs share the radio through the panel's rigctld-compatible port: the same
// answers as hamlib's own rigctld on the Dummy rig, hamlib's rigctl (model 2) on our IC-7300
// emulator, two pollers at once, and the connection limits.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RigctlClient.h"
#include "support/RigctldProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

QString Rigctl() {
    return QStandardPaths::findExecutable(QStringLiteral("rigctl"));
}

// The panel with its rigctld port enabled on a free port; rig is the [Setup] part naming it.
class RigctldPort : public ::testing::Test {
protected:
    void Start(const QByteArray& rig) {
        port = FreePort();
        ASSERT_NE(port, 0);
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nPTTViaCAT=1\r\n" + rig +
                         "RigctldEnable=1\r\nRigctldPort=" + QByteArray::number(port) +
                         "\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
        program = std::make_unique<test::RunningProgram>(
            folder, QStringList{}, QStringList{},
            QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        client = std::make_unique<test::PanelClient>(bus.Address(), "plugin");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
        // The port opens with the radio, which may be after the panel is on the bus.
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        }));
    }
    // rigctl -m 2 against the port with the given commands; its standard output.
    QString RunRigctl(const QStringList& commands) {
        QProcess rigctl;
        rigctl.start(Rigctl(),
                     QStringList{"-m", "2", "-r", QString("127.0.0.1:%1").arg(port)} + commands);
        rigctl.waitForFinished(30000);
        EXPECT_EQ(rigctl.exitCode(), 0) << rigctl.readAllStandardError().toStdString();
        return QString::fromLatin1(rigctl.readAllStandardOutput());
    }

    test::TestFolder folder;
    test::BusSession bus;
    quint16 port = 0;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

// Scripts sent to hamlib's rigctld on the Dummy rig and to the panel on the Dummy rig, in this
// order on one connection each: every line's answer must be the same.
const QList<QByteArrayList> kScripts = {
    {"\\chk_vfo", "f", "m", "v", "s", "t", "\\get_powerstat", "+\\chk_vfo"},
    {"F 7074000", "f", "+F 14074000", "+f", ";f", "|f", ",f", "\\set_freq 3573000", "\\get_freq",
     "F 1e6", "f"},
    {"M USB 2400", "m", "M CW 500", ";m", "M LSB 2400", "m", "+M USB 1800", "+m", "M USB -1", "m"},
    // Without split the transmit frequency follows the receive one until "I" sets it.
    {"F 14074000", "i", "I 14080000", "i", "f", "F 14090000", "i"},
    {"S 1 VFOB", "s", "I 7000000", "i", ";s", "+i", "S 0 VFOA", "s", "+\\get_split_vfo", "i"},
    {"\\set_lock_mode 1", "\\get_lock_mode", "\\set_lock_mode 0", "+\\get_lock_mode"},
    {"T 1", "t", ";t", "+T 0", "t"},
    {"L AF 0.5", "l AF", "L RFPOWER 0.25", "+l RFPOWER", ";l AF", "l FOO", "L STRENGTH 1",
     "L FOO 1"},
    {"U NB 1", "u NB", ";u NB", "U NB 0", "+u NB", "u FOO", "U FOO 1", "U COMP 1", "u COMP"},
    {"V VFOB", "f", "m", "V VFOA", "f"},
    {"\\dump_state", "+\\dump_state", ";\\dump_state"},
    {"F abc", "+F abc", "V FOO", ";l FOO", "S x VFOB", "F 7074000 f m", "f m", "#", ""},
    {"\\set_freq 14074000", "\\get_mode", "\\get_ptt", "\\get_split_freq"},
};

TEST_F(RigctldPort, AnswersAsHamlibsRigctldDoesLineForLine) {
    test::RigctldProcess reference({"-m", "1", "-P", "RIG"});
    ASSERT_TRUE(reference.Available()) << "hamlib's rigctld is not installed";
    Start("RTX=1\r\nPorta=1\r\n");
    test::RigctlClient theirs(reference.Port());
    test::RigctlClient ours(port);
    ASSERT_TRUE(theirs.Connected());
    ASSERT_TRUE(ours.Connected());
    // A fresh connection's first words, before and after another one sent "\\chk_vfo".
    for (const QByteArray line : {"\\dump_state", "\\get_lock_mode", "+\\get_lock_mode"})
        EXPECT_EQ(ours.Ask(line), theirs.Ask(line)) << line.toStdString();
    {
        test::RigctlClient otherTheirs(reference.Port());
        test::RigctlClient otherOurs(port);
        EXPECT_EQ(otherOurs.Ask("\\chk_vfo"), otherTheirs.Ask("\\chk_vfo"));
    }
    EXPECT_EQ(ours.Ask("\\dump_state"), theirs.Ask("\\dump_state"));
    for (const QByteArrayList& script : kScripts)
        for (const QByteArray& line : script)
            EXPECT_EQ(ours.Ask(line), theirs.Ask(line)) << line.toStdString();
}

// hamlib's own network client (what every hamlib program uses) runs one script against
// hamlib's rigctld and against the panel, both on the Dummy rig: it prints the same lines. The
// client asks for more than the script says (its opening, "\\get_lock_mode" before each mode,
// reads behind its cache), so this covers what it sends as well as what the script asks.
TEST_F(RigctldPort, HamlibsNetworkClientPrintsTheSameAsWithRigctld) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    test::RigctldProcess reference({"-m", "1", "-P", "RIG"});
    ASSERT_TRUE(reference.Available()) << "hamlib's rigctld is not installed";
    Start("RTX=1\r\nPorta=1\r\n");
    const QByteArray script =
        // The transmit frequency read back with split off, on a fresh connection.
        "F 14074000\nI 14080000\ni\nf\n"
        "M USB 2400\nm\nM CW 500\nm\nM USB 1800\nm\n"
        "V VFOB\nv\nV VFOA\nv\nf\n"
        "S 1 VFOB\ns\nI 14076000\ni\nX USB 2400\nx\nf\nS 0 VFOA\ns\n"
        "T 1\nt\nT 0\nt\n"
        "L AF 0.5\nl AF\nL RFPOWER 0.25\nl RFPOWER\nU NB 1\nu NB\nU NB 0\nu NB\n";
    const auto run = [&](quint16 server) {
        QProcess rigctl;
        rigctl.start(Rigctl(), {"-m", "2", "-r", QString("127.0.0.1:%1").arg(server), "-"});
        rigctl.write(script);
        rigctl.closeWriteChannel();
        EXPECT_TRUE(rigctl.waitForFinished(60000));
        return QString::fromLatin1(rigctl.readAllStandardOutput()).split('\n');
    };
    const QStringList theirs = run(reference.Port());
    const QStringList ours = run(port);
    ASSERT_GT(theirs.size(), 40) << theirs.join('\n').toStdString();
    for (qsizetype i = 0; i < std::max(theirs.size(), ours.size()); ++i)
        EXPECT_EQ(ours.value(i), theirs.value(i)) << "line " << i + 1;
}

TEST_F(RigctldPort, AnswersWhereRigctldDiffersOnPurpose) {
    Start("RTX=1\r\nPorta=1\r\n");
    test::RigctlClient ours(port);
    const struct {
        const char* line;
        QStringList answer;
    } cases[] = {
        // rigctld stays silent and leaves the client waiting.
        {"\\no_such_command", {"RPRT -11"}},
        {"fm", {"RPRT -11"}},
        {"W FE 1", {"RPRT -11"}},
        // rigctld answers RPRT 0 and changes nothing.
        {"M NOSUCHMODE 2400", {"RPRT -1"}},
        // The panel holds whole hertz up to 2147483647: no silent clamping.
        {"F 3000000000", {"RPRT -1"}},
        {"F -5", {"RPRT -1"}},
        // Functions the panel has no button for.
        {"u LOCK", {"RPRT -11"}},
        // A line cut short answers at once instead of waiting for more.
        {"M USB", {"RPRT -1"}},
        {"l", {"RPRT -1"}},
        // The Dummy keeps the old width for passband 0; hamlib defines it as the normal one.
        {"M LSB 0", {"RPRT 0"}},
        {"m", {"LSB", "2400"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ours.Ask(c.line), c.answer) << c.line;
    EXPECT_EQ(ours.Ask("V VFOB"), QStringList{"RPRT 0"});
    EXPECT_EQ(ours.Ask("v"), QStringList{"VFOB"});           // the Dummy itself would call it "Sub"
    EXPECT_EQ(ours.Ask("m"), (QStringList{"FM", "15000"}));  // VFO B's own mode
}

TEST_F(RigctldPort, HamlibsNetworkClientDrivesThePanelOnTheEmulator) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    test::EmulatorProcess radio;
    ASSERT_TRUE(radio.Path().startsWith("/dev/"));
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
          "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\n");
    EXPECT_EQ(client->Request(66, 77), 0);  // a plug-in hears the changes

    EXPECT_EQ(RunRigctl({"f"}).trimmed(), QString::number(client->Request(0)));
    client->Collect(300);
    client->events.clear();
    EXPECT_EQ(RunRigctl({"F", "7074000"}), "");
    EXPECT_EQ(client->Request(0), 7074000);
    client->Collect(3000, 1);
    EXPECT_TRUE(client->events.contains(QPair<int, int>{0, 7074000}));
    EXPECT_TRUE(radio.Command("state").contains("freqa=7074000"));

    EXPECT_EQ(RunRigctl({"M", "USB", "2400", "m"}), "USB\n2400\n");
    EXPECT_EQ(client->Request(2), 2);  // USB on the panel
    EXPECT_TRUE(radio.Command("state").contains("mode=USB"));

    // The IC-7300 does not say which VFO is in use: the client names it first, as programs do.
    EXPECT_EQ(RunRigctl({"V", "VFOA", "S", "1", "VFOB", "s"}), "1\nVFOB\n");
    EXPECT_EQ(client->Request(6), 1);
    EXPECT_TRUE(radio.Command("state").contains("split=1"));

    EXPECT_EQ(RunRigctl({"T", "1", "t"}), "1\n");
    EXPECT_TRUE(radio.Command("state").contains("ptt=1"));
    EXPECT_EQ(RunRigctl({"T", "0", "t"}), "0\n");
    EXPECT_TRUE(radio.Command("state").contains("ptt=0"));
}

// Two hamlib clients poll f and m ten times a second while the panel polls the emulator: every
// answer is right and the panel never stops answering for more than 150 ms.
TEST_F(RigctldPort, TwoPollersGetRightAnswersWithoutStallingThePanel) {
    ASSERT_FALSE(Rigctl().isEmpty()) << "hamlib's rigctl is not installed";
    test::EmulatorProcess radio;
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
          "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\n");
    const int seconds = qEnvironmentVariableIsSet("RIGCTLD_LOAD_SECONDS")
                            ? qEnvironmentVariableIntValue("RIGCTLD_LOAD_SECONDS")
                            : 10;
    test::RigctlClient setter(port);
    ASSERT_EQ(setter.Ask("M USB 2400"), QStringList{"RPRT 0"});
    QProcess pollers[2];
    for (QProcess& p : pollers) {
        p.start(Rigctl(), {"-m", "2", "-r", QString("127.0.0.1:%1").arg(port), "-"});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 nextPoll = 0;
    int polls = 0;
    double slowestMs = 0;
    while (elapsed.elapsed() < seconds * 1000LL) {
        if (elapsed.elapsed() >= nextPoll) {
            for (QProcess& p : pollers) p.write("f\nm\n");
            ++polls;
            nextPoll += 100;
        }
        QElapsedTimer request;
        request.start();
        EXPECT_EQ(client->Request(0), 14074000);
        slowestMs = std::max(slowestMs, request.nsecsElapsed() / 1e6);
        QThread::msleep(10);
    }
    std::printf("%d polls of f and m by each client; slowest panel answer %.1f ms\n", polls,
                slowestMs);
    EXPECT_LT(slowestMs, 150.0);
    for (QProcess& p : pollers) {
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        // Each command is echoed after a newline, its answer lines follow.
        const QString out = QString::fromLatin1(p.readAllStandardOutput());
        EXPECT_EQ(out.count("\nf 14074000\n"), polls);
        EXPECT_EQ(out.count("\nm USB\n2400\n"), polls);
    }
}

TEST_F(RigctldPort, KeepsItsConnectionLimitsOneConnectionAtATime) {
    Start("RTX=1\r\nPorta=1\r\n");
    std::vector<std::unique_ptr<test::RigctlClient>> clients;
    for (int i = 0; i < 128; ++i) {
        clients.push_back(std::make_unique<test::RigctlClient>(port));
        ASSERT_TRUE(clients.back()->Connected()) << i;
    }
    EXPECT_EQ(clients.back()->Ask("f"), QStringList{"145000000"});
    test::RigctlClient extra(port);
    EXPECT_TRUE(extra.ClosedWithin(3000));  // the 129th
    EXPECT_EQ(clients.front()->Ask("f"), QStringList{"145000000"});
    clients.pop_back();

    // A line past 64 KiB closes its own connection only; one just under it is answered.
    EXPECT_EQ(clients.front()->Ask("f" + QByteArray(63 * 1024, ' ')), QStringList{"145000000"});
    test::RigctlClient longLine(port);
    longLine.Socket().write(QByteArray(70 * 1024, 'x'));
    EXPECT_TRUE(longLine.ClosedWithin(5000));
    // So do answers piling up unread past 1 MiB.
    test::RigctlClient reader(port);
    ASSERT_EQ(reader.Ask("\\chk_vfo"), QStringList{"0"});  // the long state answer from now on
    reader.Socket().setReadBufferSize(4096);               // and this client stops reading
    QByteArray many;
    for (int i = 0; i < 2000; ++i) many += "\\dump_state\n";
    for (int i = 0; i < 8 && reader.Socket().state() == QAbstractSocket::ConnectedState; ++i) {
        reader.Socket().write(many);
        reader.Socket().waitForBytesWritten(1000);
        QThread::msleep(200);
    }
    QElapsedTimer waited;
    waited.start();
    while (reader.Socket().state() == QAbstractSocket::ConnectedState && waited.elapsed() < 10000)
        reader.Socket().waitForDisconnected(100);  // nothing read meanwhile
    EXPECT_NE(reader.Socket().state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(clients.front()->Ask("f"), QStringList{"145000000"});
    EXPECT_EQ(clients[1]->Ask("F 7074000"), QStringList{"RPRT 0"});
}

}  // namespace
}  // namespace olvane
