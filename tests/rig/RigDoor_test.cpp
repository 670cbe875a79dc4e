// The rig door: port settings as hamlib gets them, the CI-V address, and the request queue.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "CivEmulator.h"
#include "base/EventWait.h"
#include "rig/RequestQueue.h"
#include "rig/RigLink.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using Kind = RigLink::PortKind;

// Flattens each entry into "name=value" text, so a test can look for a whole setting with
// contains.
QStringList Names(const QList<ConfValue>& values) {
    QStringList names;
    for (const ConfValue& v : values) names << QString::fromLatin1(v.name + "=" + v.value);
    return names;
}

// Only handshake and the PTT line change from case to case. RTS is written OFF unless hardware
// handshake (2) or PTT on RTS of this same port takes it. DTR is written ON unless PTT on DTR
// takes it. A PTT entry with no port name counts as this port, while another port's name leaves
// the line alone. A port kind without modem lines writes neither.
TEST(SerialConfTest, LinesAreDrivenOnlyWhereTheyCanBeAndNobodyElseUsesThem) {
    SerialParameters s;
    s.path = "/dev/ttyUSB0";
    s.rtsState = 0;
    s.dtrState = 1;
    const PttLine noPtt;
    const struct {
        const char* what;
        int handshake;
        PttLine ptt;
        Kind port;
        bool rts, dtr;
    } cases[] = {
        {"plain serial port", 0, noPtt, Kind::Serial, true, true},
        {"hardware handshake owns RTS", 2, noPtt, Kind::Serial, false, true},
        {"PTT by RTS on this port",
         0,
         {PttPort::SerialRts, "/dev/ttyUSB0"},
         Kind::Serial,
         false,
         true},
        {"PTT by DTR, no port named", 0, {PttPort::SerialDtr, ""}, Kind::Serial, true, false},
        {"PTT by DTR on another port",
         0,
         {PttPort::SerialDtr, "/dev/ttyS0"},
         Kind::Serial,
         true,
         true},
        {"PTT by CAT", 0, {PttPort::Cat, ""}, Kind::Serial, true, true},
        {"pseudo-terminal", 0, noPtt, Kind::SerialWithoutLines, false, false},
    };
    // One SerialParameters is reused, so every field the cases vary must be set again on each
    // pass.
    for (const auto& c : cases) {
        s.handshake = c.handshake;
        const QStringList names = Names(RigLink::SerialConf(s, c.ptt, c.port));
        EXPECT_EQ(names.contains("rts_state=OFF"), c.rts) << c.what;  // 0 is off, never "unset"
        EXPECT_EQ(names.contains("dtr_state=ON"), c.dtr) << c.what;
        // No value may be written as an "Unset" state; an explicit 0 for a line must stay off.
        EXPECT_FALSE(names.join(' ').contains("Unset")) << c.what;
    }
}

// A retry of -3 comes out as retry=0. A timeout of 0 writes no timeout entry, and 250 writes
// timeout=250. With Kind::None only the path is written, and it comes first.
TEST(SerialConfTest, TimeOutRetriesAndModelsWithoutASerialPort) {
    SerialParameters s;
    s.path = "/dev/ttyUSB0";
    s.retry = -3;
    s.timeoutMs = 0;
    QStringList names = Names(RigLink::SerialConf(s, {}, Kind::Serial));
    EXPECT_TRUE(names.contains("retry=0"));
    EXPECT_FALSE(names.join(' ').contains("timeout="));  // the model's own time-out stays
    s.timeoutMs = 250;
    EXPECT_TRUE(Names(RigLink::SerialConf(s, {}, Kind::Serial)).contains("timeout=250"));
    // The Dummy and networked models have no serial settings to take.
    names = Names(RigLink::SerialConf(s, {}, Kind::None));
    EXPECT_EQ(names.first(), "rig_pathname=/dev/ttyUSB0");
    EXPECT_FALSE(names.join(' ').contains("serial_speed"));
    EXPECT_FALSE(names.join(' ').contains("rts_state"));
}

