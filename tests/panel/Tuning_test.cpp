/*
 * Tests how the panel tunes: steps held inside the tuning limits, the wheel and keys on single
 * digits, the not-ready guard, typed values, modes chosen for outside frequencies, band tracking
 * and manual input. SetUp opens a panel for each test. Results are checked both in the panel
 * state's displayFrequency and in what the radio link reports through GetFreq and GetMode, so a
 * value that is shown but never written fails.
 */
#include <gtest/gtest.h>

#include "panel/ControlIds.h"
#include "panel/ManualInput.h"
#include "rig/ModeTable.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

class TuningTest : public ::testing::Test {
protected:
    // ASSERT in SetUp skips the test body if opening fails. Calling NewTraceLines here drops the
    // lines written while opening, so a later call returns only what the test itself caused.
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        f.NewTraceLines();
    }
    int Display() { return f.State().displayFrequency; }
    // What the radio itself is tuned to.
    int RadioFrequency() {
        // hz starts at 0, which is what comes back if GetFreq leaves it unwritten; the cast drops
        // any fraction of a hertz.
        double hz = 0;
        f.panel->Connection().Link().GetFreq(&hz);
        return static_cast<int>(hz);
    }
    int RadioMode() {
        rmode_t mode;
        pbwidth_t width;
        f.panel->Connection().Link().GetMode(&mode, &width);
        // Maps the hamlib mode bit back to the panel's own mode index, the same numbering that
        // State().modeIndex uses.
        return ModeTable::FromHamlib(mode);
    }
    test::PanelFixture f;
    Panel& P() { return *f.panel; }
};

TEST_F(TuningTest, StepsStopAtTheTuningLimits) {
    f.State().lowerLimit = 30000;
    P().ApplyDisplayedFrequency(14000000);
    // 14,000,000 minus 10,000,000 gives 4,000,000, which is inside the limits, so it reaches both
    // the display and the radio. Seven more steps of that size would go far below zero but stop at
    // the lower limit of 30,000.
    P().StepFrequency(-10000000);
    EXPECT_EQ(Display(), 4000000);
    EXPECT_EQ(RadioFrequency(), 4000000);
    for (int i = 0; i < 7; ++i) P().StepFrequency(-10000000);
    EXPECT_EQ(Display(), 30000);
    f.State().upperLimit = 470000000;
    P().ApplyDisplayedFrequency(469990000);
    P().StepFrequency(1000000000);  // no overflow past the upper limit
    EXPECT_EQ(Display(), 470000000);
}

// WheelStep(3, ...) moves the thousands digit, so three up steps take 7,000,000 to 7,003,000.
// Index -1 is ignored, and WheelStep(0, false) takes off 1. F5 acts only when released: it steps
// 10,000 up while Shift is held (7,012,999) and 10,000 down once Shift is released.
TEST_F(TuningTest, WheelAndKeysStepTheDigitTheyName) {
    P().ApplyDisplayedFrequency(7000000);
    for (int i = 0; i < 3; ++i) P().WheelStep(3, true);
    EXPECT_EQ(Display(), 7003000);
    P().WheelStep(-1, true);  // outside the digits
    P().WheelStep(0, false);
    EXPECT_EQ(Display(), 7002999);

    EXPECT_FALSE(P().OnKey(Qt::Key_Shift, true));
    EXPECT_FALSE(P().OnKey(Qt::Key_F5, true));
    EXPECT_EQ(Display(), 7002999);  // pressed, not yet released
    EXPECT_TRUE(P().OnKey(Qt::Key_F5, false));
    EXPECT_EQ(Display(), 7012999);
    P().OnKey(Qt::Key_Shift, false);
    P().OnKey(Qt::Key_F5, false);
    EXPECT_EQ(Display(), 7002999);
    EXPECT_EQ(RadioFrequency(), 7002999);
}

