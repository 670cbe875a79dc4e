/*
 * Starts the real program on a scratch folder and ends it with termination signals. LifecycleTest
 * writes an ini with Child=3 before each test. It takes the Setup/Version key as the sign that the
 * panel is up. The signal test then checks that shutdown wrote its own values back over a
 * corrupted file. The second test sends a signal while the language dialog is open and checks that
 * no panel ever came up.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "base/CustomWinApp.h"
#include "base/Ini.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

class LifecycleTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                     "[CurrentSet]\r\nChild=3\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
    }
    // The Setup/Version key only appears once the program has opened its panel, so polling the ini
    // tells the panel is up without any other channel to the process.
    bool PanelIsUp() { return CIni(folder.Path("Olvane.ini")).HasKey("Setup", "Version"); }
    test::TestFolder folder;
};

// A termination signal runs the same orderly shutdown as Exit: the panel data is saved and the
// program ends by itself.
TEST_P(LifecycleTest, SignalsCloseTheProgramInOrder) {
    test::RunningProgram program(folder);
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return PanelIsUp(); }))
        << program.ErrorOutput().toStdString();
    // Corrupting Child on disk proves the 3 read back later was written by the program during
    // shutdown, not left over from SetUp.
    folder.Write("Olvane.ini", folder.Read("Olvane.ini").replace("Child=3", "Child=x"));
    program.Signal(GetParam());
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().toStdString();
    CIni ini(folder.Path("Olvane.ini"));
    EXPECT_EQ(ini.GetInt("CurrentSet", "Child", -1), 3);
    EXPECT_EQ(ini.GetInt("Setup", "DelayMemory", -1), 500);
    CMyCustomWinApp registry(folder.Config(), "Software\\ZZ9VXN\\Olvane");
    EXPECT_EQ(registry.GetProfileString("Setup", "LastPath"), folder.Data());
}

// Each signal test runs twice, once with SIGTERM and once with SIGINT.
INSTANTIATE_TEST_SUITE_P(TermAndInt, LifecycleTest, ::testing::Values(SIGTERM, SIGINT));

TEST(LifecycleStartTest, AFreshFolderGetsTheShippedLanguagesAndASignalEndsTheLanguageDialog) {
    test::TestFolder folder;
    test::RunningProgram program(folder);
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return folder.Exists("Italiano.lng"); }));
    EXPECT_TRUE(folder.Exists("English.lng"));
    // The language files appear before the dialog; the pause lets the program reach it before the
    // signal arrives.
    QThread::msleep(300);
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_FALSE(CIni(folder.Path("Olvane.ini")).HasKey("Setup", "Version"));  // no panel
}

}  // namespace
}  // namespace olvane
