// The data folder's files through the running program, on hamlib's Dummy rig: a real full disk
// (a small tmpfs), real links, a real FIFO and device, real archives. A save that cannot be
// written leaves the old file byte for byte and is told once; a shipped language file is
// written whole or not at all; links are replaced, never written through; a FIFO or a device in
// a data file's place is named and left alone; a restore of names that differ only in case is
// refused; a killed backup's part archives go; a list line that is not UTF-8 stays as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "resources/ShippedLanguages.h"
#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/SmallDisk.h"

namespace olvane {
namespace {

const QByteArray kSetup =
    "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\nSMeter=0\r\n"
    "[AudioRecorder]\r\nAbilitato=0\r\n";

bool IsFifo(const QString& path) {
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class DataFiles : public ::testing::Test {
protected:
    // The program with its output in a folder of its own (the data folder may be full), the
    // window script given; waits until its panel answers when wait is true.
    void Start(const QString& script = {}, bool wait = true, const QStringList& answers = {}) {
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (!script.isEmpty()) environment.insert("OLVANE_WINDOW_SCRIPT", script);
        program = std::make_unique<test::RunningProgram>(folder, answers, QStringList{},
                                                         environment, output);
        if (!wait) return;
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel()) << Output().toStdString();
    }
    QString Output() { return program->ErrorOutput(); }
    QString Profile() const { return folder.Config() + "/ZZ9VXN/Olvane.reg"; }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The window script's "go on" files, beside the output (the data folder may be full).
    void Go(const QString& name) { QFile(GoPath(name)).open(QIODevice::WriteOnly); }
    QString GoPath(const QString& name) const { return outputFolder.filePath(name); }

    test::TestFolder folder;
    test::BusSession bus;
    QTemporaryDir outputFolder;
    QString output = outputFolder.filePath("output.txt");
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(DataFiles, AFullDiskLeavesTheSettingsAsTheyWereTellsItOnceAndTheNextSaveTriesAgain) {
    test::SmallDisk data(folder.Data());
    test::SmallDisk config(folder.Config());
    if (!data.Mounted() || !config.Mounted())
        GTEST_SKIP() << "no tmpfs: " << data.Why().toStdString();
    folder.Write("Olvane.ini", kSetup);
    // Each "go" file lets one click of the S-meter switch through: one settings write each.
    Start("file:" + GoPath("go1") + "|click:1062|file:" + GoPath("go2") +
          "|click:1062|file:" + GoPath("go3") + "|click:1062");
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return QFile::exists(Profile()); }));
    const QByteArray ini = folder.Read("Olvane.ini");
    ASSERT_TRUE(ini.contains("SMeter=0"));

    data.Fill();
    config.Fill();
    Go("go1");
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        return Output().contains("could not be written");
    })) << Output().toStdString();
    EXPECT_EQ(folder.Read("Olvane.ini"), ini) << "the old file byte for byte";
    Go("go2");
    QThread::msleep(1500);
    EXPECT_EQ(folder.Read("Olvane.ini"), ini);
    EXPECT_EQ(Output().count("could not be written"), 1) << "told once";
    EXPECT_TRUE(Output().contains("olvane.files:")) << "and logged";

    data.Free();
    config.Free();
    Go("go3");  // the third click: the switch is on again, and now it is written
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        return folder.Read("Olvane.ini").contains("SMeter=1");
    })) << folder.Read("Olvane.ini").toStdString();

    // The shutdown's writes on a full disk: both files stay whole, and the program ends.
    const QByteArray written = folder.Read("Olvane.ini");
    const QByteArray profile = Read(Profile());
    data.Fill();
    config.Fill();
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_EQ(folder.Read("Olvane.ini"), written);
    EXPECT_EQ(Read(Profile()), profile);
    EXPECT_FALSE(profile.isEmpty());
    EXPECT_TRUE(
        QDir(folder.Data()).entryList({"Olvane.ini.*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary left";
}

TEST_F(DataFiles, AShippedLanguageFileIsWrittenWholeOrNotAtAllAndAnEmptyOneAgain) {
    test::SmallDisk data(folder.Data());
    if (!data.Mounted()) GTEST_SKIP() << "no tmpfs: " << data.Why().toStdString();
    // The first start on a full disk: no language file at all rather than an empty one.
    data.Fill();
    Start({}, false);
    program->WaitForExit(8000);
    program.reset();
    for (const QString& name : ShippedLanguageFiles())
        EXPECT_TRUE(!folder.Exists(name) || folder.Read(name) == ShippedLanguageBytes(name))
            << name.toStdString() << " left in part";
    data.Free();

    // An empty one and one cut short (left by an older run) are written again.
    folder.Write("English.lng", "");
    const QByteArray italian = ShippedLanguageBytes("Italiano.lng");
    folder.Write("Italiano.lng", italian.left(200));
    folder.Write("Olvane.ini", kSetup);
    Start();
    EXPECT_EQ(folder.Read("English.lng"), ShippedLanguageBytes("English.lng"));
    EXPECT_EQ(folder.Read("Italiano.lng"), italian);
}

TEST_F(DataFiles, ASymlinkedSettingsFileOrProfileIsReplacedNeverWrittenThrough) {
    QTemporaryDir outside;
    const QString ini = outside.filePath("shared.ini");
    const QString reg = outside.filePath("shared.reg");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSetup);
    }
    {
        QFile f(reg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CurrentSet]\r\nChild=8\r\n");
    }
    ASSERT_TRUE(QFile::link(ini, folder.Path("Olvane.ini")));
    QDir().mkpath(folder.Config() + "/ZZ9VXN");
    ASSERT_TRUE(QFile::link(reg, Profile()));
    Start("file:" + GoPath("go1") + "|click:1062");
    Go("go1");
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return folder.Read("Olvane.ini").contains("SMeter=1"); }));
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_EQ(Read(ini), kSetup) << "the file outside the data folder is untouched";
    EXPECT_EQ(Read(reg), "[CurrentSet]\r\nChild=8\r\n");
    EXPECT_FALSE(QFileInfo(folder.Path("Olvane.ini")).isSymLink());
    EXPECT_FALSE(QFileInfo(Profile()).isSymLink());
    EXPECT_TRUE(Read(Profile()).contains("Child=8")) << "what was read through the link is kept";
}

