/*
 * Checks Panel::Tick, the step that updates the clocks and polls the radio: the order of its
 * reads, when the meter and squelch are read, how a busy or off-line panel leaves the radio alone,
 * the per-minute bookkeeping, and the Refresh and Synchronize sequences. Most tests run on the
 * Dummy rig; the last uses an emulated serial radio that stops answering. Reads strips the result
 * lines from a trace so the tests compare only the call labels.
 */
#include <gtest/gtest.h>

#include "CivEmulator.h"
#include "panel/ControlIds.h"
#include "rig/NoPortWarning.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(21, 30, 5));

// Result lines carry " - Codice"; dropping them leaves one label per call.
QStringList Reads(const QStringList& trace) {
    QStringList labels;
    for (const QString& line : trace)
        if (!line.contains(" - Codice")) labels << line;
    return labels;
}

class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        f.NewTraceLines();
        // The opening ticked at the real time, whose minute may be one of the test's.
        f.State().lastMinute = -1;
    }
    test::PanelFixture f;
    Panel& P() { return *f.panel; }
};

TEST_F(TickTest, TicksAlternateFrequencyAndModeReads) {
    P().Tick(kNow);
    P().Tick(kNow.addSecs(1));
    P().Tick(kNow.addSecs(2));
    // Each tick reads the PTT first, then either the frequency or the mode in turn, so each of the
    // two is read every second tick.
    EXPECT_EQ(Reads(f.NewTraceLines()),
              QStringList({"rig_get_ptt", "LeggiFrequenza", "rig_get_ptt", "LeggiModo",
                           "rig_get_ptt", "LeggiFrequenza"}));
}

TEST_F(TickTest, TheMeterAndSquelchAreReadOnlyWhenSwitchedOn) {
    f.State().sMeterMode = 2;
    P().Tick(kNow);
    // A meter mode is set but the switch is off, so no signal read happens.
    EXPECT_FALSE(f.NewTraceLines().join(' ').contains("Segnale"));
    f.State().sMeterSwitch = true;
    P().Tick(kNow);
    const QStringList reads = Reads(f.NewTraceLines());
    EXPECT_TRUE(reads.contains("LeggiSegnaleCalibrato"));
    EXPECT_TRUE(reads.contains("LeggiSql"));
}

TEST_F(TickTest, ABusyOrOffLinePanelOnlyKeepsTheClocks) {
    f.State().commandRunning = true;
    // A running command keeps the tick away from the rig, yet the local clock still moves to the
    // tick's time.
    P().Tick(kNow);
    EXPECT_TRUE(f.NewTraceLines().isEmpty());
    EXPECT_TRUE(P().LocalClock().startsWith("Local --> 21:30"));
    f.State().commandRunning = false;
    f.State().offLine = true;
    // Off line likewise skips the radio, and the display shows OFF LINE instead of a frequency.
    P().Tick(kNow.addSecs(60));
    EXPECT_TRUE(f.NewTraceLines().isEmpty());
    EXPECT_TRUE(P().LocalClock().startsWith("Local --> 21:31"));
    EXPECT_EQ(P().DisplayText(), "OFF LINE");
}

TEST_F(TickTest, MinuteTasksRunOncePerMinute) {
    const int vita = f.Ini().GetInt("CurrentSet", "Vita", 0);
    // The counter goes up when the minute changes, so ticks 60 and 61 seconds later add one
    // between them and 120 seconds adds another.
    P().Tick(kNow.addSecs(60));
    P().Tick(kNow.addSecs(61));
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "Vita", 0), vita + 1);
    P().Tick(kNow.addSecs(120));
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "Vita", 0), vita + 2);
    // Two minutes of run time read as 0 days, 00:02; only the text up to the tens of minutes is
    // checked.
    EXPECT_TRUE(P().InfoRunTime().startsWith("Total run (Days - Hours:Minutes) : 0 - 00:0"));
}

TEST_F(TickTest, AChangeMadeOnTheRadioShowsWithinTwoTicks) {
    // Set through the link rather than the panel, so only polling can bring it to the display.
    f.panel->Connection().Link().SetFreq(21074000);  // as if turned on the radio
    P().Tick(kNow);
    // Two ticks cover both halves of the alternation, so the frequency is read whichever half
    // comes first, and the band caption follows it.
    P().Tick(kNow.addSecs(1));
    EXPECT_EQ(f.State().displayFrequency, 21074000);
    EXPECT_EQ(f.Controls().Caption(ctl::kBand), "15 mt 21MHz");
}

TEST_F(TickTest, RefreshStopsWhenAborted) {
    P().ProgressWindow().SetEventHook([](Progress& p) {
        // Aborts once the progress reaches step 3, after the attenuator read and before the duplex
        // value read.
        if (p.Position() == 3) p.RequestAbort();
    });
    P().Refresh();
    const QStringList reads = Reads(f.NewTraceLines());
    EXPECT_TRUE(reads.contains("LeggiAtt"));
    EXPECT_FALSE(reads.contains("LeggiDupVal"));
    EXPECT_FALSE(P().ProgressWindow().IsOpen());
    EXPECT_TRUE(f.State().pollingEnabled);  // restored
}

TEST_F(TickTest, SynchronizeSavesThePanelData) {
    // Synchronize stores the shown frequency under its band's key and runs the speed test.
    P().ApplyDisplayedFrequency(7074000);
    P().Synchronize();
    EXPECT_EQ(f.Ini().GetInt("Banda", "40_freq", 0), 7074000);
    EXPECT_TRUE(f.TraceLines().contains(QString::fromLatin1("TestVelocit\xE0-LeggiFrequenza")));
}

// A radio that stops answering mid-session, on a real serial exchange.
TEST(RadioGoesSilentTest, OffLineAtTheFirstTimeOutAndBackWithSynchronize) {
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(
        "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
        "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n");
    ASSERT_TRUE(f.OpenPanel());
    Panel& panel = *f.panel;
    ASSERT_FALSE(f.State().offLine);
    // Fixed so the next tick starts from a known point of the frequency and mode alternation.
    f.State().readAlternation = 0;

    radio.setSilent(true);
    panel.Tick(kNow);
    EXPECT_TRUE(f.State().offLine);
    EXPECT_EQ(panel.DisplayText(), "OFF LINE");
    // Kept to show that later ticks send the radio nothing while off line.
    const size_t heard = radio.commandCount();
    for (int i = 1; i <= 3; ++i) panel.Tick(kNow.addSecs(i));
    EXPECT_EQ(radio.commandCount(), heard);  // nothing sent while off line

    // Synchronize while still silent: the warning window, whose "Work off line" keeps it so.
    int warnings = 0;
    f.app->Dialogs().On<NoPortWarning>([&](NoPortWarning& w) {
        ++warnings;
        // The warning shows without its setup part, and choosing to work off line leaves the panel
        // off line.
        EXPECT_FALSE(w.SetupShown());
        return static_cast<int>(NoPortWarning::kWorkOffLine);
    });
    panel.Synchronize();
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(f.State().offLine);

    radio.setFrequency(7074000);
    radio.setSilent(false);
    // Once the radio answers again, Synchronize clears off line and reads the frequency without
    // showing the warning.
    panel.Synchronize();
    EXPECT_FALSE(f.State().offLine);
    EXPECT_EQ(f.State().displayFrequency, 7074000);
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace olvane
