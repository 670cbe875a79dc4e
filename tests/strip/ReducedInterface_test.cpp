/*
 * Tests the strip over an opened Dummy-rig panel. Opening and closing store its place under
 * "Mini", its on-top and custom-key toggles are stored under "CurrentSet", it mirrors the panel's
 * notifications, and its buttons go to the radio. StripFixture records the custom keys' show and
 * hide requests and the panel's HideToolWindows signals for the tests to check.
 */
#include <gtest/gtest.h>

#include "customkeys/CustomKeys.h"
#include "links/MessageCommands.h"
#include "panel/ControlIds.h"
#include "panel/ManualInput.h"
#include "strip/ReducedInterface.h"
#include "support/PanelFixture.h"
#include "support/QtPrinters.h"

namespace olvane {
namespace {

// An opened panel on the Dummy rig with the strip and the custom keys, recording what the
// strip asks of the windows.
struct StripFixture {
    // Members are built before the body runs, so the keys and the strip already exist when the
    // panel is opened here.
    explicit StripFixture(const QByteArray& more = {}) : f(test::kDummySetup, more) {
        EXPECT_TRUE(f.OpenPanel());
        QObject::connect(&keys, &CustomKeys::ShowRequested, [this] { keyWindow << "show"; });
        QObject::connect(&keys, &CustomKeys::HideRequested, [this] { keyWindow << "hide"; });
        QObject::connect(f.panel.get(), &Panel::HideToolWindows, [this] { ++toolsHidden; });
    }
    test::PanelFixture f;
    CustomKeys keys{*f.app, [](const QByteArray&) { return 0; }};
    ReducedInterface strip{*f.panel, f.links->Messages(), &keys};
    QStringList keyWindow;
    int toolsHidden = 0;
    const QRect panelRect{100, 80, 800, 600};
};

// The first opening takes the panel's top-left corner and hides the tool windows once.
TEST(ReducedInterfaceTest, OpensWhereItWasOrOnThePanelAndHidesTheRest) {
    StripFixture s;
    int opened = 0;
    QObject::connect(&s.strip, &ReducedInterface::Opened, [&] { ++opened; });
    s.strip.Open(s.panelRect);
    EXPECT_TRUE(s.strip.Active());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(s.toolsHidden, 1);
    EXPECT_EQ(s.keyWindow, QStringList({"hide"}));  // "MiniCustomKey" is 0: keys stay hidden
    EXPECT_EQ(s.strip.Position(), QPoint(100, 80));
    EXPECT_EQ(s.strip.Caption(), s.f.panel->Caption());
    EXPECT_EQ(s.strip.Frequency(), s.f.State().displayFrequency);

    // Full stores the rectangle of a strip shown normally; the next opening starts there.
    s.strip.SetWindowState(true, false, false, QRect(-30, 700, 600, 40));
    s.strip.Full();
    EXPECT_FALSE(s.strip.Active());
    EXPECT_EQ(s.keyWindow.last(), "show");  // back by its own rules
    // "Bottom" is the stored top plus the height: 700 + 40 = 740.
    EXPECT_EQ(s.f.app->GetProfileInt("Mini", "Bottom", 0), 740);
    s.strip.Open(s.panelRect);
    // The stored left of -30 is off the screen, so the strip goes to the panel's right edge, 100 +
    // 800 = 900, and keeps the top of 700.
    EXPECT_EQ(s.strip.Position(), QPoint(900, 700));  // off the left: the panel's right edge
    s.strip.SetWindowState(true, true, false, QRect(5, 5, 600, 40));
    s.strip.Full();  // minimised: the stored place stays
    EXPECT_EQ(s.f.app->GetProfileInt("Mini", "Left", 0), -30);
}

// Each toggle is written to the ini at once, and Open reads both back.
TEST(ReducedInterfaceTest, TopAndCustomKeysAreStoredAndFollowed) {
    StripFixture s;
    s.strip.Open(s.panelRect);
    EXPECT_FALSE(s.strip.OnTop());
    s.strip.ToggleTop();
    EXPECT_TRUE(s.strip.OnTop());
    EXPECT_EQ(s.f.Ini().GetInt("CurrentSet", "MiniOnTop", -1), 1);

    s.keyWindow.clear();
    s.strip.ToggleCustomKeys();
    EXPECT_TRUE(s.strip.CustomKeysLit());
    EXPECT_FALSE(s.strip.CustomKeysHiddenWithStrip());
    EXPECT_EQ(s.keyWindow, QStringList({"show"}));
    EXPECT_EQ(s.f.Ini().GetInt("CurrentSet", "MiniCustomKey", -1), 1);
    s.strip.Full();
    s.keyWindow.clear();
    s.strip.Open(s.panelRect);  // both come back lit at the next opening
    EXPECT_TRUE(s.strip.OnTop());
    EXPECT_EQ(s.keyWindow, QStringList({"show"}));
}

// With Setup/CustomKey at 0, the stored MiniCustomKey=1 neither shows the keys nor changes when
// toggled.
TEST(ReducedInterfaceTest, WithoutTheCustomKeyOptionTheKeysNeverShow) {
    StripFixture s("[CurrentSet]\r\nMiniCustomKey=1\r\n");
    s.f.Ini().WriteInt("Setup", "CustomKey", 0);
    s.strip.Open(s.panelRect);
    EXPECT_FALSE(s.strip.CustomKeysEnabled());
    s.strip.ToggleCustomKeys();  // a disabled button does nothing
    EXPECT_EQ(s.f.Ini().GetInt("CurrentSet", "MiniCustomKey", -1), 1);
    EXPECT_FALSE(s.keyWindow.contains("show"));
}

TEST(ReducedInterfaceTest, MirrorsThePanelsNotifications) {
    StripFixture s;
    s.strip.Open(s.panelRect);
    MessageCommands& m = s.f.links->Messages();
    int changes = 0;
    QObject::connect(&s.strip, &ReducedInterface::Changed, [&] { ++changes; });
    // These event codes change nothing the strip shows, so no Changed signal is sent.
    for (int code : {6, 75, 103}) m.NotifyPanelEvent(code, 1);  // not the strip's
    EXPECT_EQ(changes, 0);

    m.NotifyPanelEvent(0, 7074000);
    EXPECT_EQ(s.strip.Frequency(), 7074000);
    m.NotifyPanelEvent(2, 4);
    EXPECT_EQ(s.strip.ModeCaption(), "CW");
    m.NotifyPanelEvent(10, 1);
    EXPECT_EQ(s.strip.LitVfo(), 2);
    m.NotifyPanelEvent(90, 1);
    EXPECT_EQ(s.strip.LitVfo(), 3);
    s.f.Controls().SetCaption(ctl::kAtt, "12");
    m.NotifyPanelEvent(22, 1);
    EXPECT_EQ(s.strip.AttCaption(), "12");
    const struct {
        int value;
        const char* text;
    } meters[] = {{0, "S 0"}, {9, "S 9"}, {10, "S 9+10"}, {11, "S 9+20"}, {15, "S 9+60"}};
    for (const auto& meter : meters) {
        m.NotifyPanelEvent(20, meter.value);
        EXPECT_EQ(s.strip.SMeterText(), meter.text) << meter.value;
    }
}

// SelectVfo and ChooseFilter reach the radio as the panel events {10, 1} and {4, 1}.
TEST(ReducedInterfaceTest, ButtonsGoToTheRadioThroughThePanel) {
    StripFixture s;
    s.strip.Open(s.panelRect);
    s.f.TakeEvents();
    s.strip.SelectVfo(2);
    s.strip.ChooseFilter(1);
    const auto events = s.f.TakeEvents();
    EXPECT_TRUE(events.contains({10, 1}));
    EXPECT_TRUE(events.contains({4, 1}));
    EXPECT_EQ(s.strip.LitVfo(), 2);
    // The Filter caption follows each choice at once, as the panel shows it.
    for (int code : {3, 1, 2}) {
        s.strip.ChooseFilter(code);
        // The caption is text resource 1392 plus the filter code, the same one the panel's Filter
        // control shows.
        EXPECT_EQ(s.strip.FilterCaption(), s.f.app->LoadText(1392 + code)) << code;
        EXPECT_EQ(s.strip.FilterCaption(), s.f.Controls().Caption(ctl::kFilter)) << code;
    }

    // The manual input: a value within the tuning limits is shown and written.
    s.f.app->Dialogs().On<ManualInput>([](ManualInput& input) {
        input.value = 3573000;
        return 1;
    });
    s.strip.ManualInput();
    EXPECT_EQ(s.strip.Frequency(), 3573000);
    EXPECT_EQ(s.f.State().currentFrequency, 3573000);
    // A value one above the upper limit is refused, and the written frequency stays at 3573000.
    s.f.app->Dialogs().On<ManualInput>([&s](ManualInput& input) {
        input.value = s.f.State().upperLimit + 1;
        return 1;
    });
    s.strip.ManualInput();
    EXPECT_EQ(s.f.State().currentFrequency, 3573000);
}

}  // namespace
}  // namespace olvane
