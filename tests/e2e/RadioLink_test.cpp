// The link to a real radio as shacks have it, through the running program and our IC-7300
// emulator on a pseudo-terminal reached by a link of the test's own (as udev's
// /dev/serial/by-id/... links are): reads the radio never answers, a collision on the bus, a
// radio that goes silent or whose cable is pulled and plugged back (still transmitting), a radio
// switched off, changes made at the radio or refused by it, a second program on the same port,
// and an Exit while the radio does not take the unkeying.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <csignal>
#include <cstdio>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/FlrigClient.h"
#include "support/RigctldProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

// Requests 2 and 3 number the modes from 1, in the program's order.
constexpr int kLsb = 1;
constexpr int kAm = 3;
constexpr int kCw = 4;
constexpr int kSam = 17;

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// hamlib's rigctl as a network client of our rigctld port (model 2): whether every command
// went through (rigctl reports a failed command as "error =" and still exits with 0).
struct RigctlRun {
    bool ok = false;
    QString output;
};
RigctlRun Rigctl(int model, quint16 port, const QStringList& commands) {
    QProcess rigctl;
    rigctl.setProcessChannelMode(QProcess::MergedChannels);
    rigctl.start(
        QStandardPaths::findExecutable(QStringLiteral("rigctl")),
        QStringList{"-m", QString::number(model), "-r", QStringLiteral("127.0.0.1:%1").arg(port)} +
            commands);
    const bool ended = rigctl.waitForFinished(30000);
    RigctlRun run;
    run.output = QString::fromLatin1(rigctl.readAll());
    run.ok = ended && rigctl.exitCode() == 0 && !run.output.contains("error =");
    return run;
}

class RadioLink : public ::testing::Test {
protected:
    RadioLink() : radio({"--link", folder.Path("ttyUSB0")}) {}

    // The program on the emulator's link with short time-outs; more adds [Setup] lines.
    void Start(const QByteArray& more = {}, const QMap<QString, QString>& environment = {},
               test::TestFolder* in = nullptr) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        test::TestFolder& f = in ? *in : folder;
        f.Write("Olvane.ini", "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" +
                                  folder.Path("ttyUSB0").toLocal8Bit() +
                                  "\r\nBaud=19200\r\nRetryInt=300\r\nRetries=0\r\nLog=trace.txt\r\n"
                                  "Language=English.lng\r\n" +
                                  more + "[AudioRecorder]\r\nAbilitato=0\r\n");
        QMap<QString, QString> env = environment;
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        program = std::make_unique<test::RunningProgram>(f, QStringList{}, QStringList{}, env);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
    }
    QStringList Trace() const {
        return QString::fromLatin1(folder.Read("trace.txt")).split("\r\n", Qt::SkipEmptyParts);
    }
    QString Dump() const { return Trace().join('\n'); }
    int Count(const QString& prefix) const {
        int n = 0;
        for (const QString& line : Trace()) n += line.startsWith(prefix);
        return n;
    }
    // Waits until the trace holds count lines that begin with prefix.
    bool WaitForTrace(const QString& prefix, int count = 1, int ms = 20000) const {
        return test::RunningProgram::WaitFor([&] { return Count(prefix) >= count; }, ms);
    }
    QString RadioState() { return radio.Command("state"); }
    bool RadioSays(const QString& field) { return RadioState().split(' ').contains(field); }
    // The slowest answer to request 0 while polling it for ms (the window thread's stalls).
    double SlowestRequestMs(int ms) {
        double slowest = 0;
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < ms) {
            QElapsedTimer one;
            one.start();
            client->Request(0);
            slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
            QThread::msleep(20);
        }
        return slowest;
    }

    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

const QString kOnLine = QStringLiteral("RTX on line");
const QString kSilent = QStringLiteral("RTX off line: the RTX does not answer");
const QString kPortGone = QStringLiteral("RTX off line: the port has gone");

