/*
 * Tests UtilityPage against a PanelFixture. It covers four areas: the tool window switches that
 * are written to the Setup section and announced through ToolWindowSwitched, the window position
 * reset that asks twice before restarting, the Startup action, and the update check's error when
 * its companion program is missing. Each test builds its own fixture. The fixture's prompt is told
 * its answer in advance with Answer, and it records every message box it shows in Asked, so the
 * tests can check both the choice and the wording.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "lists/StartupDialog.h"
#include "support/PanelFixture.h"
#include "support/QtPrinters.h"
#include "utility/UtilityPage.h"

namespace olvane {
namespace {

TEST(UtilityPageTest, ToolWindowSwitchesAreStoredAndAnnounced) {
    test::PanelFixture f;
    UtilityPage page(*f.panel, nullptr);
    QList<QPair<int, bool>> switched;
    // The slot appends each signal in the order it arrives, so the comparison below checks both
    // the contents and the sequence of the announcements.
    QObject::connect(&page, &UtilityPage::ToolWindowSwitched, [&](int window, bool on) {
        switched.append({window, on});
    });
    for (auto w : {UtilityPage::kAudioRecorder, UtilityPage::kPtt, UtilityPage::kCustomKeys})
        EXPECT_TRUE(page.ToolWindowOn(w));  // on by default
    page.SetToolWindow(UtilityPage::kPtt, false);
    page.SetToolWindow(UtilityPage::kCustomKeys, false);
    // A switched-off window is stored as 0, and -1 is the fallback for a missing key. AudioRec was
    // never switched, so it still reads -1: only the windows that were changed get a key written.
    EXPECT_EQ(f.Ini().GetInt("Setup", "PTT", -1), 0);
    EXPECT_EQ(f.Ini().GetInt("Setup", "CustomKey", -1), 0);
    EXPECT_EQ(f.Ini().GetInt("Setup", "AudioRec", -1), -1);
    // The PTT switch also reaches the panel state, not just the INI.
    EXPECT_FALSE(f.State().showPtt);
    EXPECT_EQ(switched, (QList<QPair<int, bool>>{{UtilityPage::kPtt, false},
                                                 {UtilityPage::kCustomKeys, false}}));
}

TEST(UtilityPageTest, PositionResetAsksThenRestarts) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    UtilityPage page(*f.panel, nullptr);
    // Declining the first question leaves ResetPosition at 0 and the panel running, so nothing is
    // stored and no restart happens.
    f.prompt.Answer(IDNO);
    page.ResetWindowPosition();
    EXPECT_EQ(f.app->GetProfileInt("CurrentSet", "ResetPosition", 0), 0);
    EXPECT_TRUE(f.panel->Running());

    f.prompt.Answer(IDYES);
    page.ResetWindowPosition();
    // Indexes 1 and 2 come from the second call, because index 0 is the question the declined call
    // already asked.
    EXPECT_EQ(f.prompt.Asked()[1].text, "Reset the window default position ?");
    EXPECT_EQ(f.prompt.Asked()[2].text,
              "To enable the new configuration, the program will be restarted.");
    // After the accepted reset, 2 is stored under CurrentSet/ResetPosition, exactly one restart is
    // requested, and the panel stops running.
    EXPECT_EQ(f.app->GetProfileInt("CurrentSet", "ResetPosition", 0), 2);
    EXPECT_EQ(f.panel->RestartRequest(), 1);
    EXPECT_FALSE(f.panel->Running());  // the program closed for its successor
}

TEST(UtilityPageTest, StartupOpensTheStartupDialog) {
    test::PanelFixture f;
    UtilityPage page(*f.panel, nullptr);
    int opened = 0;
    // The handler counts the opening and returns 0 through the comma operator, so the dialog is
    // answered without being shown.
    f.app->Dialogs().On<StartupDialog>([&](StartupDialog&) { return ++opened, 0; });
    page.Startup();
    EXPECT_EQ(opened, 1);
    // The dialog opens directly, with no question asked first.
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST(UtilityPageTest, AnUpdateCheckWithoutItsCompanionSaysSo) {
    test::PanelFixture f;
    UtilityPage page(*f.panel, nullptr);
    page.CheckForUpdate();  // no companion in the data folder
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text,
              f.app->FormatText(2229, f.folder.Path("VadiRide"),
                                QString::fromLocal8Bit(std::strerror(ENOENT))));
    EXPECT_EQ(f.prompt.Asked()[0].style & mb::kIconMask, mb::kIconError);
}

}  // namespace
}  // namespace olvane
