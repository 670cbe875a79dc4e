// Keying our IC-7300 emulator by CAT through the running program: the transmit time it counts,
// and that no way of ending the program (Exit, a termination signal, a kill, a crash) leaves the
// transmitter keyed.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <cstdio>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

class PttRun : public ::testing::Test {
protected:
    void Start(const QByteArray& txRx = "TotalTimeO=1\r\nTotalTimeM=59\r\nTotalTimeS=58\r\n",
               const QMap<QString, QString>& environment = {}) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                         "\r\nBaud=19200\r\nPTTViaCAT=1\r\nLog=trace.txt\r\n"
                         "Language=English.lng\r\n[AudioRecorder]\r\nAbilitato=0\r\n"
                         "[TxRx]\r\n" +
                         txRx);
        // A trace left by the run before must not pass for this run's opening.
        QFile::remove(folder.Path("trace.txt"));
        QMap<QString, QString> env = environment;
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{}, env);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor(
            [&] { return folder.Read("trace.txt").contains("LeggiFrequenza - Codice 0"); }));
    }
    bool RadioKeyed() { return radio.Command("state").contains("ptt=1"); }
    QString Trace() const { return QString::fromLatin1(folder.Read("trace.txt")); }
    // Keyed, then the radio goes silent long enough for the panel to take it as lost.
    void KeyAndSilence(int ms) {
        Key();
        radio.Command("silent 1");
        QThread::msleep(ms);
    }
    // Milliseconds until the emulator is unkeyed, -1 when it stays keyed for ms.
    qint64 UnkeyedWithin(int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        if (!test::RunningProgram::WaitFor([&] { return !RadioKeyed(); }, ms)) return -1;
        return elapsed.elapsed();
    }
    void Key() {
        ASSERT_EQ(client->Request(15, 1), 0);
        ASSERT_TRUE(RadioKeyed());
    }
    int Total(const char* key) {
        const QString ini = QString::fromLatin1(folder.Read("Olvane.ini"));
        const qsizetype at = ini.indexOf(QLatin1String(key) + '=');
        return at < 0 ? -1
                      : ini.mid(at + qsizetype(qstrlen(key)) + 1).section("\r\n", 0, 0).toInt();
    }

    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(PttRun, KeyingByRequestCountsTheTimeAndCarriesIntoTheStoredTotals) {
    Start();
    EXPECT_EQ(client->Request(13), 1) << "a way to key is configured";
    Key();
    QThread::msleep(3500);
    ASSERT_EQ(client->Request(15, 0), 0);
    EXPECT_FALSE(RadioKeyed());

    // The radio's own PTT, held for 3 s, is counted too.
    radio.Command("ptt 1");
    QThread::msleep(3000);
    radio.Command("ptt 0");
    QThread::msleep(1500);

    ASSERT_EQ(client->Request(12), 0);
    ASSERT_EQ(program->WaitForExit(), 0);
    EXPECT_EQ(Total("TotalTimeO"), 2);
    EXPECT_EQ(Total("TotalTimeM"), 0);
    // 1:59:58 + 3.5 s + 2..4 s
    EXPECT_GE(Total("TotalTimeS"), 3);
    EXPECT_LE(Total("TotalTimeS"), 6);
}

