/*
 * Tests the sked countdown and activation. CheckDueSked gets a stamp once a minute, picks the sked
 * due at that minute and starts a countdown, which Tick moves on by one second. When the countdown
 * ends, the sked's VFO, mode, split and recording settings go out through SkedTarget and
 * SkedRecorder. FakePanel records every one of those calls in a single ordered list and can make
 * chosen rig writes fail. The cases cover catching up missed minutes, reporting skeds missed for
 * good, the abort question, a busy radio, skeds that queue behind a running countdown, the order
 * of the writes, and timed recordings.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SkedFixture.h"
#include "skeds/SkedActivation.h"
#include "skeds/SkedTarget.h"

namespace olvane {
namespace {

using test::SkedLine;
using test::Utc;

// The panel's and the recorder's side of an activation, recorded in one list; a rig write fails
// when its text starts with failing.
class FakePanel : public SkedTarget, public SkedRecorder {
public:
    // Every target and recorder call in the order it was made, so a test can compare the whole
    // sequence at once.
    QStringList calls;
    // A prefix; an empty value lets every write succeed.
    QString failing;

    void SelectVfo(int vfo) override { calls << QString("vfo %1").arg(vfo); }
    int ScriviFrequenza(int hz) override { return Call(QString("freq %1").arg(hz)); }
    int ScriviModo(int mode, int filter) override {
        return Call(QString("mode %1 %2").arg(mode).arg(filter));
    }
    void SetSplit(bool on) override { calls << QString("split %1").arg(on); }
    void Refresh() override { calls << "refresh"; }
    // Tests set busy to hold back the end of a countdown, as if a radio exchange were still
    // running.
    bool RadioBusy() override { return busy; }
    bool busy = false;
    void SetRecordOnlyIfSquelchOpen(bool on) override { calls << QString("sql %1").arg(on); }
    void StartAutoRecording() override { calls << "record"; }
    void StopAutoRecording() override { calls << "stop"; }

private:
    // Returns -5 when failing is set and the call text starts with it, otherwise 0. For example,
    // failing "freq 14" fails "freq 14200000" but lets "freq 7074000" through.
    int Call(const QString& call) {
        calls << call;
        return !failing.isEmpty() && call.startsWith(failing) ? -5 : 0;
    }
};

class SkedActivationTest : public ::testing::Test, public test::SkedFixture {
protected:
    // With the own timer off, the countdown moves only when a test calls Tick, so every second is
    // counted exactly.
    SkedActivationTest() {
        activation.SetOwnTimer(false);
        activation.SetRecorder(&panel);
        QObject::connect(&activation, &SkedActivation::CountdownStarted,
                         [this] { events << "started"; });
        QObject::connect(&activation, &SkedActivation::CountdownEnded,
                         [this] { events << "ended"; });
    }
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) activation.Tick();
    }
    // A minute check, then the whole countdown.
    void Due(const char* stamp) {
        activation.CheckDueSked(QString(stamp));
        Seconds(SkedActivation::kCountdownSeconds);
    }

    FakePanel panel;
    // Members are built in declaration order, so panel exists before activation takes it. app and
    // list come from the SkedFixture base, which is built earlier still.
    SkedActivation activation{app, list, panel};
    QStringList events;
};

TEST_F(SkedActivationTest, TheSkedOfTheMinuteCountsDownAndIsActivated) {
    Start({SkedLine("202401311830", "FT8 40m"), SkedLine("202401311900", "Other")});
    list.Choose(1);
    // At 18:29 nothing is due yet. The check at 18:30 plus five seconds still falls in the 18:30
    // minute and starts the countdown.
    activation.CheckDueSked(QString("202401311829"));
    EXPECT_FALSE(activation.CountdownRunning());

    activation.CheckDueSked(Utc("202401311830").addSecs(5));
    ASSERT_TRUE(activation.CountdownRunning());
    // The due sked is selected on the page even though the user had chosen index 1.
    EXPECT_EQ(list.Selected(), 0);  // shown on the page
    EXPECT_EQ(list.Fields().description, "FT8 40m");
    EXPECT_EQ(activation.CountdownText(),
              "\nIn 30 seconds the sked:\n<FT8 40m>\nwill be activated.\n\nPress Abort to cancel.");
    // After 29 ticks nothing has been written; the 30th tick ends the countdown and activates the
    // sked.
    Seconds(29);
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_TRUE(activation.CountdownText().startsWith("\nIn 1 seconds"));
    activation.Tick();
    EXPECT_EQ(panel.calls,
              QStringList({"vfo 1", "freq 7074000", "mode 1 2", "vfo 1", "split 0", "refresh"}));
    EXPECT_EQ(events, QStringList({"started", "ended"}));
    EXPECT_FALSE(activation.CountdownRunning());

    // Checking the same minute again, or the next one, starts nothing, because each stamp fires
    // once.
    activation.CheckDueSked(QString("202401311830"));  // the same minute again
    activation.CheckDueSked(QString("202401311831"));
    EXPECT_EQ(events.size(), 2);
}

// 18:10 is caught up from a check four minutes late at 18:14. 18:20 is not caught up from 18:26,
// six minutes back, while 18:25, one minute back, still fires.
TEST_F(SkedActivationTest, EachStampFiresOncePerRunAndMissedMinutesAreCaughtUp) {
    Start({SkedLine("202401311800", "start minute"), SkedLine("202401311810", "ten"),
           SkedLine("202401311820", "twenty"), SkedLine("202401311825", "twenty-five")});
    Due("202401311800");  // the first check of the run takes its own minute
    EXPECT_EQ(events.count("started"), 1);

    Due("202401311801");
    // With the clock set back to 18:00, that stamp does not fire a second time in this run.
    Due("202401311800");  // the clock set back
    EXPECT_EQ(events.count("started"), 1);

    activation.CheckDueSked(QString("202401311809"));
    Due("202401311814");  // four minutes without a check: 18:10 was not covered
    EXPECT_EQ(events.count("started"), 2);
    EXPECT_EQ(list.Fields().description, "ten");

    activation.CheckDueSked(QString("202401311819"));
    Due("202401311826");  // after seven minutes: 18:20 is too old, 18:25 still counts
    EXPECT_EQ(events.count("started"), 3);
    EXPECT_EQ(list.Fields().description, "twenty-five");
}

// A sked that falls outside the catch-up window is reported through SkedsMissed and a message, as
// date, time, "UTC" and description. The report is checked only after processEvents.
TEST_F(SkedActivationTest, ASkedTooOldToCatchUpIsToldNotDroppedWithoutAWord) {
    Start({SkedLine("202401311820", "twenty"), SkedLine("202401311825", "twenty-five"),
           SkedLine("202401311900", "later")});
    QStringList missed;
    QObject::connect(&activation, &SkedActivation::SkedsMissed,
                     [&](const QStringList& skeds) { missed += skeds; });
    activation.CheckDueSked(QString("202401311819"));
    Due("202401311826");  // seven minutes without a check (a dialog, a suspended machine)
    QCoreApplication::processEvents();
    EXPECT_EQ(missed, QStringList({"2024-01-31 18:20 UTC  twenty"}));
    // The message is text 2223 followed by a blank line and the list of missed skeds.
    EXPECT_EQ(LastText(), app.LoadText(2223) + "\n\n2024-01-31 18:20 UTC  twenty");
    EXPECT_EQ(events.count("started"), 1);  // 18:25 is within the catch-up window
    EXPECT_EQ(panel.calls.count("freq 7074000"), 1);

    // Told once; the clock set back and forward again tells nothing more.
    activation.CheckDueSked(QString("202401311810"));
    activation.CheckDueSked(QString("202401311840"));
    QCoreApplication::processEvents();
    EXPECT_EQ(missed.size(), 1);
}

// The first check of a run covers only its own minute, so a sked one minute earlier never starts.
TEST_F(SkedActivationTest, TheFirstCheckDoesNotCatchUp) {
    Start({SkedLine("202401311829", "before the start")});
    Due("202401311830");
    EXPECT_TRUE(events.isEmpty());
}

// Ten ticks pass, then five more while the question is open. SecondsLeft is still 20 (30 minus
// 10), so ticks during the question are not counted. After the No answer the count goes on from
// where it stood: 19 more ticks write nothing and the 20th activates.
TEST_F(SkedActivationTest, AbortAsksAndNoGoesOnWhereTheCountStood) {
    Start({SkedLine("202401311830", "FT8 40m")});
    activation.CheckDueSked(QString("202401311830"));
    Seconds(10);
    prompt.whileAsked = [this] { Seconds(5); };  // ticks while the question is open
    prompt.Answer(IDNO);
    activation.Abort();
    EXPECT_EQ(LastText(), "Cancel the activation of the sked <FT8 40m> ?");
    EXPECT_EQ(prompt.Asked().back().style, mb::kIconQuestion | mb::kYesNo | mb::kDefaultButton2);
    EXPECT_EQ(activation.SecondsLeft(), 20);
    prompt.whileAsked = nullptr;
    Seconds(19);
    EXPECT_TRUE(panel.calls.isEmpty());
    activation.Tick();
    EXPECT_FALSE(panel.calls.isEmpty());
}

// Yes ends the countdown without writing anything. In the second part, Close runs while the
// question is open. The 18:31 countdown then ends without writing, and the 18:32 check starts
// nothing, so events stays at two pairs.
TEST_F(SkedActivationTest, AbortWithYesOrAClosingProgramActivatesNothing) {
    Start({SkedLine("202401311830", "a")});
    activation.CheckDueSked(QString("202401311830"));
    prompt.Answer(IDYES);
    activation.Abort();
    EXPECT_FALSE(activation.CountdownRunning());
    EXPECT_EQ(events, QStringList({"started", "ended"}));
    Seconds(40);
    EXPECT_TRUE(panel.calls.isEmpty());

    // Closing while the abort question is open: the answer comes too late to matter.
    Start({SkedLine("202401311831", "b"), SkedLine("202401311832", "c")});
    activation.CheckDueSked(QString("202401311831"));
    prompt.whileAsked = [this] { activation.Close(); };
    prompt.Answer(IDNO);
    activation.Abort();
    Seconds(40);
    activation.CheckDueSked(QString("202401311832"));
    Seconds(40);
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_EQ(events, QStringList({"started", "ended", "started", "ended"}));
}

// The sked is read when its countdown starts. Choosing another sked or editing the shown fields
// later does not change what is written, and only one frequency is sent.
TEST_F(SkedActivationTest, TheSkedIsTakenWhenItsCountdownStarts) {
    Start({SkedLine("202401311830", "due"), SkedLine("202401311900", "other",
                                                     "14.074.000 ~ CW ~ 0 ~ 0 ~ CW ~ 1 ~ NOSPLIT ~ "
                                                     "VFO A ~ 0 ~ 0 ~ ")});
    activation.CheckDueSked(QString("202401311830"));
    Seconds(10);
    list.Choose(1);  // the user looks at another sked meanwhile
    list.Fields().a.frequency = 21074000;
    Seconds(20);
    EXPECT_TRUE(panel.calls.contains("freq 7074000"));
    EXPECT_EQ(panel.calls.filter("freq").size(), 1);
}

// The countdown runs past its 30 ticks while the radio is busy and stays running. The first tick
// after busy is cleared writes the six calls.
TEST_F(SkedActivationTest, ACountdownEndingDuringARadioExchangeActivatesAfterIt) {
    Start({SkedLine("202401311830", "x")});
    activation.CheckDueSked(QString("202401311830"));
    panel.busy = true;
    Seconds(32);
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_TRUE(activation.CountdownRunning());
    panel.busy = false;
    activation.Tick();
    EXPECT_EQ(panel.calls.size(), 6);
    EXPECT_FALSE(activation.CountdownRunning());
}

// The 18:31 sked is checked while 18:30 is still counting down, so it waits. The first sked
// activates after 20 + 10 ticks, and only then does the second countdown start with 30 seconds
// left.
TEST_F(SkedActivationTest, ASkedDueDuringACountdownCountsDownAfterIt) {
    Start({SkedLine("202401311830", "first"),
           SkedLine("202401311831", "second",
                    "14.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ "
                    "VFO A ~ 0 ~ 0 ~ ")});
    activation.CheckDueSked(QString("202401311830"));
    Seconds(20);
    activation.CheckDueSked(QString("202401311831"));
    EXPECT_EQ(list.Fields().description, "first");
    Seconds(10);
    EXPECT_EQ(panel.calls.filter("freq"), QStringList({"freq 7074000"}));
    EXPECT_TRUE(activation.CountdownRunning());
    EXPECT_EQ(activation.SecondsLeft(), 30);
    EXPECT_EQ(list.Fields().description, "second");

    // Aborting the second countdown leaves the first activation as it was, with one frequency
    // write in total.
    prompt.Answer(IDYES);  // this one is aborted on its own
    activation.Abort();
    Seconds(40);
    EXPECT_EQ(panel.calls.filter("freq"), QStringList({"freq 7074000"}));
    EXPECT_EQ(events, QStringList({"started", "ended", "started", "ended"}));
}

// A non-zero VFO-B is written first, then VFO-A, then the active VFO, split and refresh. A zero
// frequency skips that VFO. Mode names are matched regardless of case: usb gives 1, CW-R 7, CW 3,
// PKTUSB 11, and an unknown name gives 0. The filter written is the field plus one, so 2 gives 3
// and -1 gives 0. A failing write stops the sequence right after it.
TEST_F(SkedActivationTest, ActivationSetsVfoBThenVfoAThenTheActiveVfoAndSplit) {
    const struct {
        const char* rest;
        const char* failing;
        QStringList calls;
    } cases[] = {
        {"7.074.000 ~ usb ~ 1 ~ 14.200.000 ~ CW-R ~ 2 ~ SPLIT ~ VFO B ~ 0 ~ 0 ~ ",
         "",
         {"vfo 2", "freq 14200000", "mode 7 3", "vfo 1", "freq 7074000", "mode 1 2", "vfo 2",
          "split 1", "refresh"}},
        {"7.074.000 ~ LSB ~ 0 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ ",
         "",
         {"vfo 1", "freq 7074000", "mode 0 1", "vfo 1", "split 0", "refresh"}},
        {"0 ~ USB ~ 1 ~ 14.200.000 ~ PKTUSB ~ 1 ~ NOSPLIT ~ vfo b ~ 0 ~ 0 ~ ",
         "",
         {"vfo 2", "freq 14200000", "mode 11 2", "vfo 2", "split 0", "refresh"}},
        {"7.074.000 ~ USB ~ 1 ~ 14.200.000 ~ CW ~ 1 ~ NOSPLIT ~ VFO A ~ 1 ~ 0 ~ ",
         "freq 14",
         {"vfo 2", "freq 14200000"}},
        {"7.074.000 ~ USB ~ 1 ~ 14.200.000 ~ CW ~ 1 ~ NOSPLIT ~ VFO A ~ 1 ~ 0 ~ ",
         "mode 1",
         {"vfo 2", "freq 14200000", "mode 3 2", "vfo 1", "freq 7074000", "mode 1 2"}},
        {"7.074.000 ~ XYZ ~ -1 ~ 1.500.000.000 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ ",
         "",
         {"vfo 1", "freq 7074000", "mode 0 0", "vfo 1", "split 0", "refresh"}},
    };
    // panel is shared between cases, so the calls are cleared and failing is reset before each
    // one.
    for (const auto& c : cases) {
        panel.calls.clear();
        panel.failing = c.failing;
        activation.ActivateSked(*Sked::Parse(SkedLine("202401311830", "x", c.rest)));
        EXPECT_EQ(panel.calls, c.calls) << c.rest;
    }
}

// A VFO-A of 100 Hz, with VFO-B at 0, sends nothing at all and shows the limits message instead.
TEST_F(SkedActivationTest, FrequenciesOutsideTheLimitsSendNothing) {
    Start({});
    activation.ActivateSked(*Sked::Parse(
        SkedLine("202401311830", "x", "100 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ ")));
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_EQ(LastText(),
              "The values of VFO-A and VFO-B are out of limits : 150000Hz - 1500000000Hz");
}

// A type-1 recording of 10 minutes puts "sql 0" and "record" at positions 5 and 6, after the split
// call. It stops at 18:40, with 1 minute left at 18:39. Type 2 with 0 minutes sets "sql 1" and
// never stops. A later sked with no recording clears a running timed recording, even when the
// clock has been set back.
TEST_F(SkedActivationTest, ATimedRecordingStopsOnItsLastMinute) {
    const QString record10 = "7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 1 ~ 10 ~ ";
    const QString sql0 = "7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 2 ~ 0 ~ ";
    const QString none = "7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ ";
    Start({SkedLine("202401311830", "ten minutes", record10),
           SkedLine("202401312000", "no limit", sql0), SkedLine("202401312100", "none", none),
           SkedLine("202401312200", "again", record10)});
    Due("202401311830");
    EXPECT_EQ(panel.calls.mid(5, 2), QStringList({"sql 0", "record"}));
    EXPECT_TRUE(activation.TimedRecording());
    // Minutes 18:31 to 18:39 are checked one at a time; none of them stops the recording yet.
    for (int m = 31; m <= 39; ++m) activation.CheckDueSked(QString("2024013118%1").arg(m));
    EXPECT_FALSE(panel.calls.contains("stop"));
    EXPECT_EQ(activation.RecordingMinutesLeft(), 1);
    activation.CheckDueSked(QString("202401311840"));
    EXPECT_EQ(panel.calls.count("stop"), 1);
    EXPECT_FALSE(activation.TimedRecording());

    panel.calls.clear();
    Due("202401312000");
    EXPECT_TRUE(panel.calls.contains("sql 1"));
    EXPECT_FALSE(activation.TimedRecording());
    activation.CheckDueSked(QString("202401312059"));
    EXPECT_FALSE(panel.calls.contains("stop"));

    Due("202401312200");
    Due("202401312100");  // the clock set back: its own sked still fires, and clears the count
    EXPECT_FALSE(activation.TimedRecording());
    activation.CheckDueSked(QString("202401312300"));
    EXPECT_FALSE(panel.calls.contains("stop"));
}

// The minutes missed while the machine was suspended still count, so a one-hour jump stops the
// 10-minute recording once.
TEST_F(SkedActivationTest, AMinuteGapCountsAgainstTheRecording) {
    Start({SkedLine("202401311830", "r",
                    "7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 1 ~ 10 ~ ")});
    Due("202401311830");
    activation.CheckDueSked(QString("202401311930"));  // an hour suspended
    EXPECT_EQ(panel.calls.count("stop"), 1);
}

}  // namespace
}  // namespace olvane
