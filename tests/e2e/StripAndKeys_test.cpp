// The reduced interface and the custom keys in the running program on our IC-7300 emulator:
// a key's bytes reach the radio exactly, keys that could not be sent whole send nothing, and
// with the strip in place of the panel a registered program still hears the panel.

#include <gtest/gtest.h>

#include <QSet>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

class StripAndKeys : public ::testing::Test {
protected:
    void Start(const QByteArray& more, const QString& script = {}) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                         "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\nLog=trace.txt\r\n"
                         "Language=English.lng\r\n[AudioRecorder]\r\nAbilitato=0\r\n" +
                         more);
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (!script.isEmpty()) environment.insert("OLVANE_WINDOW_SCRIPT", script);
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor(
            [&] { return Trace().contains("LeggiFrequenza - Codice 0"); }, 20000));
    }
    QStringList Trace() const {
        return QString::fromLatin1(folder.Read("trace.txt")).split("\r\n", Qt::SkipEmptyParts);
    }
    QStringList Frames() {
        const QString line = radio.Command("frames");
        EXPECT_TRUE(line.startsWith("frames:"));
        return line.mid(7).split('|', Qt::SkipEmptyParts);
    }
    void Stop() {
        client->Request(12);
        EXPECT_EQ(program->WaitForExit(), 0);
    }

    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(StripAndKeys, AKeysBytesReachTheRadioAndNothingElse) {
    Start("[CustomKey]\r\nKey1Cmd=FEFE94E003FD\r\nKey2Cmd=FEFE9\r\nKey3Cmd=" +
          QByteArray(512, 'A') + "\r\nKey4Cmd=FE FE 94 E0 1G FD\r\n");
    // What the polling alone sends, over a few of its rounds.
    QThread::msleep(3000);
    const QStringList polled = Frames();
    const QSet<QString> polling(polled.begin(), polled.end());
    const int before = radio.Frames();

    EXPECT_EQ(client->Request(110, 1), 0);
    ASSERT_TRUE(
        test::RunningProgram::WaitFor([&] { return Trace().contains("write_block - Codice 0"); }));
    // The frequency read it holds is one the polling does not make (it reads with 0x25). The
    // radio logs it when it has read it, which may be a little after the program wrote it.
    test::RunningProgram::WaitFor([&] { return Frames().mid(before).contains("FEFE94E003FD"); },
                                  3000);
    const QStringList sent = Frames().mid(before);
    EXPECT_EQ(sent.count("FEFE94E003FD"), 1) << sent.join(' ').toStdString();

    for (int key : {2, 3, 4, 7, 0}) EXPECT_EQ(client->Request(110, key), 0) << key;
    const int after = radio.Frames();
    QThread::msleep(2500);
    EXPECT_EQ(Trace().filter("write_block").size(), 2);  // the one send: its label and result
    for (const QString& frame : Frames().mid(after))
        EXPECT_TRUE(polling.contains(frame) && frame != "FEFE94E003FD") << frame.toStdString();
    Stop();
}

TEST_F(StripAndKeys, WithTheStripOpenRegisteredProgramsStillHearThePanel) {
    // The panel has a 1035 of its own (AGC): the strip's buttons are named through the strip.
    Start({}, "click:1112|click:313/1033|click:313/1035");
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        const QByteArray ini = folder.Read("Olvane.ini");
        return ini.contains("MiniOnTop=1") && ini.contains("MiniCustomKey=1");
    })) << program->ErrorOutput().toStdString()
        << folder.Read("Olvane.ini").toStdString();
    EXPECT_EQ(client->Request(66, 42), 0);
    EXPECT_EQ(client->Request(1, 7074000), 0);
    client->Collect(3000, 1);
    EXPECT_TRUE(client->events.contains({0, 7074000}));
    // The hidden panel goes on polling: a change made on the radio is announced.
    radio.Command("freq 14100000");
    client->Collect(6000);
    EXPECT_TRUE(client->events.contains({0, 14100000}));
    Stop();
}

}  // namespace
}  // namespace olvane
