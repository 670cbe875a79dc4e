// A new user's first run: no transceiver configured, the program offers the configuration, the
// user picks an IC-7300 on a typed pty path where the CI-V emulator answers, and the program
// restarts itself into the new configuration and reads the emulator's frequency. The windows
// are driven through the program's window script; the message boxes through its scripted
// answers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "app/RestartLock.h"
#include "base/CustomWinApp.h"
#include "base/Ini.h"
#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

// The processes running the program on this data folder as a restarted successor.
QList<qint64> SuccessorsOn(const QString& dataFolder) {
    QList<qint64> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        if (arguments.contains("--Restart") && arguments.contains(dataFolder.toLocal8Bit()))
            pids << pid;
    }
    return pids;
}

// Ends, by process id, every successor the test's program started on its folder.
class SuccessorGuard {
public:
    explicit SuccessorGuard(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}
    ~SuccessorGuard() {
        for (qint64 pid : SuccessorsOn(dataFolder_)) {
            if (pid <= 0) continue;  // never our own process group
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            if (!test::RunningProgram::WaitFor([pid] { return !RestartLock::ProcessAlive(pid); },
                                               10000))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }

private:
    QString dataFolder_;
};

TEST(FirstConfigurationTest, ANewUserSetsUpAnIc7300AndTheRestartedProgramReadsItsFrequency) {
    test::TestFolder folder;
    test::EmulatorProcess radio({"--freq", "7123456"});
    ASSERT_TRUE(radio.Path().startsWith("/dev/")) << radio.Path().toStdString();
    folder.Write("Olvane.ini", "[AudioRecorder]\r\nAbilitato=0\r\n");  // no audio question
    QTemporaryDir runtime;  // the restart lock of this run only
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SuccessorGuard guard(folder.Data());
    test::BusSession bus;  // the successor inherits it and answers there

    const QStringList script = {
        "window:Olvane - Select Language",
        "click:1004",
        "window:Olvane - Configuration",
        "text:1136:IK0ABC",
        "text:1111:Mario",
        "choose:1209:IC-7300 -> 3073",
        "text:1041:trace.txt",
        "click:1184",
        "window:Olvane - setting COM",
        "text:1020:" + radio.Path(),
        "choose:1183:OFF",  // RTS and DTR cannot be switched on a pty
        "choose:1184:OFF",
        "click:1",
        "window:Olvane - Configuration",
        "click:1",
    };
    // 104 "Configuration not valid. Set now ?": Yes; 149 "... will be restarted.": OK.
    test::RunningProgram program(folder, {"6", "1"}, {},
                                 {{"OLVANE_WINDOW_SCRIPT", script.join('|')},
                                  {"XDG_RUNTIME_DIR", runtime.path()},
                                  {"DBUS_SESSION_BUS_ADDRESS", bus.Address()}},
                                 folder.Config() + "/output.txt");
    ASSERT_EQ(program.WaitForExit(60000), 0) << program.ErrorOutput().toStdString();
    const QString output = program.ErrorOutput();
    EXPECT_TRUE(output.contains("Configuration not valid.\n\nSet now ?")) << output.toStdString();
    EXPECT_TRUE(output.contains("the program will be restarted")) << output.toStdString();

    CIni ini(folder.Path("Olvane.ini"));
    EXPECT_EQ(ini.GetInt("Setup", "RTX", 0), 3073);
    EXPECT_EQ(ini.GetString("Setup", "PortaNome"), radio.Path());
    EXPECT_GT(ini.GetInt("Setup", "Porta", 0), 0);
    EXPECT_EQ(ini.GetInt("Setup", "RTS", -1), 0);
    EXPECT_EQ(ini.GetInt("Setup", "Indirizzo", 0), 148);
    EXPECT_EQ(ini.GetString("Setup", "Language"), "English.lng");

    // The successor opens the radio on the stored path and reads its frequency.
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return folder.Read("trace.txt").contains("LeggiFrequenza - Codice 0"); }, 60000))
        << folder.Read("trace.txt").toStdString() << program.ErrorOutput().toStdString();
    EXPECT_EQ(SuccessorsOn(folder.Data()).size(), 1);
    const QByteArray trace = folder.Read("trace.txt");
    EXPECT_TRUE(trace.contains("COM Port : " + radio.Path().toLocal8Bit() +
                               ",115200,8,N,1 RTS=0 "
                               "DTR=0"))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains("rig_open - Codice 0")) << trace.toStdString();

    // And the panel shows the emulator's frequency.
    test::PanelClient client(bus.Address(), "check");
    ASSERT_TRUE(client.WaitForPanel(30000));
    EXPECT_EQ(client.Request(0), 7123456);
}

}  // namespace
}  // namespace olvane