// Once panelNotReady is set, steps, the wheel and typed values leave the display unchanged and
// write no trace line.
TEST_F(TuningTest, NothingTunesWhileThePanelIsNotReady) {
    P().ApplyDisplayedFrequency(7000000);
    f.State().panelNotReady = true;
    f.NewTraceLines();
    P().StepFrequency(1000);
    P().WheelStep(3, true);
    P().ApplyDisplayedFrequency(14000000);
    EXPECT_EQ(Display(), 7000000);
    EXPECT_TRUE(f.NewTraceLines().isEmpty());
}

TEST_F(TuningTest, TypedValuesAreWrittenUnclamped) {
    // ApplyDisplayedFrequency does not clamp the way StepFrequency does, and the first trace line
    // it leaves is the write, "ScriviFrequenza".
    P().ApplyDisplayedFrequency(710);  // below the tuning limits: the radio decides
    EXPECT_EQ(Display(), 710);
    EXPECT_EQ(f.NewTraceLines().first(), "ScriviFrequenza");
}

TEST_F(TuningTest, FrequenciesFromOutsideChooseTheModeOfTheirSubBand) {
    const struct {
        int f;
        int mode;
    } cases[] = {{7030000, 3},  {7100000, 0},  {14074000, 3},
                 {14200000, 1}, {15000000, 1}, {5000000, 0}};
    for (const auto& c : cases) {
        // Empties the event list, so the first event recorded is this case's announcement {0,
        // frequency}.
        f.TakeEvents();
        P().SetFrequencyAutoMode(c.f);
        EXPECT_EQ(RadioFrequency(), c.f);
        EXPECT_EQ(RadioMode(), c.mode) << c.f;
        EXPECT_EQ(f.State().modeIndex, c.mode) << c.f;
        ASSERT_FALSE(f.events.isEmpty());
        EXPECT_EQ(f.events.first(), (QPair<int, int>{0, c.f}));  // the new frequency announced
    }
    // A second fixture with AutoMode=0 in its Cluster section: there, a frequency from outside
    // keeps the mode index it had.
    test::PanelFixture manual(test::kDummySetup, "[Cluster]\r\nAutoMode=0\r\n");
    ASSERT_TRUE(manual.OpenPanel());
    const int mode = manual.State().modeIndex;
    manual.panel->SetFrequencyAutoMode(7030000);
    EXPECT_EQ(manual.State().modeIndex, mode);
}

TEST_F(TuningTest, BandTrackingFollowsTheDisplay) {
    P().ApplyDisplayedFrequency(7100000);
    EXPECT_EQ(f.Controls().Caption(ctl::kBand), "40 mt 7MHz");
    EXPECT_EQ(P().CurrentBand(), 2);
    EXPECT_EQ(P().Bands().Row(2).lastFrequency, 7100000);
    EXPECT_EQ(P().Scale().Visible(), TuningScale::kBandScale);
    EXPECT_EQ(P().Scale().Start(), 7000000);
    // 15,100,000 lies in no band row, so the caption reads "General", CurrentBand is -1 and the
    // scale still moves with the display.
    P().ApplyDisplayedFrequency(15100000);
    EXPECT_EQ(f.Controls().Caption(ctl::kBand), "General");
    EXPECT_EQ(P().CurrentBand(), -1);
    EXPECT_EQ(P().Scale().Start(), 14600000);
    P().ScaleReleased(15300000);
    EXPECT_EQ(RadioFrequency(), 15300000);
}

TEST_F(TuningTest, ManualInputInsideTheLimitsOnly) {
    int shown = 0;
    int answer = 15000000;
    // The handler records the value the dialog would show, puts answer in its place and returns 1.
    // The answer 15,000,000 is applied; 10 lies below the lower limit and leaves the display as it
    // was.
    f.app->Dialogs().On<ManualInput>([&](ManualInput& input) {
        shown = input.value;
        input.value = answer;
        return 1;
    });
    P().ApplyDisplayedFrequency(7100000);
    P().ScaleManualInput();
    EXPECT_EQ(shown, 7100000);
    EXPECT_EQ(Display(), 15000000);
    answer = 10;  // below the lower limit: ignored
    P().ScaleManualInput();
    EXPECT_EQ(Display(), 15000000);
}

}  // namespace
}  // namespace olvane
