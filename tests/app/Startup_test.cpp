/*
 * Tests program start and shutdown by building COlvaneApp on a temporary folder, a scripted prompt
 * and a fake shell that records which dialogs and windows it was asked to show. InitInstance runs
 * the whole start, from restoring backup files and reading the INI through the language choice to
 * running the panel, and returns 0 on a normal end or 1 when it must stop. Other tests call single
 * steps directly: finishing a restore, resetting window places, the write test, the restore of the
 * main window's place and the restart.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "support/FakeShell.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // The app takes its folders from the fixture's arguments, gets an empty environment and a
    // fixed executable path, and reports through the scripted prompt.
    std::unique_ptr<COlvaneApp> MakeApp() {
        return std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                            "/usr/bin/olvane", prompt);
    }
    // An INI that names English, the Dummy rig on port 1 and no audio, so a start asks for no
    // language.
    void ChooseEnglish() {
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                     "[AudioRecorder]\r\nAbilitato=0\r\n");
    }

    test::TestFolder folder;
    ScriptedPrompt prompt;
    test::FakeShell shell;
};

// With no Language key the dialog lists the shipped files by name; the fake shell picks Italiano,
// the choice is stored as its file name, texts then come from that file and the panel runs.
TEST_F(StartupTest, FirstStartOffersTheShippedLanguagesAndStoresTheChoice) {
    shell.chooseLanguage = "Italiano";
    folder.Write("Olvane.ini",
                 "[Setup]\r\nRTX=1\r\nPorta=1\r\n"
                 "[AudioRecorder]\r\nAbilitato=0\r\n");
    auto app = MakeApp();
    EXPECT_EQ(app->InitInstance(shell), 0);
    EXPECT_TRUE(shell.languageDialogShown);
    EXPECT_EQ(shell.languageEntries, QStringList({"English", "Italiano"}));
    EXPECT_TRUE(shell.panelRan);
    CIni ini(folder.Path("Olvane.ini"));
    EXPECT_EQ(ini.GetString("Setup", "Language"), "Italiano.lng");
    EXPECT_EQ(app->LoadText(1169), "Locale");
    EXPECT_EQ(app->FormatText(106, "IK0ABC", "Mario"),
              "Stazione radio : IK0ABC\nOperatore : Mario");
}

TEST_F(StartupTest, CancellingTheLanguageDialogEndsBeforeAnyWindow) {
    // A language file that does not exist also brings up the dialog; the fake shell picks none
    // here, so start ends with 0 before the panel and without any message.
    folder.Write("Olvane.ini", "[Setup]\r\nLanguage=Klingon.lng\r\n");
    auto app = MakeApp();
    EXPECT_EQ(app->InitInstance(shell), 0);
    EXPECT_TRUE(shell.languageDialogShown);
    EXPECT_FALSE(shell.panelRan);
    EXPECT_TRUE(prompt.Asked().isEmpty());
}

TEST_F(StartupTest, ALanguageThatNoLongerLoadsKeepsTheDialogAsking) {
    // A .lng file that is no language file is left out of the list.
    folder.Write("NotALanguage.lng", "some other file\r\n");
    auto app = MakeApp();
    app->Ini().SetPathName(folder.Path("Olvane.ini"));
    app->InstallShippedLanguages();
    LanguageChooser chooser(*app);
    ASSERT_EQ(chooser.Entries(), QStringList({"English", "Italiano"}));
    QFile::remove(folder.Path("Italiano.lng"));  // gone between listing and choosing
    chooser.Select(1);
    // A file that no longer loads is refused with a message and nothing is stored, so another
    // entry can still be picked.
    EXPECT_FALSE(chooser.Accept());
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_EQ(prompt.Asked()[0].text, "Error in the language file.\n\nPlease try again.");
    EXPECT_FALSE(app->Ini().HasKey("Setup", "Language"));

    chooser.Select(0);
    EXPECT_TRUE(chooser.Accept());
    EXPECT_EQ(app->Ini().GetString("Setup", "Language"), "English.lng");
    EXPECT_TRUE(chooser.Accept());  // the language already set is written again
}

TEST_F(StartupTest, RestoredFilesReplaceTheirOriginalsBeforeTheIniIsRead) {
    // Records the lists keep as they are when they are written back at the end.
    const QByteArray kRestoredSked =
        "203001071830 ~ Restored ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ "
        "\n";
    // The INI names a missing language while the .bkp names English, so no language dialog means
    // the restored INI was the one read.
    folder.Write("Olvane.ini", "[Setup]\r\nLanguage=Missing.lng\r\n");
    folder.Write("Olvane.bkp",
                 "[Setup]\r\nLanguage=English.lng\r\nNominativo=IK0RST\r\nRTX=1\r\nPorta=1\r\n"
                 "[AudioRecorder]\r\nAbilitato=0\r\n");
    // Each backup suffix maps to one file: .bkp to .ini, .da_ to .Dat, .me_ to .mem and .wa_ to
    // .wav, and the restored Split replaces the old one.
    folder.Write("Split.Dat", "old");
    folder.Write("Split.da_", "Restored ~ +1.000 ~ USB ~ 1\n");
    folder.Write("Skeds.da_", kRestoredSked);
    folder.Write("Ch.me_", "memories");
    folder.Write("Cq1.wa_", "RIFF");
    // What a run killed while saving or restoring leaves behind; a copy a person made stays.
    for (const char* left : {"Olvane.ini.AbCdEf", "Split.Dat.XXXXXX", "Skeds.Dat.qWeRty"})
        folder.Write(left, "half");
    folder.Write("Olvane.ini.backup", "a copy");
    // A staging folder left by an interrupted restore must go as well; its content is not used.
    QDir().mkpath(folder.Path(".restore-AbCdEf"));
    folder.Write(".restore-AbCdEf/Split.da_", "staged");
    auto app = MakeApp();
    EXPECT_EQ(app->InitInstance(shell), 0);
    EXPECT_FALSE(shell.languageDialogShown);  // the restored INI names English
    EXPECT_EQ(folder.Read("Split.Dat"), "Restored ~ +1.000 ~ USB ~ 1\n");
    EXPECT_EQ(folder.Read("Skeds.Dat"), kRestoredSked);
    EXPECT_EQ(folder.Read("Ch.mem"), "memories");
    EXPECT_EQ(folder.Read("Cq1.wav"), "RIFF");
    const QStringList left = QDir(folder.Data()).entryList({"*.bkp", "*.da_", "*.me_", "*.wa_"});
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    // No lower-case Split.dat is created beside Split.Dat.
    EXPECT_FALSE(QDir(folder.Data()).entryList(QDir::Files).contains("Split.dat"));
    EXPECT_EQ(CIni(folder.Path("Olvane.ini")).GetString("Setup", "Nominativo"), "IK0RST");
    // Among names with a six-character suffix only the person's copy is left; the temporary files
    // and the staging folder are gone.
    EXPECT_EQ(QDir(folder.Data()).entryList({"*.??????"}, QDir::Files | QDir::Dirs | QDir::Hidden),
              QStringList({"Olvane.ini.backup"}));
    EXPECT_FALSE(QFileInfo::exists(folder.Path(".restore-AbCdEf")));
}

TEST_F(StartupTest, AFailedRenameIsReportedAndTheOthersGoOn) {
    ChooseEnglish();
    // A folder with content named Locked.ini cannot be replaced by renaming Locked.bkp onto it.
    QDir().mkpath(folder.Path("Locked.ini/inner"));  // a folder cannot be replaced by a file
    folder.Write("Locked.bkp", "x");
    folder.Write("Split.da_", "restored");
    auto app = MakeApp();
    app->FinishRestore();
    // One message starting "Error: ", and Split.da_ is still restored after the failed rename.
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(prompt.Asked()[0].text.startsWith("Error: "));
    EXPECT_EQ(folder.Read("Split.Dat"), "restored");
}

TEST_F(StartupTest, ResetPositionForgetsPlacesAndWithOneAlsoFonts) {
    // ResetPosition 1 clears window places and fonts, 2 clears places only; both remove the flag
    // itself and leave sections such as CustomKey alone.
    for (int reset : {1, 2}) {
        ChooseEnglish();
        // A separate profile object on the same config folder writes the values before the app
        // exists and reads them after the reset.
        CMyCustomWinApp registry(folder.Config(), COlvaneApp::kRegistryBase);
        registry.WriteProfileInt("CurrentSet", "ResetPosition", reset);
        registry.WriteProfileInt("CurrentSet", "MainTop", 10);
        registry.WriteProfileInt("CurrentSet", "MainBottom", 300);
        registry.WriteProfileString("CurrentSet", "FontMain", "Courier");
        registry.WriteProfileInt("CurrentSet", "FontSizeMain", 12);
        registry.WriteProfileInt("Mini", "Left", 40);
        registry.WriteProfileInt("AudioRecorder", "Top", 40);
        registry.WriteProfileInt("CustomKey", "Top", 40);

        auto app = MakeApp();
        app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
        app->ResetWindowPositions();
        EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", -1), -1) << reset;
        EXPECT_EQ(registry.GetProfileInt("Mini", "Left", -1), -1) << reset;
        EXPECT_EQ(registry.GetProfileInt("AudioRecorder", "Top", -1), -1) << reset;
        EXPECT_EQ(registry.GetProfileInt("CustomKey", "Top", -1), 40) << reset;
        EXPECT_EQ(registry.GetProfileInt("CurrentSet", "ResetPosition", -1), -1) << reset;
        const bool fontsKept = reset == 2;
        EXPECT_EQ(registry.GetProfileString("CurrentSet", "FontMain", "gone") == "Courier",
                  fontsKept);
        EXPECT_EQ(registry.GetProfileInt("CurrentSet", "FontSizeMain", -1) == 12, fontsKept);
    }
}

TEST_F(StartupTest, ASettingsFileThatIsNoFileStopsTheProgramNamingIt) {
    // A folder in the INI file's place: neither read nor replaced, for any user, root included.
    QDir().mkpath(folder.Path("Olvane.ini/x"));
    shell.chooseLanguage = "English";
    auto app = MakeApp();
    // Start returns 1, the panel never runs, one error message names the file, and the folder is
    // left as it is.
    EXPECT_EQ(app->InitInstance(shell), 1);
    EXPECT_FALSE(shell.panelRan);
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(prompt.Asked()[0].text.contains("Olvane.ini is not a regular file"));
    EXPECT_TRUE(prompt.Asked()[0].text.contains("cannot run without its settings file"));
    EXPECT_EQ(prompt.Asked()[0].style & mb::kIconMask, mb::kIconError);
    EXPECT_TRUE(QFileInfo(folder.Path("Olvane.ini/x")).isDir()) << "left as it is";
}

TEST_F(StartupTest, WriteTestFailsWhereNoFileCanBeCreated) {
    // procfs refuses new files to every user.
    auto app = std::make_unique<COlvaneApp>(
        QStringList{"olvane", "--data-dir", "/proc/self/", "--config-dir", folder.Config()},
        QProcessEnvironment(), "/usr/bin/olvane", prompt);
    EXPECT_FALSE(app->WritePermissionTest());
}

TEST_F(StartupTest, AFreshFolderThatCannotBeMadeIsNamedBeforeTheLanguageIsAsked) {
    folder.Write("file", "x");
    // The data folder would lie under a plain file, so it cannot be created; start stops with 1
    // and names the folder before any language dialog.
    const QString data = folder.Path("file/olvane/");
    COlvaneApp app({"olvane", "--data-dir", data, "--config-dir", folder.Config()},
                   QProcessEnvironment(), "/usr/bin/olvane", prompt);
    EXPECT_EQ(app.InitInstance(shell), 1);
    EXPECT_FALSE(shell.languageDialogShown);
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(prompt.Asked()[0].text.startsWith("The program is installed to a folder"));
    EXPECT_TRUE(prompt.Asked()[0].text.contains(folder.Path("file/olvane")));
}

TEST_F(StartupTest, WriteTestNeverTruncatesAFileOfTheSameName) {
    // Every name the probe may pick is taken by a file of the user's.
    for (int n = 1; n <= 32767; ++n) folder.Write(QString("%1.dat").arg(n), "keep");
    auto app = MakeApp();
    app->WritePermissionTest();
    for (int n : {1, 77, 16384, 32767})
        EXPECT_EQ(folder.Read(QString("%1.dat").arg(n)), "keep") << n;
    EXPECT_EQ(QDir(folder.Data()).entryList({"*.dat"}).size(), 32767);
}

TEST_F(StartupTest, WriteTestPassesAndLeavesNoProbeFile) {
    ChooseEnglish();
    auto app = MakeApp();
    app->Ini().SetPathName(folder.Path("Olvane.ini"));
    EXPECT_TRUE(app->WritePermissionTest());
    // The probe file is removed again, and TestWrite in the INI holds a positive value.
    EXPECT_TRUE(QDir(folder.Data()).entryList({"*.dat"}).isEmpty());
    EXPECT_GT(app->Ini().GetInt("Setup", "TestWrite", 0), 0);
}

TEST_F(StartupTest, RunningAndExitingSavesThePanelAndPublishesTheFolder) {
    ChooseEnglish();
    folder.Write("Olvane.ini",
                 "[Setup]\r\nLanguage=English.lng\r\nNominativo=IK0ABC\r\nRTX=1\r\nPorta=1\r\n"
                 "[CurrentSet]\r\nChild=12\r\n[AudioRecorder]\r\nAbilitato=0\r\n");
    // The shutdown's settings reach the file in one atomic replacement.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch is added only once the panel runs, so just the renames made from then on, those of
    // the shutdown, are counted.
    shell.whilePanelRuns = [&](Panel& panel) {
        ::inotify_add_watch(watch, QFile::encodeName(folder.Data()).constData(), IN_MOVED_TO);
        EXPECT_EQ(panel.CurrentTab(), 8);  // an out-of-range page falls back to Info
        EXPECT_EQ(panel.StationText(), "Radio Station : IK0ABC\nOperator :  ");
        EXPECT_TRUE(panel.Caption().startsWith("Olvane - " + COlvaneApp::ProgramVersion() + " - "));
        panel.SetCurrentTab(2);
        // Stored as top 50, bottom 50 + 400 = 450, left 100 and right 100 + 700 = 800.
        panel.SetWindowState(true, false, false, QRect(100, 50, 700, 400));
    };
    auto app = MakeApp();
    EXPECT_EQ(app->InitInstance(shell), 0);
    ASSERT_TRUE(shell.panelOpened);
    int replaced = 0;
    // The buffer is aligned so each record can be read as an inotify_event; the non-blocking read
    // stops returning data once every queued event is taken.
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len && QByteArray(event->name) == "Olvane.ini") ++replaced;
            // Each record is the fixed header followed by len bytes of name.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    // Exactly one rename onto Olvane.ini: the shutdown replaced the file once, not in place nor
    // several times.
    EXPECT_EQ(replaced, 1);
    CIni ini(folder.Path("Olvane.ini"));
    // The page chosen in the panel is stored as Child.
    EXPECT_EQ(ini.GetInt("CurrentSet", "Child", -1), 2);
    EXPECT_EQ(ini.GetInt("Setup", "DelayMemory", -1), 500);
    EXPECT_EQ(ini.GetString("Setup", "Version"), COlvaneApp::ProgramVersion());
    CMyCustomWinApp registry(folder.Config(), COlvaneApp::kRegistryBase);
    // The data folder and the executable are published in the profile as LastPath and LastExe.
    EXPECT_EQ(registry.GetProfileString("Setup", "LastPath"), folder.Data());
    EXPECT_EQ(registry.GetProfileString("Setup", "LastExe"), "/usr/bin/olvane");
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", 0), 50);
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainBottom", 0), 450);
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainLeft", 0), 100);
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainRight", 0), 800);
}

TEST_F(StartupTest, TheMainWindowReturnsOnlyToAPlaceInsideTheDesktop) {
    const QRect desktop(0, 0, 1920, 1080);
    // Refused: top and bottom both 0, a top of -5, a bottom of 1081 past the desktop's 1080.
    // Accepted: a bottom of exactly 1080 and a left of -50. A restored place is the point (left,
    // top).
    const struct {
        int top, bottom, left;
        bool restored;
    } cases[] = {
        {0, 0, 300, false},    {20, 620, 300, true}, {-5, 500, 300, false},
        {100, 1081, 0, false}, {100, 1080, 0, true}, {0, 400, -50, true},
    };
    ChooseEnglish();
    auto app = MakeApp();
    app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
    Panel panel(*app);
    for (const auto& c : cases) {
        app->WriteProfileInt("CurrentSet", "MainTop", c.top);
        app->WriteProfileInt("CurrentSet", "MainBottom", c.bottom);
        app->WriteProfileInt("CurrentSet", "MainLeft", c.left);
        auto place = panel.SavedWindowPlace(desktop);
        EXPECT_EQ(place.has_value(), c.restored) << c.top << ".." << c.bottom;
        if (place) {
            EXPECT_EQ(*place, QPoint(c.left, c.top));
        }
    }
}

TEST_F(StartupTest, WindowRectIsNotSavedWhenMinimisedOrMaximised) {
    ChooseEnglish();
    shell.whilePanelRuns = [](Panel& panel) {
        // With the second state flag set the given rect is not stored, so MainTop stays absent.
        panel.SetWindowState(true, true, false, QRect(100, 50, 700, 400));
    };
    auto app = MakeApp();
    app->InitInstance(shell);
    CMyCustomWinApp registry(folder.Config(), COlvaneApp::kRegistryBase);
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", -1), -1);
}

// A restart starts one successor per run, and none once the program is closing.
TEST_F(StartupTest, RestartStartsOneSuccessorAndNoneWhenClosing) {
    {
        // /bin/true as executable makes any successor exit at once, and the restart lock file is
        // kept inside the test folder.
        COlvaneApp app(folder.Arguments(), QProcessEnvironment(), "/bin/true", prompt);
        app.SetRestartLockPath(folder.Path("restart.lock"));
        EXPECT_TRUE(app.Restart());
        // A second Restart in the same run is refused.
        EXPECT_FALSE(app.Restart());
    }
    COlvaneApp app(folder.Arguments(), QProcessEnvironment(), "/bin/true", prompt);
    app.SetRestartLockPath(folder.Path("restart.lock"));
    // Once the quit is requested no successor starts.
    app.RequestQuit();
    EXPECT_FALSE(app.Restart());
}

}  // namespace
}  // namespace olvane
