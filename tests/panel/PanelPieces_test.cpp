// The panel's self-contained pieces: the numeric display text, the function keys, the tuning
// scale window and the clocks.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <Qt>

#include "controls/NumEditBuffer.h"
#include "controls/PanelColours.h"
#include "panel/Clocks.h"
#include "panel/FunctionKeys.h"
#include "panel/TuningScale.h"
#include "panel/WheelNotches.h"
#include "support/QtPrinters.h"

namespace olvane {
namespace {

TEST(NumEditBufferTest, GroupsDigitsInThrees) {
    const struct {
        qint64 value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1.000"},
                 {14000000, "14.000.000"},
                 {1240000000, "1.240.000.000"},
                 {-600000, "-600.000"}};
    for (const auto& c : cases) EXPECT_EQ(NumEditBuffer::Grouped(c.value), c.text) << c.value;
}

TEST(NumEditBufferTest, TypingKeepsOnlyDigitsAndRegroups) {
    NumEditBuffer b;
    // Letters are dropped and the digits are regrouped after each keystroke, so "7a1b0" leaves
    // 710, too short for a separator.
    for (QChar c : QString("7a1b0")) b.Type(c);
    EXPECT_EQ(b.Text(), "710");
    EXPECT_EQ(b.Value(), 710);
    for (QChar c : QString("0000")) b.Type(c);
    // Four more zeros make 7100000, which needs two dots, and the cursor ends after the last of
    // the nine characters.
    EXPECT_EQ(b.Text(), "7.100.000");
    EXPECT_EQ(b.Cursor(), 9);

    b.SetCursor(2);  // after "7." : before the 1
    // The cursor is put back after the typed digit even though the dots moved: 74100000 regroups
    // as 74.100.000, where position 2 follows the 4.
    b.Type('4');
    EXPECT_EQ(b.Text(), "74.100.000");
    EXPECT_EQ(b.Cursor(), 2);  // still just after the typed digit
    b.Backspace();
    EXPECT_EQ(b.Text(), "7.100.000");
    b.SetCursor(2);
    b.Backspace();  // over the separator: removes the 7
    EXPECT_EQ(b.Text(), "100.000");

    b.SetValue(0);
    b.Type('5');  // a leading zero goes
    EXPECT_EQ(b.Text(), "5");
    b.Type('-');
    EXPECT_EQ(b.Text(), "-5");
    b.Type('+');
    EXPECT_EQ(b.Text(), "5");
}

TEST(NumEditBufferTest, DigitLimitPasteAndCopy) {
    NumEditBuffer b(9);
    // With room for nine digits, the paste keeps the first nine digits in order and skips dots,
    // spaces and letters: 123456789, shown as 123.456.789.
    b.Paste("1.234.567.890.123 Hz");
    EXPECT_EQ(b.Text(), "123.456.789");
    // Positions 0 to 7 cover "123.456", and the copy leaves the separator out.
    EXPECT_EQ(b.CopyText(0, 7), "123456");
    EXPECT_FALSE(b.Type(QChar(0x00E8)));  // an accented letter is dropped
}

TEST(NumEditBufferTest, AFullFieldOrATooLargeValueRefusesTheDigit) {
    NumEditBuffer full(9);
    full.SetValue(145500000);
    full.SetCursor(5);  // after "145.5"
    // The field already holds nine digits, so a tenth is refused and neither the text nor the
    // cursor moves.
    EXPECT_FALSE(full.Type('6'));
    EXPECT_EQ(full.Text(), "145.500.000");
    EXPECT_EQ(full.Cursor(), 5);

    NumEditBuffer hz(10);
    hz.SetMaximum(INT_MAX);
    hz.Paste("430000000");
    // Ten digits are allowed here, so the maximum decides: appending 0 would give 4300000000,
    // above INT_MAX.
    EXPECT_FALSE(hz.Type('0'));  // 4,300,000,000 does not fit
    EXPECT_EQ(hz.Value(), 430000000);
    hz.SetValue(214748364);
    // 214748364 followed by 7 is exactly 2147483647, so a value equal to the maximum is accepted.
    EXPECT_TRUE(hz.Type('7'));
    EXPECT_EQ(hz.Value(), INT_MAX);
}

TEST(WheelNotchesTest, SmallDeltasAddUpToOneStepPerNotch) {
    const struct {
        std::vector<int> deltas;
        int notches;
    } cases[] = {
        {{120}, 1},           {{-120}, -1}, {{15, 15, 15, 15, 15, 15, 15, 15}, 1},
        {{40, 40}, 0},        {{360}, 3},   {{60, 60, 60, 60}, 2},
        {{90, -60, -60}, -1},  // turning back starts over
    };
    for (const auto& c : cases) {
        WheelNotches wheel;
        int total = 0;
        // Add returns the notches each delta completes at 120 units apiece: eight 15s make one, 40
        // plus 40 leaves 80 and none, and in the last case the first -60 drops the 90 so the
        // second reaches -120.
        for (int d : c.deltas) total += wheel.Add(d);
        EXPECT_EQ(total, c.notches) << c.deltas.size();
    }
}

// Steps come only on release, and the shift state is kept inside keys between calls, so shift
// decides the sign of later steps.
TEST(FunctionKeysTest, ReleasedKeysStepShiftUpWithoutShiftDown) {
    FunctionKeys keys;
    bool handled = false;
    EXPECT_EQ(keys.OnKey(Qt::Key_F5, true, &handled), 0);  // a press alone does nothing
    EXPECT_FALSE(handled);
    EXPECT_EQ(keys.OnKey(Qt::Key_F5, false, &handled), -10000);
    EXPECT_TRUE(handled);
    keys.OnKey(Qt::Key_Shift, true);
    EXPECT_EQ(keys.OnKey(Qt::Key_F5, false), 10000);
    const struct {
        int key;
        int step;
    } cases[] = {{Qt::Key_F2, 10000000}, {Qt::Key_F3, 1000000}, {Qt::Key_F6, 1000},
                 {Qt::Key_F9, 1},        {Qt::Key_F1, 0},       {Qt::Key_F10, 0}};
    // F2 to F9 give powers of ten from 10,000,000 down to 1 (F5 is 10,000); keys outside that row
    // give 0.
    for (const auto& c : cases) EXPECT_EQ(keys.OnKey(c.key, false), c.step) << c.key;
    keys.OnKey(Qt::Key_Shift, false);
    EXPECT_EQ(keys.OnKey(Qt::Key_F9, false), -1);
}

// The general window is 1,000,000 Hz wide: 15100000 centres it at 14600000 to 15600000, a
// frequency past an edge moves it one window that way, one inside leaves it, and a far one
// (25000000) centres it again.
TEST(TuningScaleTest, GeneralCoverageMovesByWholeWindows) {
    TuningScale scale;
    const struct {
        int f;
        int start, end;
    } steps[] = {
        {15100000, 14600000, 15600000},
        {15700000, 15600000, 16600000},
        {15650000, 15600000, 16600000},
        {15500000, 14600000, 15600000},
        {25000000, 24500000, 25500000},
        {300000, 30000, 1030000},  // a start below 0 becomes the tuning lower limit
    };
    for (const auto& s : steps) {
        // The two -1 arguments ask for the general scale; the last replaces a negative start
        // (300000 minus 500000) while keeping the width, so the end becomes 1030000.
        EXPECT_TRUE(scale.Update(-1, -1, s.f, 30000));
        EXPECT_EQ(scale.Start(), s.start) << s.f;
        EXPECT_EQ(scale.End(), s.end) << s.f;
        EXPECT_EQ(scale.Position(), s.f);
        EXPECT_EQ(scale.Visible(), TuningScale::kGeneralScale);
    }
    EXPECT_FALSE(scale.Update(-1, -1, 300000, 30000));  // the same frequency: nothing to do
    // Given band edges, the band scale shows exactly those edges instead of a fixed-width window.
    EXPECT_TRUE(scale.Update(14000000, 14350000, 14074000, 30000));
    EXPECT_EQ(scale.Visible(), TuningScale::kBandScale);
    EXPECT_EQ(scale.Start(), 14000000);
    EXPECT_EQ(scale.End(), 14350000);
}

TEST(ClocksTest, UtcOffsetAndRunTime) {
    const QDateTime local(QDate(2026, 12, 12), QTime(23, 30));
    // Utc adds the offset in hours to the local time, so 23:30 plus 2 rolls into the next day at
    // 01:30, and -1 gives 22:30.
    EXPECT_EQ(Clocks::Utc(local, 2).toString("yyyyMMddHHmm"), "202612130130");
    EXPECT_EQ(Clocks::Utc(local, -1).toString("HH:mm"), "22:30");
    EXPECT_TRUE(Clocks::Line("Local", local).startsWith("Local --> 23:30  -  "));
    EXPECT_EQ(Clocks::TimeSpan(0), "0 - 00:00");
    // TimeSpan takes minutes: 3 days, 5 hours and 7 minutes is 4627, shown as days, then
    // zero-padded hours and minutes.
    EXPECT_EQ(Clocks::TimeSpan(3 * 24 * 60 + 5 * 60 + 7), "3 - 05:07");
}

}  // namespace
}  // namespace olvane

namespace olvane {
namespace {

TEST(PanelColoursTest, DerivedShadesStayWithinTheColourRange) {
    PanelColours c;
    c.background = {200, 0, 10};
    c.text = {230, 20, 90};
    // Light background adds 80 to each channel and clamps at 255: 200 would reach 280.
    EXPECT_EQ(c.LightBackground(), (Rgb{255, 80, 90}));
    // Light text adds 40 per channel, so 230 clamps to 255, 20 gives 60 and 90 gives 130.
    EXPECT_EQ(c.LightText(), (Rgb{255, 60, 130}));
    // Dark text subtracts 40 per channel and clamps at 0: 20 would become -20.
    EXPECT_EQ(c.DarkText(), (Rgb{190, 0, 50}));
}

}  // namespace
}  // namespace olvane