// None of these paths allows its modem lines to be switched: the emulator's pseudo-terminal, a
// host:port address, a path that does not exist, and an empty string.
TEST(SerialConfTest, ModemLinesOfPseudoTerminalsAndNetworkPathsAreNotSwitched) {
    civemu::CivEmulator radio;
    radio.start();
    EXPECT_FALSE(RigLink::ModemLinesSwitchable(QString::fromStdString(radio.slavePath())));
    EXPECT_FALSE(RigLink::ModemLinesSwitchable("localhost:4532"));
    EXPECT_FALSE(RigLink::ModemLinesSwitchable("/no/such/port"));
    EXPECT_FALSE(RigLink::ModemLinesSwitchable(""));
}

// Settings go through SetSerial and are read back with Conf, so the check shows what hamlib made
// of them. Both line states of 0 read back as OFF. A timeout of 0 leaves the model's own 1000.
TEST(SerialConfTest, HamlibReadsBackWhatTheSettingsMean) {
    test::TestFolder folder;
    TraceFile trace;
    RigLink link(trace);
    // Without an initialised model there is nothing to read back, so the test stops here.
    ASSERT_TRUE(link.Init(3073));
    SerialParameters s;
    s.path = "/dev/null";  // a character device that is no pseudo-terminal; never opened here
    s.baud = 19200;
    s.rtsState = 0;
    s.dtrState = 0;
    s.retry = 1;
    s.timeoutMs = 0;  // "RetryInt" missing
    link.SetSerial(s, {});
    EXPECT_EQ(link.Conf("rts_state"), "OFF");
    EXPECT_EQ(link.Conf("dtr_state"), "OFF");
    EXPECT_EQ(link.Conf("timeout"), "1000");  // the IC-7300's own
    EXPECT_EQ(link.Conf("retry"), "1");
    EXPECT_EQ(link.Conf("serial_speed"), "19200");
}

// The emulator is built with 0x70, which is 112 in decimal. Address 112 gets answers and reads the
// frequency, while 148 gets none and leaves the panel off line.
TEST(CivAddressTest, TheEmulatorAnswersAtItsAddressAndIsLostAtAnother) {
    const struct {
        int address;
        bool answers;
    } cases[] = {{112, true}, {148, false}};
    for (const auto& c : cases) {
        // Built inside the loop, so each case gets its own pseudo-terminal and its own panel.
        civemu::CivEmulator radio(civemu::CivEmulator::Options{0x70, true, 14074000});
        radio.start();
        // The settings text is CRLF-separated key=value lines, with the emulator's path and the
        // case's address inserted into it.
        test::PanelFixture f(
            "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
            "\r\nBaud=19200\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n"
            "Indirizzo=" +
            QByteArray::number(c.address) + "\r\n");
        ASSERT_TRUE(f.OpenPanel());
        EXPECT_EQ(f.panel->Connection().Link().CivAddress(), QString::number(c.address));
        EXPECT_EQ(f.State().offLine, !c.answers) << c.address;
        if (c.answers) {
            EXPECT_EQ(f.State().displayFrequency, 14074000);
        }
    }
}

// Model 1 ignores Indirizzo=148: the trace shows no rig_set_conf call and CivAddress stays empty.
TEST(CivAddressTest, OnlyAModelWithAnAddressIsGivenOne) {
    test::PanelFixture f("RTX=1\r\nPorta=1\r\nIndirizzo=148\r\nLog=trace.txt\r\n");
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    const QString trace = f.TraceLines().join('\n');
    EXPECT_FALSE(trace.contains("rig_set_conf")) << trace.toStdString();
    EXPECT_EQ(f.panel->Connection().Link().CivAddress(), "");
}

// Submit runs a job at once while the queue is idle. While a NestedWait exists Busy is true, and
// jobs queue in submission order. A job submitted from inside a running job is appended rather
// than run nested, which is why "second done" comes before "from inside".
TEST(RequestQueueTest, JobsRunAtOnceWhenIdleElseInOrderAfterTheOperation) {
    RequestQueue queue;
    QStringList ran;
    queue.Submit([&] { ran << "now"; });
    EXPECT_EQ(ran, QStringList{"now"});
    {
        NestedWait operation;  // as inside a radio wait
        EXPECT_TRUE(queue.Busy());
        queue.Submit([&] { ran << "first"; });
        queue.Submit([&] {
            ran << "second";
            queue.Submit([&] { ran << "from inside"; });  // runs after, never within
            ran << "second done";
        });
        // Events are processed inside the wait, yet both jobs are still pending.
        WaitProcessingEvents(30);  // the queue's timer fires inside the wait: nothing runs
        EXPECT_EQ(queue.Pending(), 2);
    }
    // Back at the top level: the queue's timer takes the jobs.
    QDeadlineTimer deadline(2000);
    while (queue.Pending() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran, QStringList({"now", "first", "second", "second done", "from inside"}));
}

