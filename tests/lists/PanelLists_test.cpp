// The panel's list pages on a real panel core: band stacking and the Bands page on hamlib's
// Dummy rig, and a split put on our IC-7300 emulator through hamlib.

#include <gtest/gtest.h>

#include "CivEmulator.h"
#include "lists/PanelLists.h"
#include "rig/ModeTable.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

class BandStackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        f.app->Dialogs().On<BandStackingChoice>([this](BandStackingChoice& dialog) {
            dialog.choice = answer;
            return answer == BandStackingChoice::kCancel ? kDialogRejected : kDialogAccepted;
        });
    }
    // The display at a frequency and a mode, as after the user's tuning.
    void TuneTo(int hz, const QString& mode) {
        f.panel->ApplyDisplayedFrequency(hz);
        f.panel->ChooseModeName(mode);
        ASSERT_EQ(f.State().modeIndex, ModeTable::IndexOfName(mode));
    }
    void Press(int register_, BandStackingChoice::Choice choice) {
        answer = choice;
        PanelLists::Of(*f.panel)->Stacking().OnButton(register_);
    }

    test::PanelFixture f;
    BandStackingChoice::Choice answer = BandStackingChoice::kCancel;
};

TEST_F(BandStackingTest, SavedRegisterRecallsFrequencyAndModeInItsOwnBand) {
    TuneTo(14200000, "USB");
    Press(2, BandStackingChoice::kSave);
    EXPECT_EQ(f.Ini().GetInt("Banda", "20_C2_freq", 0), 14200000);
    EXPECT_EQ(f.Ini().GetString("Banda", "20_C2_modo"), "USB");

    TuneTo(14010000, "CW");
    Press(2, BandStackingChoice::kCancel);
    EXPECT_EQ(f.State().displayFrequency, 14010000);
    Press(2, BandStackingChoice::kRecall);
    EXPECT_EQ(f.State().displayFrequency, 14200000);
    EXPECT_EQ(f.State().modeIndex, 1);  // USB
    EXPECT_EQ(f.links->Messages().Request(0, 0), 14200000);

    // Register 2 of 40 m is empty: nothing happens there.
    TuneTo(7100000, "LSB");
    Press(2, BandStackingChoice::kRecall);
    EXPECT_EQ(f.State().displayFrequency, 7100000);
}

TEST_F(BandStackingTest, ModesAreKeptByNameAndAModeTheRadioLacksLeavesTheMode) {
    // Registers written before hold the program's mode index; the Dummy has no packet modes.
    f.Ini().WriteString("Banda", "17_C1_freq", "18100000");
    f.Ini().WriteString("Banda", "17_C1_modo", "3");
    f.Ini().WriteString("Banda", "17_C3_freq", "18110000");
    f.Ini().WriteString("Banda", "17_C3_modo", "PKTUSB");
    f.panel->Bands().Load(f.Ini());
    EXPECT_EQ(f.panel->Bands().Row(5).stacking[0].mode, "CW");

    TuneTo(18120000, "USB");
    Press(1, BandStackingChoice::kRecall);
    EXPECT_EQ(f.State().displayFrequency, 18100000);
    EXPECT_EQ(f.State().modeIndex, 3);  // CW
    Press(3, BandStackingChoice::kRecall);
    EXPECT_EQ(f.State().displayFrequency, 18110000);
    EXPECT_EQ(f.State().modeIndex, 3);  // left as it was
}

TEST_F(BandStackingTest, OutsideEveryBandTheGeneralRowIsUsed) {
    TuneTo(15000000, "AM");
    EXPECT_EQ(f.panel->CurrentBand(), -1);
    Press(1, BandStackingChoice::kSave);
    EXPECT_EQ(f.Ini().GetInt("Banda", "General_C1_freq", 0), 15000000);
    EXPECT_EQ(f.Ini().GetString("Banda", "General_C1_modo"), "AM");
    EXPECT_FALSE(f.Ini().HasKey("Banda", "23_C1_freq"));

    // A register outside the tuning limits is not recalled.
    f.State().upperLimit = 14000000;
    TuneTo(10000000, "USB");
    Press(1, BandStackingChoice::kRecall);
    EXPECT_EQ(f.State().displayFrequency, 10000000);
}

