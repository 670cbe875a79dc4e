/*
 * Tests the plug-in buttons and the plug-in manager against the fixture's folder. Each plug-in is
 * a .vxn file in PlugIn whose first line is its description and whose second line is the program
 * path; bin holds three small files that stand for programs, so path checks find them. PlugInPage
 * loads up to eight buttons from these files and starts programs through the launcher it is given,
 * which the tests record instead of running. PlugInManager lists, edits, saves, deletes and copies
 * plug-ins into Startup.dat, asking questions through the fixture's prompt, whose answers are set
 * before each call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "links/PlugInManager.h"
#include "links/PlugInPage.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

class PlugInsTest : public ::testing::Test {
protected:
    PlugInsTest() {
        QDir().mkpath(f.folder.Path("PlugIn"));
        QDir().mkpath(f.folder.Path("bin"));
        for (const char* name : {"logger", "rotor", "cluster"})
            f.folder.Write("bin/" + QString(name), "x");
    }
    QString Program(const QString& name) const { return f.folder.Path("bin/" + name); }
    void Describe(const QString& file, const QByteArray& content) {
        f.folder.Write("PlugIn/" + file, content);
    }
    void DescribeProgram(const QString& file, const QString& description, const QString& program) {
        // Lines end in CR LF, the same form the manager writes when it saves.
        Describe(file, (description + "\r\n" + Program(program) + "\r\n").toUtf8());
    }
    QByteArray File(const QString& name) const { return f.folder.Read("PlugIn/" + name); }
    QStringList Files() const { return QDir(f.folder.Path("PlugIn")).entryList(QDir::Files); }

    test::SetupFixture f;
};

TEST_F(PlugInsTest, TheButtonsTakeTheFirstEightUsableFilesInNameOrder) {
    // Each number is padded to two digits, giving P01, P03 and P07 to P10.
    for (int i : {1, 3, 7, 8, 9, 10})
        DescribeProgram(QString("P%1.vxn").arg(i, 2, 10, QChar('0')), QString("Plug-in %1").arg(i),
                        "logger");
    DescribeProgram("P02.vxn", "Gone", "missing");      // program no longer there
    Describe("P04.vxn", "only a description\r\n");      // fewer than two lines
    DescribeProgram("P05.VXN", "Upper case", "rotor");  // extensions in any letter case
    Describe("P06.vxn", ("LF ends\n" + Program("cluster") + "\nignored\n").toUtf8());
    Describe("notes.txt", "not a plug-in");

    QList<std::tuple<QString, QStringList, QString>> starts;
    PlugInPage page(
        *f.app, [&](const QString& program, const QStringList& arguments, const QString& folder) {
            starts.append({program, arguments, folder});
            return true;
        });
    page.LoadPlugIns();
    QStringList captions;
    for (const auto& slot : page.Slots()) captions.append(slot.caption);
    // Captions are file names without extension, in name order; P02 is skipped because its program
    // is missing, P04 because it has one line and notes.txt because its extension is not .vxn.
    EXPECT_EQ(captions, QStringList({"P01", "P03", "P05", "P06", "P07", "P08", "P09", "P10"}));
    EXPECT_EQ(page.Slots()[2].tooltip, "Upper case");
    // With LF line ends the second line is still taken as the path, and the third line is ignored.
    EXPECT_EQ(page.Slots()[3].path, Program("cluster"));

    // Slot 2 is P05, so its rotor program starts with no arguments in the data folder.
    EXPECT_TRUE(page.Click(2));
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], std::make_tuple(Program("rotor"), QStringList(), f.folder.Data()));

    // P05.VXN is left because its name differs in case, so it becomes the only button.
    for (int i = 1; i <= 10; ++i)
        QFile::remove(f.folder.Path(QString("PlugIn/P%1.vxn").arg(i, 2, 10, QChar('0'))));
    page.LoadPlugIns();
    EXPECT_EQ(page.Slots()[0].caption, "P05");
    EXPECT_FALSE(page.Slots()[1].Visible());
    // A hidden slot and an index past the eight slots both refuse to start anything.
    EXPECT_FALSE(page.Click(1));
    EXPECT_FALSE(page.Click(8));
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(PlugInsTest, ConfigRunsTheManagerAndBuildsTheButtonsAgain) {
    PlugInPage page(*f.app, [](auto&&...) { return true; });
    page.LoadPlugIns();
    EXPECT_FALSE(page.Slots()[0].Visible());
    int runs = 0;
    // The handler stands in for the user: it fills in the fields, saves and accepts, and Configure
    // then builds the buttons again from the folder.
    f.app->Dialogs().On<PlugInManager>([&](PlugInManager& manager) {
        ++runs;
        manager.Fields() = {"Logger", "The logger", Program("logger")};
        manager.Save();
        return int(kDialogAccepted);
    });
    page.Configure();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(page.Slots()[0].caption, "Logger");
    EXPECT_EQ(File("Logger.vxn"), "The logger\r\n" + Program("logger").toUtf8() + "\r\n");
}

TEST_F(PlugInsTest, TheManagerListsTheFilesAndShowsTheChosenOne) {
    DescribeProgram("Rotor.vxn", "The rotor", "rotor");
    // The file is listed even though its program is missing; an empty file lists too, with an
    // empty description.
    DescribeProgram("Logger.vxn", "The logger", "missing");  // listed all the same
    Describe("Empty.vxn", "");
    PlugInManager manager(*f.app);
    EXPECT_EQ(manager.Names(), QStringList({"Empty", "Logger", "Rotor"}));
    // The first name in order is chosen at once, so its empty description shows.
    EXPECT_EQ(manager.Selected(), 0);
    EXPECT_EQ(manager.Fields().description, "");
    manager.Select(2);
    EXPECT_EQ(manager.Fields().name, "Rotor");
    EXPECT_EQ(manager.Fields().path, Program("rotor"));
}

TEST_F(PlugInsTest, SaveWritesChecksThePathAndAsksBeforeReplacing) {
    DescribeProgram("Logger.vxn", "The logger", "logger");
    PlugInManager manager(*f.app);
    const QByteArray original = File("Logger.vxn");

    manager.Fields() = {"Logger", "The logger", Program("missing")};
    // A path that does not exist is refused with kProgram and one message naming it.
    EXPECT_EQ(manager.Save(), PlugInManager::kProgram);
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text, Program("missing") + " is not a valid path");

    f.prompt.Clear();
    // A name that differs only in case, with the same text and path, counts as the same plug-in
    // and needs neither a question nor a write.
    manager.Fields() = {"LOGGER", "The logger", Program("logger")};  // the same, nothing to do
    EXPECT_EQ(manager.Save(), 0);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
    EXPECT_EQ(Files(), QStringList({"Logger.vxn"}));

    manager.Fields() = {"logger", "A new text", Program("rotor")};
    f.prompt.Answer(IDNO);
    // Answering no keeps the old file as it was.
    manager.Save();
    EXPECT_EQ(f.prompt.Asked()[0].text, "Replace <logger> PlugIn with the introduced data");
    EXPECT_EQ(File("Logger.vxn"), original);

    f.prompt.Answer(IDYES);
    manager.Save();
    // Answering yes replaces the file under the newly typed case of the name and clears the
    // selection, while the fields keep what was typed.
    EXPECT_EQ(Files(), QStringList({"logger.vxn"}));
    EXPECT_EQ(File("logger.vxn"), "A new text\r\n" + Program("rotor").toUtf8() + "\r\n");
    EXPECT_EQ(manager.Names(), QStringList({"logger"}));
    EXPECT_EQ(manager.Selected(), -1);
    EXPECT_EQ(manager.Fields().description, "A new text");  // the fields keep their texts

    // A name that is not one file of the folder is refused.
    for (const char* name : {"", "../outside", "sub/name", ".hidden"}) {
        f.prompt.Clear();
        manager.Fields() = {name, "x", Program("rotor")};
        // Each refused name asks once and writes nothing, not even outside the folder.
        EXPECT_EQ(manager.Save(), PlugInManager::kName) << name;
        EXPECT_EQ(f.prompt.Asked().size(), 1);
    }
    EXPECT_EQ(Files(), QStringList({"logger.vxn"}));
    EXPECT_FALSE(QFile::exists(f.folder.Path("outside.vxn")));
}

TEST_F(PlugInsTest, SavingIntoAMissingFolderCreatesIt) {
    QDir(f.folder.Path("PlugIn")).removeRecursively();
    PlugInManager manager(*f.app);
    EXPECT_TRUE(manager.Names().isEmpty());
    manager.Fields() = {"Rotor", "The rotor", Program("rotor")};
    // The folder is created on save, without a question.
    EXPECT_EQ(manager.Save(), 0);
    EXPECT_EQ(manager.Names(), QStringList({"Rotor"}));
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST_F(PlugInsTest, DeleteAsksThenRemovesTheShownPlugIn) {
    DescribeProgram("A.vxn", "a", "logger");
    DescribeProgram("B.VXN", "b", "rotor");
    PlugInManager manager(*f.app);
    manager.Select(1);
    manager.Fields().name = "typed but not saved";
    f.prompt.Answer(IDNO);
    // The question and the removal use the chosen file's name, not the text typed into the fields.
    manager.Delete();
    EXPECT_EQ(f.prompt.Asked()[0].text, "Delete the PlugIn <B> ?");
    EXPECT_EQ(Files().size(), 2);
    f.prompt.Answer(IDYES);
    manager.Delete();
    EXPECT_EQ(Files(), QStringList({"A.vxn"}));
    // After removal the first remaining file is chosen and its fields are shown.
    EXPECT_EQ(manager.Selected(), 0);
    EXPECT_EQ(manager.Fields().name, "A");
}

TEST_F(PlugInsTest, CopyInStartupAppendsTheShownPlugInOnALineOfItsOwn) {
    DescribeProgram("Logger.vxn", "The logger", "logger");
    DescribeProgram("Odd\"=Name.vxn", "odd", "rotor");
    f.folder.Write("Startup.dat", "\"Rig\"=\"/opt/rig\"=\"-v\"");  // no line end at the end
    PlugInManager manager(*f.app);
    manager.Select(0);
    manager.Fields().path = "/typed/but/not/saved";
    // The saved path of the chosen file is used, not the typed one, and a CR LF is added first
    // because the last line had none.
    manager.CopyToStartup();
    EXPECT_EQ(f.folder.Read("Startup.dat"), "\"Rig\"=\"/opt/rig\"=\"-v\"\r\n\"Logger\"=\"" +
                                                Program("logger").toUtf8() + "\"=\"\"\r\n");
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text,
              "PlugIn <Logger>  has correctly been inserted in the startup program");

    // A name holding the separator could not be read back: refused.
    const QByteArray before = f.folder.Read("Startup.dat");
    // In name order, index 1 is the file whose name holds a quote and an equals sign.
    manager.Select(1);
    f.prompt.Clear();
    manager.CopyToStartup();
    EXPECT_EQ(f.prompt.Asked()[0].text, "Description not valid.");
    EXPECT_EQ(f.folder.Read("Startup.dat"), before);
}

}  // namespace
}  // namespace olvane
