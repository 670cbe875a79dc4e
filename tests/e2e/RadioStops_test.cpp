// The radio stops answering (it goes silent, or its cable is pulled) while the program polls it
// at the IC-7300's own time-out and retries: the program keeps answering other programs during
// the failing call, goes off line at the poll's failed frequency read and, with "reconnect by
// itself" off, sends nothing more until Synchronize brings it back; a termination signal during
// such a call ends it in order.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

// A trace line with a result, and the result code of a lost radio.
bool IsResult(const QString& line) {
    return line.contains(" - Codice ");
}
bool IsLostResult(const QString& line) {
    return line.endsWith(" - Codice -5") || line.endsWith(" - Codice -13") ||
           line.endsWith(" - Codice -6");
}

class RadioStops : public ::testing::Test {
protected:
    void Start(const QString& script = {}) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        // The configuration dialog's values for the IC-7300: 1000 ms time-out and 3 retries.
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                         "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\nLog=trace.txt\r\n"
                         "SMeter=1\r\nLanguage=English.lng\r\nAutoReconnect=0\r\n"
                         "[AudioRecorder]\r\nAbilitato=0\r\n");
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (!script.isEmpty()) environment.insert("OLVANE_WINDOW_SCRIPT", script);
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
        ASSERT_TRUE(WaitForTrace("LeggiFrequenza - Codice 0"));
    }
    QStringList Trace() const {
        return QString::fromLatin1(folder.Read("trace.txt")).split("\r\n", Qt::SkipEmptyParts);
    }
    bool WaitForTrace(const QString& line, int ms = 20000) const {
        return test::RunningProgram::WaitFor([&] { return Trace().contains(line); }, ms);
    }
    // Polls request 0 until the trace shows a lost radio's result. True when a request was
    // answered while the failing call was on its way (its label traced, its result not yet).
    bool AnswersDuringTheFailingCall() {
        bool answeredDuring = false;
        double slowestMs = 0;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QStringList before = Trace();
            if (std::any_of(before.begin(), before.end(), IsLostResult)) break;
            QElapsedTimer timer;
            timer.start();
            const int answer = client->Request(0);
            slowestMs = std::max(slowestMs, timer.nsecsElapsed() / 1e6);
            EXPECT_NE(answer, -9999);
            const QStringList after = Trace();
            if (!before.isEmpty() && after.size() == before.size() && !IsResult(before.last()))
                answeredDuring = true;
            QThread::msleep(20);
        }
        std::printf("slowest request 0 while the radio failed: %.1f ms\n", slowestMs);
        return answeredDuring;
    }

    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(RadioStops, ASilentRadioGoesOffLineAtOnceAndComesBackWithSynchronize) {
    // Synchronize is clicked once the test says "go".
    Start("file:" + folder.Path("go") + "|click:1111");
    radio.Command("silent 1");
    // A request that needs the radio waits its turn; one that reads the panel does not.
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        const QStringList trace = Trace();
        return !trace.isEmpty() && !IsResult(trace.last());
    }));
    QDBusPendingCall vfoB = client->RequestLater(10);
    EXPECT_TRUE(AnswersDuringTheFailingCall());
    vfoB.waitForFinished();
    EXPECT_FALSE(vfoB.isError());
    ASSERT_FALSE(Trace().filter(QRegularExpression(" - Codice -(5|13|6)$")).isEmpty())
        << Trace().join('\n').toStdString();

    // Off line: nothing more reaches the radio, not even a reopening.
    const int traced = static_cast<int>(Trace().size());
    const int frames = radio.Frames();
    QThread::msleep(3000);
    const QStringList later = Trace().mid(traced);
    EXPECT_TRUE(later.filter("Leggi").isEmpty() && later.filter("rig_").isEmpty())
        << later.join('\n').toStdString();
    EXPECT_EQ(radio.Frames(), frames);
    EXPECT_NE(client->Request(0), -9999);

    radio.Command("silent 0");
    radio.Command("freq 7074000");
    folder.Write("go", "");
    ASSERT_TRUE(WaitForTrace(QString::fromLatin1("TestVelocit\xE0-LeggiFrequenza - Codice 0")))
        << Trace().join('\n').toStdString();
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) == 7074000; }));
    client->Request(12);
    EXPECT_EQ(program->WaitForExit(), 0);
}

TEST_F(RadioStops, AnUnpluggedRadioGoesOffLineWithoutReopenings) {
    Start();
    radio.Kill();
    EXPECT_TRUE(AnswersDuringTheFailingCall());
    ASSERT_FALSE(Trace().isEmpty());
    const int traced = static_cast<int>(Trace().size());
    QThread::msleep(3000);
    const QStringList later = Trace().mid(traced);
    EXPECT_TRUE(later.filter("rig_open").isEmpty()) << later.join('\n').toStdString();
    EXPECT_TRUE(later.filter("Leggi").isEmpty()) << later.join('\n').toStdString();
    EXPECT_NE(client->Request(0), -9999);
}

TEST_F(RadioStops, ATerminationSignalDuringTheFailingCallEndsTheProgramInOrder) {
    Start();
    radio.Command("silent 1");
    // Wait until a call has been on its way to the silent radio for a while.
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        const QStringList before = Trace();
        if (before.isEmpty() || IsResult(before.last())) return false;
        QThread::msleep(300);
        return Trace() == before;
    })) << Trace().join('\n').toStdString();
    program->Signal(SIGTERM);
    // After the call in flight (hamlib's first failing read takes up to 8.8 s) and the shutdown.
    EXPECT_EQ(program->WaitForExit(15000), 0);
    EXPECT_TRUE(QFile::exists(folder.Path("Olvane.ini")));
}

}  // namespace
}  // namespace olvane