TEST_F(RadioLink, AReadTheRadioNeverAnswersOrOneCollisionLeavesThePanelOnLine) {
    radio.Command("ignore 11");  // the attenuator read, as some radios leave it
    Start();
    ASSERT_TRUE(WaitForTrace("LeggiAtt: no answer, control disabled for this connection"))
        << Dump().toStdString();
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice")) << "the refresh went on";
    EXPECT_EQ(Count("RTX off line"), 0) << Dump().toStdString();
    EXPECT_EQ(client->Request(1, 7074000), 0);
    EXPECT_TRUE(RadioSays("freqa=7074000"));

    // One exchange lost on the bus: that command fails, the next one goes through.
    radio.Command("silent 1");
    EXPECT_EQ(client->Request(1, 7000000), -1);
    radio.Command("silent 0");
    EXPECT_TRUE(RadioSays("freqa=7074000"));
    EXPECT_TRUE(
        test::RunningProgram::WaitFor([&] { return client->Request(1, 7010000) == 0; }, 5000))
        << Dump().toStdString();
    EXPECT_TRUE(RadioSays("freqa=7010000"));
}

TEST_F(RadioLink, ARadioThatWentSilentOrWhosePortVanishedComesBackByItself) {
    Start();
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));

    radio.Command("silent 1");
    ASSERT_TRUE(WaitForTrace(kSilent)) << Dump().toStdString();
    std::printf("slowest request 0 while the radio is silent: %.1f ms\n", SlowestRequestMs(3000));
    radio.Command("freq 10136000");
    radio.Command("silent 0");
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(WaitForTrace(kOnLine, 1, 10000)) << Dump().toStdString();
    std::printf("on line %lld ms after the radio answered again\n",
                static_cast<long long>(back.elapsed()));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) == 10136000; }));

    // The cable pulled, the radio tuned meanwhile, the cable plugged back.
    radio.Command("unplug");
    ASSERT_TRUE(WaitForTrace(kPortGone)) << Dump().toStdString();
    std::printf("slowest request 0 while the port is missing: %.1f ms\n", SlowestRequestMs(3000));
    radio.Command("freq 18100000");
    ASSERT_TRUE(radio.Command("plug").startsWith("/dev/"));
    back.restart();
    ASSERT_TRUE(WaitForTrace(kOnLine, 2, 10000)) << Dump().toStdString();
    std::printf("on line %lld ms after the port came back\n",
                static_cast<long long>(back.elapsed()));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) == 18100000; }));
    EXPECT_EQ(client->Request(1, 18104000), 0);
    EXPECT_TRUE(RadioSays("freqa=18104000"));
}

// "Work off line" means for now: the program still comes back when the radio answers.
TEST_F(RadioLink, AfterWorkOffLineThePanelStillComesBackByItself) {
    Start({}, {{"OLVANE_WINDOW_SCRIPT",
                "file:" + folder.Path("go") + "|click:1111|window:Olvane - Warning|click:1298"}});
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    radio.Command("silent 1");
    ASSERT_TRUE(WaitForTrace(kSilent)) << Dump().toStdString();
    folder.Write("go", "");  // Synchronize: the warning, answered "Work off line"
    ASSERT_TRUE(WaitForTrace("RTX off line: working without the RTX")) << Dump().toStdString();
    radio.Command("silent 0");
    EXPECT_TRUE(WaitForTrace(kOnLine, 1, 10000)) << Dump().toStdString();
}

TEST_F(RadioLink, AnUnkeyingReachesARadioPluggedBackStillTransmitting) {
    Start("PTTViaCAT=1\r\n");
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    ASSERT_EQ(client->Request(15, 1), 0);
    ASSERT_TRUE(RadioSays("ptt=1"));
    radio.Command("unplug");
    EXPECT_EQ(client->Request(15, 0), -1) << "the port is gone: still keyed";
    QThread::msleep(1500);
    ASSERT_TRUE(radio.Command("plug").startsWith("/dev/"));
    QElapsedTimer unkeyed;
    unkeyed.start();
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return RadioSays("ptt=0"); }, 5000))
        << Dump().toStdString();
    std::printf("unkeyed %lld ms after the port came back\n",
                static_cast<long long>(unkeyed.elapsed()));
    EXPECT_EQ(client->Request(15, 0), 0);
}