TEST_F(DataFiles, AFifoOrADeviceInPlaceOfADataFileIsNamedAndLeftAlone) {
    // A FIFO named Split.Dat: the panel opens, says so, and ends on a termination signal.
    folder.Write("Olvane.ini", kSetup);
    ASSERT_EQ(::mkfifo(folder.Path("Split.Dat").toLocal8Bit().constData(), 0600), 0);
    Start();
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] {
        return Output().contains("Split.Dat is not a regular file");
    })) << Output().toStdString();
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_TRUE(IsFifo(folder.Path("Split.Dat")));
    client.reset();
    QFile::remove(folder.Path("Split.Dat"));

    // In place of the settings file: a FIFO, a link to an endless device. The program names it
    // and ends, at once.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ::mkfifo(folder.Path("Olvane.ini").toLocal8Bit().constData(), 0600); }},
        {"a link to /dev/zero", [&] { QFile::link("/dev/zero", folder.Path("Olvane.ini")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.Path("Olvane.ini"));
        c.make();
        Start({}, false);
        EXPECT_EQ(program->WaitForExit(15000), 1) << Output().toStdString();
        EXPECT_TRUE(Output().contains("Olvane.ini is not a regular file"))
            << Output().toStdString();
        program.reset();
    }
    EXPECT_EQ(QFileInfo(folder.Path("Olvane.ini")).symLinkTarget(), "/dev/zero");
}

TEST_F(DataFiles, ARestoreOfNamesDifferingOnlyInCaseIsRefusedAndABackupRemovesItsOldPartArchives) {
    folder.Write("Olvane.ini", kSetup);
    folder.Write("Split.Dat", "kept ~ +1.000 ~ USB ~ 1\r\n");
    QTemporaryDir archives;
    // The archive, made by Python's zipfile: two entries that differ only in letter case.
    QProcess zip;
    zip.start("python3", {"-c",
                          "import sys, zipfile\n"
                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                          "    z.writestr('Split.da_', 'one ~ +1.000 ~ USB ~ 1\\r\\n')\n"
                          "    z.writestr('SPLIT.DA_', 'two ~ +2.000 ~ USB ~ 1\\r\\n')\n",
                          archives.filePath("Olvane_BACKUP.ZIP")});
    ASSERT_TRUE(zip.waitForFinished(10000) && zip.exitCode() == 0);
    // Part archives a killed backup left: one old, one still being written by another run.
    QDir backups(archives.path() + "/backups");
    backups.mkpath(".");
    for (const char* name : {".Olvane_BACKUP.aB3dE9", ".Olvane_BACKUP.Zz0000"}) {
        QFile part(backups.filePath(name));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("PK part");
    }
    const utimbuf old{::time(nullptr) - 600, ::time(nullptr) - 600};
    ::utime(backups.filePath(".Olvane_BACKUP.aB3dE9").toLocal8Bit().constData(), &old);

    Start("file:" + GoPath("go1") + "|tab:5|click:152/1027|text:1152:" + archives.path() +
              "|click:1|file:" + GoPath("go2") + "|click:152/1113|text:1152:" + backups.path() +
              "|click:1",
          true, {"6", "1", "1"});  // Yes to "the actual files will be overwritten", OK, OK
    Go("go1");
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
        return Output().contains("differs from Split.da_ only in letter case");
    })) << Output().toStdString();
    EXPECT_EQ(folder.Read("Split.Dat"), "kept ~ +1.000 ~ USB ~ 1\r\n");
    EXPECT_TRUE(QDir(folder.Data()).entryList({"*.da_", "*.DA_"}, QDir::Files).isEmpty());

    Go("go2");
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return QFile::exists(backups.filePath("Olvane_BACKUP.ZIP")); }));
    EXPECT_FALSE(QFile::exists(backups.filePath(".Olvane_BACKUP.aB3dE9")));
    EXPECT_TRUE(QFile::exists(backups.filePath(".Olvane_BACKUP.Zz0000"))) << "a fresh one stays";
}

TEST_F(DataFiles, AListLineThatIsNotUtf8StaysByteForByte) {
    folder.Write("Olvane.ini", kSetup);
    const QByteArray bad = "\xff\xfe\x80 not text \xc3\x28\r\n";
    folder.Write("Split.Dat",
                 "\xEF\xBB\xBF"
                 "Split \xE2\x82\xAC ~ +1.000 ~ USB ~ 1\r\n" +
                     bad);
    Start();
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    const QByteArray saved = folder.Read("Split.Dat");
    EXPECT_TRUE(saved.contains("\xff\xfe\x80 not text \xc3\x28")) << saved.toHex().toStdString();
    EXPECT_TRUE(saved.contains("Split \xE2\x82\xAC ~")) << saved.toHex().toStdString();
}

}  // namespace
}  // namespace olvane
