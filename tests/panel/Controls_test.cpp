/*
 * Checks the radio panel's controls by making each user action through Panel and judging the lit
 * state and captions of controls, the status lines, stored setup values, prompts, taken events and
 * rig trace lines. Most tests run on a panel that PanelFixture opens with no setup given. The last
 * two open it on the serial port of an IC-7300 emulator, which is started first because the
 * fixture's setup needs the emulator's port path. TakeEvents and NewTraceLines drain what has
 * gathered, so each check sees only what the step under test produced.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "CivEmulator.h"
#include "panel/ControlIds.h"
#include "panel/VfoChoice.h"
#include "rig/ModeTable.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

class ControlsOnDummy : public ::testing::Test {
protected:
    // VFO A is selected and the trace and events left by opening are drained, so each test starts
    // on VFO A with nothing pending.
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        P().SelectVfo(1);
        f.NewTraceLines();
        f.TakeEvents();
    }
    Panel& P() { return *f.panel; }
    bool Traced(const QStringList& lines, const QString& label) { return lines.contains(label); }
    // Gives the position of the mode's name in the panel's mode menu, or -1 if the name is absent.
    // The cast narrows the list index to int.
    int MenuItem(const char* mode) { return static_cast<int>(f.State().menuModes.indexOf(mode)); }
    test::PanelFixture f;
};

TEST_F(ControlsOnDummy, SelectingVfoBRemembersVfoAInTheSecondLine) {
    P().ChooseMode(MenuItem("USB"));
    P().ChooseFilter(2);
    P().ApplyDisplayedFrequency(14074000);
    // Drains the events from the setup steps, so only those of the switch remain.
    f.TakeEvents();
    P().SelectVfo(2);
    EXPECT_TRUE(f.Controls().Lit(ctl::kVfoB));
    EXPECT_FALSE(f.Controls().Lit(ctl::kVfoA));
    EXPECT_EQ(f.Controls().Caption(ctl::kStatusLine2), "VFO-A : 14.074.000  USB NO");
    const auto events = f.TakeEvents();
    EXPECT_TRUE(events.contains(QPair<int, int>(10, 1)));
    EXPECT_TRUE(events.contains(QPair<int, int>(75, 2)));
    // The frequency of the VFO left behind is also kept in the panel state.
    EXPECT_EQ(f.State().otherVfo.frequency, 14074000);
}

TEST_F(ControlsOnDummy, StatusLinesNameModeVfoSplitAndFilter) {
    P().ChooseMode(MenuItem("USB"));
    P().ChooseFilter(2);
    P().ToggleSplit();
    EXPECT_TRUE(f.Controls().Lit(ctl::kSplit));
    // The line reads mode, VFO, split and the filter's short name, here NO for filter 2.
    EXPECT_EQ(f.Controls().Caption(ctl::kStatusLine1), "USB VFO-A SPL NO");
    EXPECT_TRUE(f.Controls().Caption(ctl::kStatusLine2).startsWith("VFO-B : "));
    EXPECT_TRUE(f.TakeEvents().contains(QPair<int, int>(6, 1)));
    P().ToggleSplit();
    EXPECT_FALSE(f.Controls().Lit(ctl::kSplit));
    // Switching split off reads the duplex state back from the radio.
    EXPECT_TRUE(Traced(f.NewTraceLines(), "LeggiDup"));
}

TEST_F(ControlsOnDummy, SplitAndDuplexExcludeEachOther) {
    P().ToggleDuplex(ctl::kDupPlus);
    EXPECT_TRUE(f.Controls().Lit(ctl::kDupPlus));
    EXPECT_TRUE(f.Controls().Caption(ctl::kStatusLine1).endsWith(" DUP+"));
    P().ToggleDuplex(ctl::kDupMinus);  // DUP- while DUP+ is lit
    EXPECT_TRUE(f.Controls().Lit(ctl::kDupMinus));
    EXPECT_FALSE(f.Controls().Lit(ctl::kDupPlus));
    // Split then clears whichever duplex button is lit.
    P().ToggleSplit();
    EXPECT_FALSE(f.Controls().Lit(ctl::kDupMinus));
    EXPECT_FALSE(f.Controls().Lit(ctl::kDupPlus));
}

TEST_F(ControlsOnDummy, FmReadsTheDuplexOtherModesClearIt) {
    // The button is lit only on screen, without any exchange, so changing the mode must be what
    // clears it.
    f.Controls().SetLit(ctl::kDupPlus, true);
    P().ChooseMode(MenuItem("USB"));
    EXPECT_FALSE(f.Controls().Lit(ctl::kDupPlus));
    // Only FM reads the duplex back; USB clears the button without a read.
    EXPECT_FALSE(Traced(f.NewTraceLines(), "LeggiDup"));
    P().ChooseMode(MenuItem("FM"));
    const QStringList trace = f.NewTraceLines();
    EXPECT_TRUE(Traced(trace, "LeggiDup"));
    EXPECT_EQ(trace.last(), "LeggiModo - Codice 0");  // the radio's answer comes last
    EXPECT_EQ(f.State().modeName, "FM");
    // Item 99 is past the end of the menu, so no mode is written and only the read of the mode and
    // its answer are traced.
    P().ChooseMode(99);  // no such item: nothing written, the mode read again
    EXPECT_EQ(f.NewTraceLines(), QStringList({"LeggiModo", "LeggiModo - Codice 0"}));
}

TEST_F(ControlsOnDummy, RecallingABandWithoutALastFrequencyWritesOnlyTheMode) {
    // With lastFrequency 0 the band has no frequency to recall, so only mode 3, checked as CW, and
    // the filter are written.
    P().Bands().Row(4).lastFrequency = 0;
    P().Bands().Row(4).lastMode = 3;
    P().Bands().Row(4).lastFilter = 1;
    P().RecallBand(4);
    const QStringList trace = f.NewTraceLines();
    EXPECT_FALSE(Traced(trace, "ScriviFrequenza"));
    EXPECT_TRUE(Traced(trace, "ScriviModo"));
    EXPECT_EQ(f.State().modeName, "CW");
    EXPECT_EQ(f.State().displayFrequency, 145000000);  // the refresh shows where the radio is

    P().RecallBand(2, 7020000);  // from the Bands page: a frequency inside the band
    EXPECT_EQ(f.State().displayFrequency, 7020000);
    EXPECT_EQ(f.Controls().Caption(ctl::kBand), "40 mt 7MHz");
    // 14 MHz lies outside band 2, so the band's last frequency is used, which the call just above
    // set to 7.020 MHz.
    P().RecallBand(2, 14000000);  // outside: the band's last frequency
    EXPECT_EQ(f.State().displayFrequency, 7020000);
}

TEST_F(ControlsOnDummy, FilterChoiceIsKeptByTheBand) {
    // 14.2 MHz falls in band row 4, which keeps the filter chosen next.
    P().ApplyDisplayedFrequency(14200000);
    P().ChooseFilter(3);
    EXPECT_EQ(f.Controls().Caption(ctl::kFilter), "Wide");
    EXPECT_EQ(P().Bands().Row(4).lastFilter, 3);
    EXPECT_TRUE(f.Controls().Caption(ctl::kStatusLine1).endsWith(" WI"));
}

TEST_F(ControlsOnDummy, LevelMenusWriteTheirStepAndReadTheOtherBack) {
    // Three attenuator steps: choice n shows the n-th text and 0 means off.
    f.State().attTexts = {"06", "12", "18"};
    P().ChooseAttenuator(3);
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "18");
    EXPECT_TRUE(Traced(f.NewTraceLines(), "LeggiPre"));
    P().ChooseAttenuator(4);  // no fourth step
    // Past the last step neither a write nor a read is traced.
    EXPECT_TRUE(f.NewTraceLines().isEmpty());
    P().ChooseAttenuator(0);
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "OFF");
    // Each level menu reads something back after writing: the attenuator reads the preamp, the
    // preamp reads the attenuator, and AGC is followed by LeggiFagc.
    P().ChoosePreamp(1);
    EXPECT_EQ(f.Controls().Caption(ctl::kPre), "10");
    EXPECT_TRUE(Traced(f.NewTraceLines(), "LeggiAtt"));
    P().ChooseAgc(6);
    EXPECT_EQ(f.Controls().Caption(ctl::kAgc), "AUTO");
    EXPECT_TRUE(Traced(f.NewTraceLines(), "LeggiFagc"));
}

TEST_F(ControlsOnDummy, FunctionButtonsToggleAndAnnounce) {
    P().ToggleFunction(ctl::kComp);
    EXPECT_TRUE(f.Controls().Lit(ctl::kComp));
    // Exactly one event is taken, and no other.
    EXPECT_EQ(f.TakeEvents(), (QList<QPair<int, int>>{{50, 1}}));
    P().ToggleFunction(ctl::kComp);
    EXPECT_FALSE(f.Controls().Lit(ctl::kComp));
}

TEST_F(ControlsOnDummy, DuplexValueAsksFirstAndRefusesZero) {
    // The answer is queued before the question, so the confirmation is answered YES when it is
    // asked.
    f.prompt.Answer(IDYES);
    P().SetDuplexValue(600000, "600.000");
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text,
              "Setting 600.000 KHz as value of the duplex for the selected band?");
    EXPECT_EQ(f.State().duplexValue, 600000);
    P().SetDuplexValue(0, "0");
    EXPECT_EQ(f.prompt.Asked().last().text, "0 KHz :  Not valid value for duplex function");
    EXPECT_EQ(f.prompt.Asked().last().style & mb::kIconMask, mb::kIconError);
}

TEST_F(ControlsOnDummy, SMeterSwitchAndPowerOff) {
    // The stored SMeter value and the light both follow the flip of the state read first.
    const bool before = f.State().sMeterSwitch;
    P().ToggleSMeter();
    EXPECT_EQ(f.Ini().GetInt("Setup", "SMeter", -1), before ? 0 : 1);
    EXPECT_EQ(f.Controls().Lit(ctl::kSMeterSwitch), !before);

    // Answering NO to the confirmation sends nothing and leaves the radio on.
    f.prompt.Answer(IDNO);
    P().PowerOff();
    EXPECT_TRUE(f.NewTraceLines().isEmpty());
    EXPECT_FALSE(f.State().poweredOff);
    f.prompt.Answer(IDYES);
    P().PowerOff();
    EXPECT_TRUE(f.State().poweredOff);
    EXPECT_EQ(P().DisplayText(), "Power OFF");
    EXPECT_TRUE(f.TakeEvents().contains(QPair<int, int>(103, 0)));
}

TEST_F(ControlsOnDummy, SynchronizeAfterPowerOffSwitchesTheRadioOnFirst) {
    f.prompt.Answer(IDYES);
    P().PowerOff();
    ASSERT_TRUE(f.State().poweredOff);
    f.NewTraceLines();
    // Closing during the power-on countdown: it ends at once and nothing restarts.
    QTimer::singleShot(200, [&] { f.State().closing = true; });
    QElapsedTimer clock;
    clock.start();
    P().Synchronize();
    EXPECT_LT(clock.elapsed(), 3000);
    const QStringList trace = f.NewTraceLines();
    ASSERT_FALSE(trace.isEmpty());
    // Power-on is the first thing sent, and with closing set the rig is never opened again.
    EXPECT_TRUE(trace.first().contains("rig_set_powerstat")) << trace.join('\n').toStdString();
    EXPECT_FALSE(trace.join('\n').contains("rig_open"));
}

TEST_F(ControlsOnDummy, ClipboardHookSwitchIsRemembered) {
    P().ToggleClipboardHook();
    EXPECT_TRUE(f.Controls().Lit(ctl::kHookClipboard));
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "Cluster", -1), 1);
}

// On the IC-7300 emulator, which cannot say which VFO is in use.
class ControlsOnSerialRig : public ::testing::Test {
protected:
    void SetUp() override {
        radio.start();
        f = std::make_unique<test::PanelFixture>(
            "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
            "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n");
        ASSERT_TRUE(f->OpenPanel());
    }
    civemu::CivEmulator radio;
    std::unique_ptr<test::PanelFixture> f;
};

TEST_F(ControlsOnSerialRig, SplitAsksForTheVfoWhenNoneIsKnown) {
    int asked = 0;
    int answer = 0;
    f->app->Dialogs().On<VfoChoice>([&](VfoChoice& c) {
        ++asked;
        // The handler returns 1 both times, and the choice it sets decides the outcome: 0 cancels
        // the split and 2 picks VFO B.
        c.choice = answer;
        return 1;
    });
    f->panel->ToggleSplit();  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(f->Controls().Lit(ctl::kSplit));
    EXPECT_FALSE(radio.state().split);

    answer = 2;
    f->panel->ToggleSplit();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(f->Controls().Lit(ctl::kSplit));
    EXPECT_TRUE(f->Controls().Lit(ctl::kVfoB));
    EXPECT_TRUE(radio.state().split);
    EXPECT_EQ(radio.state().vfo, civemu::Vfo::B);  // receiving on B, transmitting on A
}

TEST_F(ControlsOnSerialRig, ARejectedAgcIsExplained) {
    f->panel->ChooseAgc(1);
    ASSERT_FALSE(f->prompt.Asked().isEmpty());
    const QString text = f->prompt.Asked().last().text;
    EXPECT_TRUE(text == "AGC S-FAST is not available in this Mode" ||
                text == "AGC S-FAST is not supported by this transceiver")
        << text.toStdString();
}

}  // namespace
}  // namespace olvane