TEST_F(RadioLink, PowerOnSwitchesOnARadioFoundOffAndComesBackOnLine) {
    radio.Command("power 0");
    Start();
    EXPECT_EQ(client->Request(1, 7074000), -1);
    EXPECT_TRUE(WaitForTrace(kSilent)) << Dump().toStdString();

    QDBusPendingCall on = client->RequestLater(102, 1);
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return RadioSays("power=1"); }, 30000))
        << Dump().toStdString();
    ASSERT_TRUE(WaitForTrace(kOnLine, 1, 30000)) << Dump().toStdString();
    on.waitForFinished();
    EXPECT_EQ(client->Request(1, 7074000), 0);
    EXPECT_TRUE(RadioSays("freqa=7074000"));

    // Off from the panel ("Are sure ...?" answered Yes), then on again.
    EXPECT_EQ(client->Request(102, 0), 0);
    EXPECT_TRUE(RadioSays("power=0"));
    ASSERT_TRUE(WaitForTrace("RTX off line: the RTX is switched off")) << Dump().toStdString();
    QDBusPendingCall again = client->RequestLater(102, 1);
    EXPECT_TRUE(WaitForTrace(kOnLine, 2, 30000)) << Dump().toStdString();
    again.waitForFinished();
    EXPECT_TRUE(RadioSays("power=1"));
}

TEST_F(RadioLink, AChangeTheRadioRefusesOrThatIsNotSentFailsForEveryCaller) {
    const quint16 rigctld = FreePort();
    const quint16 flrig = FreePort();
    ASSERT_FALSE(QStandardPaths::findExecutable("rigctl").isEmpty());
    Start("RigctldEnable=1\r\nRigctldPort=" + QByteArray::number(rigctld) +
          "\r\nFlrigEnable=1\r\nFlrigPort=" + QByteArray::number(flrig) + "\r\n");
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return Rigctl(2, rigctld, {"f"}).ok; }));

    // SAM, which hamlib takes for the IC-7300 and sends as LSB: not what was asked.
    EXPECT_EQ(client->Request(3, kSam), -1);
    EXPECT_EQ(client->Request(2), kLsb) << "the panel shows what the radio holds";
    EXPECT_TRUE(RadioSays("mode=LSB"));
    EXPECT_EQ(client->Request(3, kCw), 0) << "a mode it has";
    EXPECT_TRUE(RadioSays("mode=CW"));

    // A mode the radio refuses (it answers NG, which hamlib passes over).
    radio.Command("lack AM");
    EXPECT_EQ(client->Request(3, kAm), -1);
    EXPECT_EQ(client->Request(2), kCw);
    EXPECT_FALSE(Rigctl(2, rigctld, {"M", "AM", "0"}).ok);
    test::FlrigClient fldigi(flrig);  // what fldigi sends; hamlib's flrig backend hides faults
    EXPECT_TRUE(fldigi.Call("rig.set_mode", {"AM"}).startsWith("fault"));
    EXPECT_EQ(client->Request(2), kCw);
    EXPECT_TRUE(RadioSays("mode=CW"));

    // Off line nothing is sent, and nothing is shown as done.
    radio.Command("silent 1");
    ASSERT_TRUE(WaitForTrace(kSilent)) << Dump().toStdString();
    const int shown = client->Request(0);
    EXPECT_EQ(client->Request(1, 7074000), -1);
    EXPECT_EQ(client->Request(0), shown);
    EXPECT_FALSE(Rigctl(2, rigctld, {"F", "7074000"}).ok);
    EXPECT_TRUE(
        fldigi.Call("main.set_frequency", {"<double>7074000</double>"}).startsWith("fault"));
    EXPECT_EQ(client->Request(0), shown);
}

// A second program on the same port is refused by name, and never talks to the radio.
TEST_F(RadioLink, APortHeldByAnotherProgramIsRefusedByName) {
    Start();
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    test::TestFolder second;
    second.Write("Olvane.ini", "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" +
                                   folder.Path("ttyUSB0").toLocal8Bit() +
                                   "\r\nBaud=19200\r\nLog=trace.txt\r\nLanguage=English.lng\r\n"
                                   "[AudioRecorder]\r\nAbilitato=0\r\n");
    test::RunningProgram other(second, {"7"});  // "Change setup ?" No: the program ends
    EXPECT_NE(other.WaitForExit(20000), -1);
    const QString said = other.ErrorOutput();
    EXPECT_TRUE(said.contains(QStringLiteral("is in use by another program: olvane (%1)")
                                  .arg(program->Process().processId())))
        << said.toStdString();
    const QString trace = QString::fromLatin1(second.Read("trace.txt"));
    EXPECT_TRUE(trace.contains("rig_open - Codice -1003")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("LeggiFrequenza")) << trace.toStdString();
    EXPECT_EQ(client->Request(1, 7074000), 0) << "the first program keeps its radio";
}

