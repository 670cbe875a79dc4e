/*
 * Drives a LimitsDialog on a BandTable and PanelState, with a scripted prompt supplying the user's
 * answers. The dialog gets two callbacks: one returns the range member as the radio's receive
 * range, and one counts refreshes. The tests cover a page refusing to be left while invalid, the
 * order of a page's checks, cancelling with unsaved changes, saving, restoring defaults and
 * reading limits from the radio.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "lists/LimitsDialog.h"
#include "panel/PanelState.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

using LD = LimitsDialog;

class LimitsDialogTest : public ::testing::Test {
protected:
    // The ini path is set before any dialog opens, so every key a test reads or writes lives in
    // the test folder. The state starts with limits of 30000 to 469999999, the same values
    // RestoreDefault falls back to.
    LimitsDialogTest() : app(folder.Arguments(), QProcessEnvironment(), "/usr/bin/olvane", prompt) {
        app.Ini().SetPathName(folder.Path("Olvane.ini"));
        state.lowerLimit = 30000;
        state.upperLimit = 469999999;
    }
    // Each call builds a new dialog. The range lambda reads the member every time it is called, so
    // a test can change range before restoring defaults.
    std::unique_ptr<LimitsDialog> Open() {
        return std::make_unique<LimitsDialog>(
            app, bands, state, [this] { return range; }, [this] { ++refreshes; });
    }
    // True only when the latest question asked was the invalid-value message.
    bool AskedNotValid() const {
        return !prompt.Asked().isEmpty() &&
               prompt.Asked().back().text == "The new value is not valid";
    }

    test::TestFolder folder;
    ScriptedPrompt prompt;
    COlvaneApp app;
    BandTable bands;
    PanelState state;
    std::pair<int, int> range{100000, 60000000};
    int refreshes = 0;
};

TEST_F(LimitsDialogTest, ABandBelowTheCoverageCannotBeLeft) {
    auto d = Open();
    d->ChooseBand(2);
    d->SetValue(LD::kLowerLimit, 7000000);
    d->SetValue(LD::kBandLow, 6900000);
    // A refused band change returns the field to focus instead of 0, and the dialog stays on band
    // 2.
    EXPECT_EQ(d->ChooseBand(3), LD::kBandLow);
    EXPECT_TRUE(AskedNotValid());
    EXPECT_EQ(d->CurrentBand(), 2);
    EXPECT_EQ(d->Value(LD::kBandLow), 6900000);  // the page still shows what was typed
}

TEST_F(LimitsDialogTest, PageChecksInTheirOrder) {
    const struct {
        LD::Field field;
        int value;
        int named;
    } cases[] = {
        {LD::kBandHigh, 6000000, LD::kBandHigh}, {LD::kCwLow, 7100000, LD::kCwHigh},
        {LD::kLsbLow, 7400000, LD::kLsbHigh},    {LD::kUsbLow, 1, LD::kUsbHigh},
        {LD::kRttyLow, 7050000, LD::kRttyHigh},  {LD::kFmLow, 5, LD::kFmHigh},
    };
    // Each case opens a fresh dialog so that only one value is wrong. The expected field is at
    // times the partner of the field that was set, so the test fixes which field the check names.
    for (const auto& c : cases) {
        auto d = Open();
        d->ChooseBand(2);
        d->SetValue(c.field, c.value);
        EXPECT_EQ(d->ValidateBandPage(), c.named) << c.field;
    }
}

TEST_F(LimitsDialogTest, ChangesStayInTheWorkingCopyAndCancelAsksBeforeLosingThem) {
    auto d = Open();
    EXPECT_TRUE(d->Cancel().close);  // nothing changed: no question
    EXPECT_TRUE(prompt.Asked().isEmpty());

    d->ChooseBand(4);
    d->SetValue(LD::kCwHigh, 14080000);
    // Leaving and coming back keeps the typed value in the dialog's copy, and a valid page returns
    // 0.
    EXPECT_EQ(d->ChooseBand(6), 0);
    EXPECT_EQ(d->ChooseBand(4), 0);
    EXPECT_EQ(d->Value(LD::kCwHigh), 14080000);

    // No keeps the dialog open. Yes closes it without writing the table or the ini, so row 4 keeps
    // its built-in CW high of 14090000.
    prompt.Answer(IDNO);
    EXPECT_FALSE(d->Cancel().close);
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_EQ(prompt.Asked()[0].text, "Close the window loosing the changes?");
    EXPECT_EQ(prompt.Asked()[0].style, mb::kIconWarning | mb::kYesNo | mb::kDefaultButton2);
    prompt.Answer(IDYES);
    EXPECT_TRUE(d->Cancel().close);
    EXPECT_EQ(bands.Row(4).limits.cw.high, 14090000);  // nothing saved
    EXPECT_FALSE(app.Ini().HasKey("Banda", "20_limite_upCW"));
}

TEST_F(LimitsDialogTest, SaveChecksTheCoverageFirstThenWritesEverything) {
    auto d = Open();
    // 500000000 is above the state's upper limit of 469999999. Save therefore stops at the
    // coverage check, before its own question, and returns the lower-limit field for focus.
    d->SetValue(LD::kLowerLimit, 500000000);
    prompt.Answer(IDYES);
    LD::Outcome outcome = d->Save();
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(outcome.focus, LD::kLowerLimit);
    EXPECT_TRUE(AskedNotValid());

    d->SetValue(LD::kLowerLimit, 100000);
    d->ChooseBand(4);
    d->SetValue(LD::kCwHigh, 14080000);
    // Save asks before writing. After Yes it writes the band rows, the General row's limits and
    // both Setup coverage keys, and calls refresh once.
    prompt.Answer(IDNO);
    EXPECT_FALSE(d->Save().close);  // "Save these settings?" answered No
    prompt.Answer(IDYES);
    EXPECT_TRUE(d->Save().close);
    EXPECT_EQ(bands.Row(4).limits.cw.high, 14080000);
    EXPECT_EQ(app.Ini().GetInt("Banda", "20_limite_upCW", 0), 14080000);
    EXPECT_EQ(app.Ini().GetInt("Banda", "General_limite_down", 0), 30000);
    EXPECT_EQ(app.Ini().GetInt("Setup", "LimiteInferiore", 0), 100000);
    EXPECT_EQ(app.Ini().GetInt("Setup", "LimiteSuperiore", 0), 469999999);
    EXPECT_EQ(state.lowerLimit, 30000);  // the panel keeps its limits until the next connection
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LimitsDialogTest, RestoreDefaultRemovesTheKeysAndReadsTheRadio) {
    // Saved limits and a stored LimiteInferiore must both be gone after restoring. The dialog then
    // takes the range callback's 100000 to 60000000, and a range of 0 to 0 falls back to 30000 and
    // 469999999.
    bands.Row(4).limits.cw.high = 14080000;
    bands.SaveLimits(app.Ini());
    app.Ini().WriteInt("Setup", "LimiteInferiore", 123);
    auto d = Open();
    prompt.Answer(IDYES);
    d->RestoreDefault();
    EXPECT_FALSE(app.Ini().HasKey("Banda", "20_limite_upCW"));
    EXPECT_EQ(bands.Row(4).limits.cw.high, 14090000);
    EXPECT_EQ(state.lowerLimit, 100000);  // the model's range, written back by Read from RTX
    EXPECT_EQ(state.upperLimit, 60000000);
    EXPECT_EQ(d->Value(LD::kLowerLimit), 100000);

    range = {0, 0};  // a model without a receive range
    app.Ini().DeleteKey("Setup", "LimiteInferiore");
    app.Ini().DeleteKey("Setup", "LimiteSuperiore");
    auto again = Open();
    prompt.Answer(IDYES);
    again->RestoreDefault();
    EXPECT_EQ(state.lowerLimit, 30000);
    EXPECT_EQ(state.upperLimit, 469999999);
}

TEST_F(LimitsDialogTest, ReadFromRtxPrefersTheStoredLimits) {
    // The stored Setup keys win over the range callback, which would give 100000 to 60000000.
    app.Ini().WriteInt("Setup", "LimiteInferiore", 1800000);
    app.Ini().WriteInt("Setup", "LimiteSuperiore", 54000000);
    auto d = Open();
    d->ReadFromRtx();
    EXPECT_EQ(d->Value(LD::kLowerLimit), 1800000);
    EXPECT_EQ(d->Value(LD::kUpperLimit), 54000000);
    // Row 13 cannot be chosen, so the band stays at index 0 and 0 is returned.
    EXPECT_EQ(d->ChooseBand(13), 0);  // the General row is not in the list
    EXPECT_EQ(d->CurrentBand(), 0);
}

}  // namespace
}  // namespace olvane