// Owners take turns, each in its own order; a dropped owner's jobs answer with their cancel
// handlers and never run.
TEST(RequestQueueTest, OwnersTakeTurnsAndADroppedOwnersJobsNeverRun) {
    RequestQueue queue;
    QStringList ran;
    // ran is captured by reference and name by value, so each job keeps its own name after the
    // loop has moved on.
    const auto job = [&](const QString& name) {
        return std::function<void()>([&ran, name] { ran << name; });
    };
    const auto cancel = [&](const QString& name) {
        return std::function<void()>([&ran, name] { ran << name + " cancelled"; });
    };
    {
        NestedWait operation;
        for (int i = 1; i <= 3; ++i) queue.Submit(job(QString("a%1").arg(i)), {}, "a");
        queue.Submit(job("b1"), {}, "b");
        queue.Submit(job("gone1"), cancel("gone1"), "gone");
        queue.Submit(job("gone2"), cancel("gone2"), "gone");
        queue.Submit(job("c1"), {}, "c");
        queue.Submit(job("b2"), {}, "b");
        // Drop answers the owner's jobs through their cancel handlers at once, so those appear
        // first, before any job has run.
        queue.Drop("gone");
        EXPECT_EQ(queue.Pending("gone"), 0);
        // Six jobs remain pending: three of a, two of b and one of c. They run one per owner per
        // turn, in the order the owners first submitted: a1, b1, c1, a2, b2, a3.
        EXPECT_EQ(queue.Pending(), 6);
    }
    QDeadlineTimer deadline(2000);
    while (queue.Pending() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran, QStringList(
                       {"gone1 cancelled", "gone2 cancelled", "a1", "b1", "c1", "a2", "b2", "a3"}));
}

// While a person is asked something, other programs' jobs are answered at once by their cancel
// handlers, those already waiting as well; the panel's own jobs wait for the answer.
TEST(RequestQueueTest, OtherProgramsDoNotWaitForAQuestion) {
    // A kPerson wait refuses any newly submitted job that has an owner at once. A job already
    // queued is refused once the question's event loop runs. The job with no owner waits and runs
    // after both waits end.
    RequestQueue queue;
    QStringList ran;
    {
        NestedWait operation;
        queue.Submit([&] { ran << "queued"; }, [&] { ran << "queued refused"; }, "lan 1");
        NestedWait question(NestedWait::kPerson);
        queue.Submit([&] { ran << "new"; }, [&] { ran << "new refused"; }, "rigctld 2");
        queue.Submit([&] { ran << "own"; }, [&] { ran << "own refused"; });
        // The job queued before the question is not refused yet; that happens only when events are
        // processed.
        EXPECT_EQ(ran, QStringList{"new refused"});
        WaitProcessingEvents(30);  // the question's event loop
        EXPECT_EQ(ran, QStringList({"new refused", "queued refused"}));
    }
    QDeadlineTimer deadline(2000);
    while (queue.Pending() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran, QStringList({"new refused", "queued refused", "own"}));
}

// CancelAll answers the pending job with its cancel handler. After that, even a Submit on an idle
// queue answers with the cancel handler instead of running the job.
TEST(RequestQueueTest, CancelledJobsAnswerWithTheirCancelHandler) {
    RequestQueue queue;
    QStringList ran;
    {
        NestedWait operation;
        queue.Submit([&] { ran << "a"; }, [&] { ran << "a cancelled"; });
        queue.CancelAll();
    }
    queue.Submit([&] { ran << "b"; }, [&] { ran << "b cancelled"; });
    EXPECT_EQ(ran, QStringList({"a cancelled", "b cancelled"}));
}

}  // namespace
}  // namespace olvane
