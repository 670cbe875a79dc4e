// The files the running program keeps, on hamlib's Dummy rig: list files too large to be read
// are named and left alone, a restore of many files is finished at the next start, temporaries
// of a killed run go, the settings are written once at the end, a startup program that does
// not exist is named, a sked missed while the program could not run is told, and a termination
// signal ends the program while a message of its shutdown is open.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <csignal>

#include "base/TextLines.h"
#include "skeds/Sked.h"
#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/SmallDisk.h"

namespace olvane {
namespace {

const QByteArray kSetup =
    "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\nLog=trace.txt\r\n"
    "[AudioRecorder]\r\nAbilitato=0\r\n";

class StoredFiles : public ::testing::Test {
protected:
    // Starts the program and waits for its panel to answer.
    void Start(const QMap<QString, QString>& more = {}, bool messageBoxes = false) {
        QMap<QString, QString> environment = more;
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        if (messageBoxes) environment.insert("OLVANE_PROMPT_ANSWERS", QString());
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment, output);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) > 0; }));
    }
    void Exit() {
        EXPECT_EQ(client->Request(12), 0);
        EXPECT_EQ(program->WaitForExit(), 0);
    }
    QString Output() { return program->ErrorOutput(); }

    test::TestFolder folder;
    test::BusSession bus;
    QString output = folder.Config() + "/output.txt";
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(StoredFiles, ListFilesOverTheirLimitAreNamedAndLeftAsTheyAre) {
    folder.Write("Olvane.ini", kSetup);
    QByteArray splits, skeds, startup;
    while (splits.size() <= kListFileLimit) splits += "split ~ +1.000 ~ USB ~ 1\n";
    while (skeds.size() <= kListFileLimit)
        skeds +=
            "203001071830 ~ x ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ \n";
    while (startup.size() <= kSmallFileLimit) startup += "\"x\"=\"/bin/true\"=\"\"\r\n";
    folder.Write("Split.Dat", splits);
    folder.Write("Skeds.Dat", skeds);
    folder.Write("Startup.dat", startup);
    Start();
    Exit();
    const QString text = Output();
    for (const auto& [name, limit] :
         {std::pair{"Split.Dat", kListFileLimit}, std::pair{"Skeds.Dat", kListFileLimit},
          std::pair{"Startup.dat", kSmallFileLimit}}) {
        const QString said = QStringLiteral("The file %1 is larger than %2")
                                 .arg(folder.Path(QString::fromLatin1(name)), SizeText(limit));
        EXPECT_TRUE(text.contains(said)) << name << "\n" << text.toStdString();
    }
    EXPECT_EQ(folder.Read("Split.Dat"), splits);
    EXPECT_EQ(folder.Read("Skeds.Dat"), skeds);
    EXPECT_EQ(folder.Read("Startup.dat"), startup);
}

TEST_F(StoredFiles, ARestoreOfManyFilesIsFinishedAtTheNextStart) {
    folder.Write("Olvane.ini", kSetup);
    folder.Write("Split.Dat", "old ~ +1.000 ~ USB ~ 1\n");
    folder.Write("Split.da_", "restored ~ +2.000 ~ USB ~ 1\n");
    constexpr int kFiles = 4000;
    for (int i = 0; i < kFiles; ++i) folder.Write(QString("r%1.da_").arg(i), "1");
    Start();
    Exit();
    EXPECT_EQ(folder.Read("Split.Dat"), "restored ~ +2.000 ~ USB ~ 1\n");
    EXPECT_TRUE(QDir(folder.Data()).entryList({"*.da_"}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(folder.Data()).entryList({"r*.dat"}, QDir::Files).size(), kFiles);
}

TEST_F(StoredFiles, AStartAndAnExitLeaveNoTemporaryAndWriteTheSettingsOnce) {
    folder.Write("Olvane.ini", kSetup);
    folder.Write("Olvane.ini.AbCdEf", "[Setup]\r\nhalf");
    folder.Write("Startup.dat",
                 ("\"Rotor\"=\"" + folder.Path("no-such-rotor") + "\"=\"\"\r\n").toUtf8());
    Start();
    EXPECT_FALSE(folder.Exists("Olvane.ini.AbCdEf"));
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return Output().contains("These startup programs could not be started:"); }));
    EXPECT_TRUE(Output().contains("Rotor (" + folder.Path("no-such-rotor") + "): "))
        << Output().toStdString();

    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ::inotify_add_watch(watch, QFile::encodeName(folder.Data()).constData(), IN_MOVED_TO);
    Exit();
    int replaced = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len && QByteArray(event->name) == "Olvane.ini") ++replaced;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(QDir(folder.Data()).entryList({"*.??????"}, QDir::Files).isEmpty());
}

TEST_F(StoredFiles, ATerminationSignalEndsTheProgramWhileAShutdownMessageIsOpen) {
    // The lists cannot be saved at the end: the disk is full by then.
    test::SmallDisk disk(folder.Data());
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs: " << disk.Why().toStdString();
    folder.Write("Olvane.ini", kSetup);
    folder.Write("Split.Dat", "split ~ +1.000 ~ USB ~ 1\n");
    folder.Write(
        "Skeds.Dat",
        "203001071830 ~ x ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ \n");
    Start({}, true);
    disk.Fill();
    client->RequestLater(12);
    // The shutdown stops at the message that the splits could not be saved.
    EXPECT_EQ(program->WaitForExit(4000), -1);
    ASSERT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->WaitForExit(), 0);
    // The next message is not waited for: it goes to standard error.
    EXPECT_TRUE(Output().contains("Impossible to save the skeds : ")) << Output().toStdString();
}

TEST_F(StoredFiles, ASkedMissedWhileTheProgramCouldNotRunIsTold) {
    const QString library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
    ASSERT_TRUE(QFile::exists(library)) << "libfaketime (scripts/setup.sh installs it)";
    folder.Write("Olvane.ini", kSetup);
    Sked sked;
    sked.stamp = Sked::StampOf(QDateTime::currentDateTimeUtc().addSecs(180));
    sked.description = "Night net";
    sked.a = {7074000, "USB", 1};
    folder.Write("Skeds.Dat", sked.Line().toLatin1() + "\n");
    // The program's clock, moved on as a suspended machine finds it when it wakes.
    const QString clock = folder.Config() + "/clock";
    auto setClock = [&](const QByteArray& offset) {
        QFile file(clock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(offset);
    };
    setClock("+0");
    Start({{"LD_PRELOAD", library},
           {"FAKETIME_TIMESTAMP_FILE", clock},
           {"FAKETIME_NO_CACHE", "1"},
           {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}});
    QThread::msleep(1500);  // the first minute is checked
    setClock("+600");
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] {
        return Output().contains("These skeds were not activated");
    })) << Output().toStdString();
    const QString told = Sked::TimeOf(sked.stamp).toString("yyyy-MM-dd HH:mm") + " UTC  Night net";
    EXPECT_TRUE(Output().contains(told)) << Output().toStdString();
    EXPECT_NE(client->Request(0), 7074000);  // nothing was put on the radio
    Exit();
    EXPECT_TRUE(folder.Read("trace.txt").contains(told.toLocal8Bit()))
        << folder.Read("trace.txt").toStdString();
}

}  // namespace
}  // namespace olvane