TEST(BandScalesTest, PagesShowTheirBandsAndFollowTheFrequency) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    BandScales& scales = PanelLists::Of(*f.panel)->Scales();
    f.panel->Bands().Row(5).lastFrequency = 0;  // 17 m never used

    scales.ShowFrequency(7100000);  // nothing to show before the first painting
    scales.FirstPainting();
    EXPECT_EQ(scales.Page(), 1);
    EXPECT_EQ(scales.LabelText(0), "160mt");
    EXPECT_EQ(scales.LabelText(3), "30mt");
    EXPECT_EQ(scales.ScaleAt(2).low, 7000000);
    EXPECT_EQ(scales.ScaleAt(2).high, 7300000);

    f.panel->ApplyDisplayedFrequency(7123000);  // the tuning scale feeds the page
    EXPECT_EQ(scales.ScaleAt(2).position, 7123000);
    const int position160 = scales.ScaleAt(0).position;
    scales.ShowFrequency(7000000);  // the band's own lower limit: strictly inside only
    EXPECT_EQ(scales.ScaleAt(2).position, 7123000);
    EXPECT_EQ(scales.ScaleAt(0).position, position160);

    scales.ShowPage(2);
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "Bande", 0), 2);
    EXPECT_EQ(scales.LabelText(1), "17mt");
    EXPECT_EQ(scales.ScaleAt(1).position, 18118000);  // the middle of 17 m

    scales.ShowPage(3);
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "Bande", 0), 3);
    EXPECT_EQ(scales.LabelText(3), "70cm");
    scales.RecallLabel(0);
    EXPECT_EQ(f.links->Messages().Request(0, 0), 28500000);
    scales.ScaleReleased(1, 50200000);
    EXPECT_EQ(f.State().displayFrequency, 50200000);
}

TEST(BandScalesTest, TheStoredPageComesBackAtTheFirstPainting) {
    test::PanelFixture f(test::kDummySetup, "[CurrentSet]\r\nBande=3\r\n");
    BandScales& scales = PanelLists::Of(*f.panel)->Scales();
    scales.FirstPainting();
    EXPECT_EQ(scales.Page(), 3);
    scales.ShowPage(1);
    scales.FirstPainting();  // once only
    EXPECT_EQ(scales.Page(), 1);
}

TEST(PanelSplitTest, ASplitGoesOnTheRadioAndThePanelShowsIt) {
    civemu::CivEmulator radio(civemu::CivEmulator::Options{0x94, true, 7050000});
    radio.start();
    test::PanelFixture f(
        "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
        "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nIndirizzo=148\r\nRetryInt=200\r\n"
        "Retries=0\r\nLog=trace.txt\r\n");
    ASSERT_TRUE(f.OpenPanel());
    f.panel->SelectVfo(1);
    SplitList& splits = PanelLists::Of(*f.panel)->Splits();
    EXPECT_TRUE(splits.Modes().contains("PKTUSB"));  // the IC-7300's menu, from the probe
    f.folder.Write("Split.Dat", "Minus ~ -1.500 ~ USB ~ 1\n");
    splits.LoadSplits();
    ASSERT_EQ(splits.Fields().offset, -1500);

    splits.ActivateSplit();
    const civemu::RadioState state = radio.state();
    EXPECT_TRUE(state.split);
    EXPECT_EQ(state.vfo, civemu::Vfo::A);
    EXPECT_EQ(state.b.frequencyHz, 7048500u);
    EXPECT_EQ(state.b.mode, civemu::Mode::USB);
    EXPECT_EQ(state.a.frequencyHz, 7050000u);
    EXPECT_EQ(f.links->Messages().Request(6, 0), 1);
    EXPECT_EQ(f.State().otherVfo.frequency, 7048500);
    EXPECT_EQ(f.State().otherVfo.modeText, "USB");
}

}  // namespace
}  // namespace olvane
