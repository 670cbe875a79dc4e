// The running program on its own X server (Xvfb with a window manager), driven as a user drives
// it: real clicks and keys from xdotool, while the panel polls a slow radio (our IC-7300
// emulator behind a post-write delay), so that many of them arrive while a radio exchange runs.

#include <gtest/gtest.h>

#include <QRect>
#include <optional>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"
#include "support/XDisplay.h"

namespace olvane {
namespace {

// What the window script reports of a control: its place on the screen and its text.
struct Report {
    QRect rect;
    QString text;
};

class WindowInput : public ::testing::Test {
protected:
    void Start(const QByteArray& more, const QStringList& script) {
        ASSERT_TRUE(x.Ready());
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                         "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=3\r\nLog=trace.txt\r\n"
                         "Language=English.lng\r\n[AudioRecorder]\r\nAbilitato=0\r\n" +
                         more);
        QMap<QString, QString> environment = x.Environment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        environment.insert("OLVANE_WINDOW_SCRIPT", script.join('|'));
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        ASSERT_TRUE(test::RunningProgram::WaitFor(
            [&] { return Trace().contains("LeggiFrequenza - Codice 0"); }, 30000))
            << program->ErrorOutput().toStdString();
    }
    QStringList Trace() const {
        return QString::fromLatin1(folder.Read("trace.txt")).split("\r\n", Qt::SkipEmptyParts);
    }
    std::optional<Report> WaitForReport(const QString& name) {
        if (!test::RunningProgram::WaitFor([&] { return folder.Exists(name); }, 20000))
            return std::nullopt;
        const QStringList lines = QString::fromUtf8(folder.Read(name)).split('\n');
        const QStringList r = lines.value(0).split(' ');
        if (r.size() != 4) return std::nullopt;
        return Report{QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()),
                      lines.value(1)};
    }
    qint64 RadioFrequency() {
        return radio.Command("state").section("freqa=", 1).section(' ', 0, 0).toLongLong();
    }
    void Stop() {
        ASSERT_TRUE(program->Signal(SIGTERM));
        EXPECT_EQ(program->WaitForExit(), 0);
    }

    test::XDisplay x{true};
    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
};

TEST_F(WindowInput, NoKeyOrClickIsLostWhileThePanelPolls) {
    // The sked page in front; the S-meter read too, and 120 ms after every command written: a
    // radio exchange runs for about half of every second.
    Start("PWDelay=120\r\nSMeter=1\r\n[CurrentSet]\r\nChild=1\r\n",
          {"file:" + folder.Path("ready"), "report:1153:" + folder.Path("field"),
           "report:1312/1213:" + folder.Path("plus"), "file:" + folder.Path("go"),
           "report:1153:" + folder.Path("typed")});
    folder.Write("ready", {});
    const std::optional<Report> field = WaitForReport("field");
    const std::optional<Report> plus = WaitForReport("plus");  // "+ 100Hz"
    ASSERT_TRUE(field && plus) << program->ErrorOutput().toStdString();
    const qint64 before = RadioFrequency();
    ASSERT_GT(before, 0);

    const QString sentence = "Test sked with DL1ABC";
    x.Click(field->rect.center());
    x.Type(sentence);
    x.Click(plus->rect.center(), 20, 60);

    folder.Write("go", {});
    const std::optional<Report> typed = WaitForReport("typed");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, sentence);
    EXPECT_TRUE(
        test::RunningProgram::WaitFor([&] { return RadioFrequency() == before + 2000; }, 15000))
        << RadioFrequency() - before;
    // Nothing more follows: every click was carried out once.
    QThread::msleep(2500);
    EXPECT_EQ(RadioFrequency(), before + 2000);
    Stop();
}

}  // namespace
}  // namespace olvane