// The guard of a killed run is still unkeying a silent radio when the next run starts: the next
// run waits for it, so that the two never talk on the port at once, and then keys as usual.
TEST_F(RadioLink, TheNextRunLetsTheGuardOfAKilledRunFinishFirst) {
    Start("PTTViaCAT=1\r\n");
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    ASSERT_EQ(client->Request(15, 1), 0);
    radio.Command("silent 1");
    program->Signal(SIGKILL);
    program->WaitForExit();
    client.reset();
    QFile::remove(folder.Path("trace.txt"));
    // The next run answers on the bus only once it has its radio: it is started by hand.
    program = std::make_unique<test::RunningProgram>(
        folder, QStringList{}, QStringList{},
        QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    ASSERT_TRUE(WaitForTrace("waiting for the PTT guard of an earlier run"))
        << Dump().toStdString();
    QThread::msleep(1000);
    EXPECT_FALSE(Dump().contains("rig_open - Codice")) << "the guard still has the port";
    radio.Command("silent 0");
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return RadioSays("ptt=0"); }, 10000));
    ASSERT_TRUE(WaitForTrace("PTT guard of an earlier run - Codice 0", 1, 30000))
        << Dump().toStdString();
    client = std::make_unique<test::PanelClient>(bus.Address(), "test");
    ASSERT_TRUE(client->WaitForPanel());
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice")) << Dump().toStdString();
    EXPECT_EQ(client->Request(15, 1), 0);
    EXPECT_TRUE(RadioSays("ptt=1"));
    EXPECT_EQ(client->Request(15, 0), 0);
}

// Exit while keyed and the radio silent, with real message boxes that nobody answers: the
// program ends within seconds, and its guard unkeys the radio once it answers.
TEST_F(RadioLink, ExitEndsWithoutWaitingForAPersonWhenTheRadioDoesNotTakeTheUnkeying) {
    Start("PTTViaCAT=1\r\n", {{"OLVANE_PROMPT_ANSWERS", QString()}});
    ASSERT_TRUE(WaitForTrace("LeggiDupVal - Codice"));
    ASSERT_EQ(client->Request(15, 1), 0);
    radio.Command("silent 1");
    QElapsedTimer ending;
    ending.start();
    client->RequestLater(12);
    EXPECT_EQ(program->WaitForExit(15000), 0) << "still running";
    std::printf("ended %lld ms after Exit\n", static_cast<long long>(ending.elapsed()));
    EXPECT_TRUE(program->ErrorOutput().contains("did not switch back to receive"));
    EXPECT_TRUE(RadioSays("ptt=1"));
    radio.Command("silent 0");
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return RadioSays("ptt=0"); }, 10000));
}

// A radio reached through hamlib's rigctld on its Dummy rig (the program as rigctld's network
// client), changed at the radio: Synchronize shows VFO, frequency, mode and split as they are.
TEST(RadioLinkSynchronize, ReadsVfoFrequencyModeAndSplitChangedAtTheRadio) {
    test::RigctldProcess radio({"-m", "1"});
    ASSERT_TRUE(radio.Available()) << "hamlib's rigctld is not installed";
    test::TestFolder folder;
    test::BusSession bus;
    folder.Write("Olvane.ini", "[Setup]\r\nRTX=2\r\nPorta=1\r\nPortaNome=127.0.0.1:" +
                                   QByteArray::number(radio.Port()) +
                                   "\r\nLog=trace.txt\r\nLanguage=English.lng\r\n"
                                   "[AudioRecorder]\r\nAbilitato=0\r\n");
    test::RunningProgram program(
        folder, {}, {},
        {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()},
         {"OLVANE_WINDOW_SCRIPT", "file:" + folder.Path("go") + "|click:1111"}});
    test::PanelClient client(bus.Address(), "test");
    ASSERT_TRUE(client.WaitForPanel());
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return folder.Read("trace.txt").contains("LeggiDupVal - Codice"); }));
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client.Request(75) == 1; }));
    ASSERT_EQ(client.Request(6), 0);

    // At the radio: VFO B on 40 m in CW, split on.
    radio.Ask("V VFOB");
    radio.Ask("F 7030000");
    radio.Ask("M CW 0");
    radio.Ask("S 1 VFOA");
    folder.Write("go", "");
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client.Request(75) == 2; }))
        << folder.Read("trace.txt").toStdString();
    EXPECT_EQ(client.Request(0), 7030000);
    EXPECT_EQ(client.Request(2), kCw);
    EXPECT_EQ(client.Request(6), 1);
}

}  // namespace
}  // namespace olvane