TEST_F(PttRun, ExitAndTerminationSignalsUnkeyBeforeTheProgramEnds) {
    struct Ending {
        const char* name;
        int signal;  // 0: request 12
    };
    for (const Ending& e : {Ending{"request 12", 0}, Ending{"SIGTERM", SIGTERM},
                            Ending{"SIGHUP", SIGHUP}, Ending{"SIGINT", SIGINT}}) {
        SCOPED_TRACE(e.name);
        Start();
        Key();
        if (e.signal == 0)
            client->Request(12);
        else
            program->Signal(e.signal);
        const qint64 ms = UnkeyedWithin(3000);
        std::printf("%s: unkeyed after %lld ms\n", e.name, static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        EXPECT_EQ(program->WaitForExit(), 0);
        EXPECT_FALSE(RadioKeyed());
        EXPECT_GE(Total("TotalTimeO"), 1) << "the totals are written";
        client.reset();
        program.reset();
    }
}

TEST_F(PttRun, AKilledOrCrashedProgramIsUnkeyedByItsGuard) {
    for (int signal : {SIGKILL, SIGSEGV}) {
        SCOPED_TRACE(signal);
        Start();
        Key();
        program->Signal(signal);
        program->WaitForExit();
        const qint64 ms = UnkeyedWithin(3000);
        std::printf("signal %d: unkeyed after %lld ms\n", signal, static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        client.reset();
        program.reset();
    }
}

TEST_F(PttRun, TheTransmitTimeOutUnkeys) {
    Start("TxTimeout=3\r\n");
    Key();
    QThread::msleep(2000);
    EXPECT_TRUE(RadioKeyed()) << "not before its time";
    EXPECT_GE(UnkeyedWithin(3000), 0);
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
}

// The radio stops answering while keyed: the unkeying is a failure for its caller until the
// radio takes it, the window and the trace say "still keyed", the transmit time-out says once
// what is true, and the retry every second unkeys the radio as soon as it answers again.
TEST_F(PttRun, AnUnkeyingTheRadioDidNotTakeFailsAndIsRetriedUntilItDoes) {
    Start("TxTimeout=3\r\n");
    KeyAndSilence(8000);
    EXPECT_EQ(client->Request(15, 0), -1) << "request 15 (0) while the radio is silent";
    EXPECT_TRUE(RadioKeyed());
    EXPECT_TRUE(Trace().contains("still keyed"));
    EXPECT_EQ(client->Request(13), 1);
    radio.Command("silent 0");
    const qint64 ms = UnkeyedWithin(4000);
    std::printf("unkeyed %lld ms after the radio answered again\n", static_cast<long long>(ms));
    EXPECT_GE(ms, 0);
    EXPECT_EQ(client->Request(15, 0), 0);
    // One message: the time-out's, saying the radio did not take it.
    const QString said = program->ErrorOutput();
    EXPECT_EQ(said.count("did not take the switch back to receive"), 1) << said.toStdString();
    EXPECT_EQ(said.count("has been switched back to receive"), 0);
    EXPECT_EQ(said.count("did not switch back to receive"), 0);
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
}

// The program ends (Exit, a termination signal, a kill) while keyed and the radio is silent: it
// ends within seconds all the same, and its guard goes on trying until the radio answers again,
// here 8 s after the end.
TEST_F(PttRun, EndingWhileTheRadioIsSilentLeavesTheUnkeyingToTheGuard) {
    struct Ending {
        const char* name;
        int signal;  // 0: request 12
    };
    for (const Ending& e :
         {Ending{"request 12", 0}, Ending{"SIGTERM", SIGTERM}, Ending{"SIGKILL", SIGKILL}}) {
        SCOPED_TRACE(e.name);
        Start();
        KeyAndSilence(1500);
        QElapsedTimer ending;
        ending.start();
        if (e.signal == 0)
            client->Request(12);
        else
            program->Signal(e.signal);
        const int code = program->WaitForExit(10000);
        std::printf("%s: ended after %lld ms\n", e.name, static_cast<long long>(ending.elapsed()));
        if (e.signal != SIGKILL) {
            EXPECT_EQ(code, 0);
        }
        EXPECT_NE(code, -1) << "still running";
        QThread::msleep(8000);
        EXPECT_TRUE(RadioKeyed()) << "nothing could reach the silent radio";
        radio.Command("silent 0");
        const qint64 ms = UnkeyedWithin(5000);
        std::printf("%s: the guard unkeyed %lld ms after the radio answered again\n", e.name,
                    static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        client.reset();
        program.reset();
    }
}

// A keying that fails (the radio is off line) answers its caller at once; its message is shown
// without holding the caller (real message boxes here, which nobody closes).
TEST_F(PttRun, AFailedKeyingAnswersAtOnceWhileItsMessageIsShown) {
    Start("", {{"OLVANE_PROMPT_ANSWERS", QString()}});
    radio.Command("silent 1");
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return Trace().contains("rig_get_ptt - Codice -"); }, 20000))
        << Trace().toStdString();
    QThread::msleep(1000);
    EXPECT_EQ(client->Request(15, 1), -1);
    EXPECT_FALSE(RadioKeyed());
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(), 0);
}

}  // namespace
}  // namespace olvane
