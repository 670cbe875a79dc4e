// What starts with the panel: the programs listed in "Startup.dat", run with their arguments and
// no shell, and the update-check companion when its days have passed.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "support/BusSession.h"
#include "support/MappedFiles.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

void WriteScript(const QString& path, const QString& log) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } >> '%1'\n")
            .arg(log)
            .toLocal8Bit());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

class StationStart : public ::testing::Test {
protected:
    void Run() {
        test::RunningProgram program(
            folder, QStringList{}, QStringList{},
            QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        test::PanelClient client(bus.Address(), "test");
        ASSERT_TRUE(client.WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client.Request(0) > 0; }));
        QThread::msleep(1500);  // the first tick's minute tasks
        EXPECT_EQ(client.Request(12), 0);
        EXPECT_EQ(program.WaitForExit(), 0);
    }
    QString Log(const char* name) { return QString::fromLocal8Bit(folder.Read(name)); }

    test::TestFolder folder;
    test::BusSession bus;
};

TEST_F(StationStart, StartupProgramsGetTheirArgumentsWithoutAShellAndTheUpdateCheckRunsWhenDue) {
    folder.Write("Olvane.ini",
                 "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\nGiorniUpd=30\r\n"
                 "[AudioRecorder]\r\nAbilitato=0\r\n");
    QDir().mkpath(folder.Path("tools"));
    WriteScript(folder.Path("tools/logger.sh"), folder.Path("startup.log"));
    WriteScript(folder.Path("VadiRide"), folder.Path("update.log"));
    const QString marker = folder.Path("X");
    folder.Write("Startup.dat", ("\"Logger\"=\"" + folder.Path("tools/logger.sh") +
                                 "\"=\"-x 'a b' ; touch " + marker + "\"\r\n")
                                    .toLocal8Bit());
    Run();

    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return !Log("startup.log").isEmpty(); }));
    EXPECT_EQ(Log("startup.log"),
              folder.Path("tools") + "\n[-x]\n[a b]\n[;]\n[touch]\n[" + marker + "]\n");
    EXPECT_FALSE(QFile::exists(marker));

    // The update check and the weekly report, each with the settings file and the model.
    const QString update = Log("update.log");
    EXPECT_TRUE(update.contains("[" + folder.Path("Olvane.ini") + "]\n[1]\n"))
        << update.toStdString();
    const QString ini = QString::fromLatin1(folder.Read("Olvane.ini"));
    EXPECT_TRUE(QRegularExpression("UltimoCheckUpd=[0-9A-Fa-f]{16}\r\n").match(ini).hasMatch())
        << ini.toStdString();

    // A new start within the days: neither runs again.
    const QString before = Log("update.log");
    Run();
    EXPECT_EQ(Log("update.log"), before);
}

// The panel starts without what only some stations use at some moment: the printer with Qt's
// print support, PortAudio with ALSA and JACK (no recorder here), any image plug-in or SVG
// renderer. Each comes in at its first use.
TEST_F(StationStart, WhatIsUsedOnlyAtTimesIsNotLoadedAtStart) {
    folder.Write("Olvane.ini",
                 "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                 "[AudioRecorder]\r\nAbilitato=0\r\n");
    test::RunningProgram program(
        folder, QStringList{}, QStringList{},
        QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
    test::PanelClient client(bus.Address(), "test");
    ASSERT_TRUE(client.WaitForPanel());
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client.Request(0) > 0; }));
    QThread::msleep(1500);
    const qint64 pid = program.Process().processId();
    ASSERT_FALSE(test::MappedAmong(pid, {"libhamlib"}).isEmpty());  // the maps are readable
    const QStringList loaded = test::MappedAmong(
        pid, {"PrintSupport", "olvane-print", "libportaudio", "libasound", "libjack", "Svg",
              "/imageformats/", "/iconengines/", "libminizip", "SerialPort"});
    EXPECT_TRUE(loaded.isEmpty()) << loaded.join(' ').toStdString();
    EXPECT_EQ(client.Request(12), 0);
    EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace
}  // namespace olvane
