// Keying, unkeying and the transmit time on hamlib's Dummy rig (which keys by CAT).

#include <gtest/gtest.h>

#include <QThread>

#include "base/EventWait.h"
#include "base/Prompt.h"
#include "panel/PttControl.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using test::PanelFixture;

// Base settings for every PttTest, as CR LF separated lines; PTTViaCAT=1 makes keying go through
// CAT commands to the rig, and the other lines stand as given.
constexpr const char* kCatPtt = "RTX=1\r\nPorta=1\r\nLog=trace.txt\r\nPTTViaCAT=1\r\n";

// Each test starts with the rig connection open and the PTT settings loaded; derived fixtures add
// their own settings lines to kCatPtt through the constructor.
class PttTest : public ::testing::Test {
protected:
    // more is empty by default, so the plain fixture runs on kCatPtt alone.
    explicit PttTest(const QByteArray& more = {}) : f(kCatPtt, more) {}
    void SetUp() override {
        ASSERT_EQ(f.Open(), RigConnection::kConnected);
        // Settings are read once here, so a test that writes the ini afterwards must call
        // ReadSettings again before it relies on the new values.
        Ptt().ReadSettings();
    }
    PttControl& Ptt() { return f.panel->Ptt(); }
    // Asks the rig through the link rather than PttControl's flag, so a test can tell PttControl's
    // view from the radio's; if GetPtt fails, the test fails and p stays OFF, which reads as
    // unkeyed.
    bool RadioKeyed() {
        ptt_t p = RIG_PTT_OFF;
        EXPECT_EQ(f.panel->Connection().Link().GetPtt(&p), RIG_OK);
        return p != RIG_PTT_OFF;
    }
    // -1 stands for a key that is missing from the [TxRx] section.
    int Stored(const char* key) { return f.Ini().GetInt("TxRx", key, -1); }

    PanelFixture f;
};

// Add carries milliseconds into seconds, seconds into minutes and minutes into hours, and keeps
// what is left under a second in pendingMs; hours have no cap. Example: 0:00:59 with 600 ms
// pending plus 500 ms makes 1100 ms, so one second carries, 59 s becomes a minute, and 100 ms
// stays pending, giving "0:01:00". In the fourth case, 9:59:30 plus 3631 s gives 11:00:01.
TEST(TransmitTimeTest, CarriesSecondsIntoMinutesAndHours) {
    struct Case {
        TransmitTime start;
        qint64 addMs;
        QString text;
        qint64 pending;
    };
    const Case cases[] = {
        {{1, 59, 59, 0}, 1000, "2:00:00", 0}, {{0, 0, 59, 600}, 500, "0:01:00", 100},
        {{0, 0, 0, 0}, 999, "0:00:00", 999},  {{9, 59, 30, 0}, 3'600'000 + 31'000, "11:00:01", 0},
        {{123, 0, 0, 0}, 0, "123:00:00", 0},
    };
    for (const Case& c : cases) {
        TransmitTime t = c.start;
        t.Add(c.addMs);
        // The starting time in the message tells which case failed.
        EXPECT_EQ(t.Text(), c.text) << c.start.Text().toStdString();
        EXPECT_EQ(t.pendingMs, c.pending);
    }
}

// The stored total starts at 1:59:59, so the one second counted while keyed must carry it to
// 2:00:00, and the carried values must be written back to the ini.
TEST_F(PttTest, KeysAndUnkeysTheRadioCountingTheTimeAndWritingTheTotals) {
    f.Ini().WriteInt("TxRx", "TotalTimeO", 1);
    f.Ini().WriteInt("TxRx", "TotalTimeM", 59);
    f.Ini().WriteInt("TxRx", "TotalTimeS", 59);
    Ptt().ReadSettings();
    QList<bool> changes;
    QObject::connect(&Ptt(), &PttControl::PttChanged, [&](bool on) { changes << on; });

    ASSERT_EQ(Ptt().SetPtt(true), RIG_OK);
    EXPECT_TRUE(Ptt().Keyed());
    EXPECT_TRUE(Ptt().ButtonPressed());
    EXPECT_TRUE(RadioKeyed());
    // Keying while already keyed still returns RIG_OK, and as the check below shows it emits no
    // second PttChanged.
    EXPECT_EQ(Ptt().SetPtt(true), RIG_OK) << "keying twice is harmless";
    // Just over a second, so the partial time reaches one whole second and no more.
    QThread::msleep(1100);
    ASSERT_EQ(Ptt().SetPtt(false), RIG_OK);
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_FALSE(RadioKeyed());

    EXPECT_EQ(changes, (QList<bool>{true, false}));
    EXPECT_EQ(Ptt().Partial().Text(), "0:00:01");
    EXPECT_EQ(Ptt().Total().Text(), "2:00:00");
    EXPECT_EQ(Stored("TotalTimeO"), 2);
    EXPECT_EQ(Stored("TotalTimeM"), 0);
    EXPECT_EQ(Stored("TotalTimeS"), 0);
}

// Poll is given the keyed state the radio reports and returns it. Each keyed poll flips the blink
// phase, and the unkeying poll leaves the ini's stored seconds equal to the total held in memory.
TEST_F(PttTest, ThePollCountsWhatTheRadioReportsAndBlinks) {
    EXPECT_TRUE(Ptt().Poll(true));  // keyed on the radio's own front panel
    EXPECT_TRUE(Ptt().ButtonPressed());
    const bool phase = Ptt().BlinkPhase();
    EXPECT_TRUE(Ptt().Poll(true));
    EXPECT_NE(Ptt().BlinkPhase(), phase);
    EXPECT_FALSE(Ptt().Poll(false));
    EXPECT_FALSE(Ptt().ButtonPressed());
    EXPECT_GE(Ptt().Partial().seconds, 1);
    EXPECT_EQ(Stored("TotalTimeS"), Ptt().Total().seconds);
}

// Two kinds of refusal. A fixture without kCatPtt has no way to key. Close first unkeys the radio
// and then refuses any later keying.
TEST(PttRefusalTest, NoWayToKeyOrTheProgramClosingRefusesKeying) {
    PanelFixture f;  // no PTT configured
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    f.panel->Ptt().ReadSettings();
    EXPECT_EQ(f.panel->Ptt().SetPtt(true), PttControl::kRefused);
    EXPECT_FALSE(f.panel->Ptt().Keyed());

    PanelFixture g(kCatPtt);
    ASSERT_EQ(g.Open(), RigConnection::kConnected);
    PttControl& ptt = g.panel->Ptt();
    ptt.ReadSettings();
    ASSERT_EQ(ptt.SetPtt(true), RIG_OK);
    ptt.Close();  // the shutdown: unkeys, then refuses
    EXPECT_FALSE(ptt.Keyed());
    // p starts at ON, so the check passes only if GetPtt really reports OFF.
    ptt_t p = RIG_PTT_ON;
    EXPECT_EQ(g.panel->Connection().Link().GetPtt(&p), RIG_OK);
    EXPECT_EQ(p, RIG_PTT_OFF);
    EXPECT_EQ(ptt.SetPtt(true), PttControl::kRefused);
}

TEST_F(PttTest, AFailedUnkeyingKeepsTheFlagWarnsOnceAndIsRetriedUntilTheRadioTakesIt) {
    ASSERT_EQ(Ptt().SetPtt(true), RIG_OK);
    // A radio taken as lost is still asked: the unkeying is a safety call.
    f.panel->Connection().Link().GoneAtPoll(-RIG_ETIMEOUT);
    // From its next poll the link reports a timeout and the radio is taken as lost, yet the unkey
    // is still sent and succeeds.
    EXPECT_EQ(Ptt().SetPtt(false), RIG_OK);
    EXPECT_FALSE(Ptt().Keyed());
    // After reopening, the radio must already be unkeyed, which shows the unkey reached it.
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    EXPECT_FALSE(RadioKeyed());
    ASSERT_EQ(Ptt().SetPtt(true), RIG_OK);
    // A port that is gone cannot take it.
    f.panel->Connection().Link().Close();
    // With the port closed the unkey fails, so Keyed stays true, UnkeyUnconfirmed is set, and
    // keying is refused until an unkey goes through.
    EXPECT_NE(Ptt().SetPtt(false), RIG_OK);
    EXPECT_TRUE(Ptt().Keyed()) << "the transmitter may still be keyed";
    EXPECT_TRUE(Ptt().UnkeyUnconfirmed());
    EXPECT_EQ(Ptt().SetPtt(true), PttControl::kRefused) << "no keying over an unknown state";
    // Each tick retries the unkey against the closed port; the warning is raised once, not once
    // per tick, and the wait lets the queued prompt arrive.
    Ptt().Tick();
    Ptt().Tick();
    WaitProcessingEvents(50);
    int warnings = 0;
    for (const PromptRequest& r : f.prompt.Asked())
        warnings += r.text.contains("did not switch back to receive");
    EXPECT_EQ(warnings, 1);

    // The radio comes back: the next tick unkeys it.
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    // The radio is keyed straight through the link, so only the next tick's retried unkey can
    // clear it.
    ASSERT_EQ(f.panel->Connection().Link().SetPtt(RIG_PTT_ON), RIG_OK);
    Ptt().Tick();
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_FALSE(RadioKeyed());
}

// Reset asks two questions, first about the partial time and then about the total. A NO leaves
// that time as it is, a YES zeroes it, and a zeroed total is written to the ini.
TEST_F(PttTest, ResetAsksForThePartialAndTheTotalTime) {
    ASSERT_EQ(Ptt().SetPtt(true), RIG_OK);
    // 1050 ms gives exactly one whole second.
    QThread::msleep(1050);
    ASSERT_EQ(Ptt().SetPtt(false), RIG_OK);
    ASSERT_EQ(Ptt().Total().seconds, 1);

    // The answers are queued before Reset and are used in the order the questions come.
    f.prompt.Answer(IDNO);   // partial
    f.prompt.Answer(IDYES);  // total
    Ptt().Reset();
    EXPECT_EQ(Ptt().Partial().seconds, 1);
    EXPECT_EQ(Ptt().Total().Text(), "0:00:00");
    EXPECT_EQ(Stored("TotalTimeS"), 0);
    ASSERT_EQ(f.prompt.Asked().size(), 2);
    EXPECT_EQ(f.prompt.Asked()[0].text, "Reset partial transmission time ?");
    EXPECT_EQ(f.prompt.Asked()[1].text, "Reset total trasmission time ?");

    // The answers are swapped, so this time only the partial time is cleared.
    f.prompt.Answer(IDYES);
    f.prompt.Answer(IDNO);
    Ptt().Reset();
    EXPECT_EQ(Ptt().Partial().Text(), "0:00:00");
}

// Adds PTTKey=123 to the base settings; the caption check shows the control names that key F12.
class PttKeyTest : public PttTest {
protected:
    PttKeyTest() : PttTest("PTTKey=123\r\n") {}
};

TEST_F(PttKeyTest, TheConfiguredKeyKeysWhileHeldAndLosingTheFocusUnkeys) {
    EXPECT_EQ(Ptt().KeyCaption(), "PTT Key : F12");
    // OnKey returns true only for the configured key, and any other key leaves the radio as it is.
    EXPECT_FALSE(Ptt().OnKey(PttControl::kKeyF11, true)) << "another key is not the PTT key";
    EXPECT_FALSE(Ptt().Keyed());

    EXPECT_TRUE(Ptt().OnKey(PttControl::kKeyF12, true));
    EXPECT_TRUE(Ptt().Keyed());
    // A second press while the key is held changes nothing.
    EXPECT_TRUE(Ptt().OnKey(PttControl::kKeyF12, true));  // held: nothing more
    // An auto-repeat pair: a release with a press right behind it.
    EXPECT_TRUE(Ptt().OnKey(PttControl::kKeyF12, false));
    EXPECT_TRUE(Ptt().OnKey(PttControl::kKeyF12, true));
    WaitProcessingEvents(PttControl::kRepeatGapMs * 3);
    EXPECT_TRUE(Ptt().Keyed());
    // A release with no press after it unkeys once the gap has passed.
    EXPECT_TRUE(Ptt().OnKey(PttControl::kKeyF12, false));
    WaitProcessingEvents(PttControl::kRepeatGapMs * 3);
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_FALSE(RadioKeyed());

    Ptt().OnKey(PttControl::kKeyF12, true);
    // Losing the focus unkeys at once, without waiting for the gap.
    Ptt().FocusLost();
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_FALSE(RadioKeyed());
}

// Adds a [TxRx] section with a one-second transmit timeout and no tune time.
class PttTimeoutTest : public PttTest {
protected:
    PttTimeoutTest() : PttTest("[TxRx]\r\nTxTimeout=1\r\nTuneSec=0\r\n") {}
};

// Tick compares the keyed time with TxTimeout. Right after keying the radio stays keyed; once a
// second has passed, the tick unkeys, emits TimedOut once and posts a prompt about it.
TEST_F(PttTimeoutTest, TheTransmitTimeOutUnkeysAndSaysSo) {
    int timedOut = 0;
    QObject::connect(&Ptt(), &PttControl::TimedOut, [&] { ++timedOut; });
    ASSERT_EQ(Ptt().SetPtt(true), RIG_OK);
    Ptt().Tick();
    EXPECT_TRUE(Ptt().Keyed()) << "not yet";
    QThread::msleep(1050);
    Ptt().Tick();
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_FALSE(RadioKeyed());
    EXPECT_EQ(timedOut, 1);
    WaitProcessingEvents(50);
    EXPECT_TRUE(f.prompt.AskedText("has been switched back to receive"));
}

// With TuneSec=0 tuning latches: the first click enters tuning without keying, and the second
// click leaves it.
TEST_F(PttTimeoutTest, TuneWithoutATuneTimeWaitsForTheSecondClick) {
    Ptt().ClickTune();
    EXPECT_TRUE(Ptt().Tuning());
    EXPECT_FALSE(Ptt().Keyed());
    Ptt().ClickTune();
    EXPECT_FALSE(Ptt().Tuning());
}

// TuneSec=1 makes ClickTune block for the tune time. The mode access callbacks record every mode
// set, so the test can see the mode go to 3 while keyed and then back to the 2 it started from.
TEST_F(PttTest, TuneKeysInAmForTheTuneTimeThenRestoresTheMode) {
    f.Ini().WriteInt("TxRx", "TuneSec", 1);
    Ptt().ReadSettings();
    int mode = 2;
    QList<int> modes;
    Ptt().SetModeAccess({[&] { return mode; },
                         [&](int m) {
                             mode = m;
                             modes << m;
                         },
                         [] { return 0; }});
    bool keyedWhileTuning = false;
    // Records whether Tuning was already true when the key went down, which shows the keying
    // happens inside the tune.
    QObject::connect(&Ptt(), &PttControl::PttChanged, [&](bool on) {
        if (on) keyedWhileTuning = Ptt().Tuning();
    });
    Ptt().ClickTune();  // returns when the tune time is over
    EXPECT_TRUE(keyedWhileTuning);
    EXPECT_FALSE(Ptt().Tuning());
    EXPECT_FALSE(Ptt().Keyed());
    EXPECT_EQ(modes, (QList<int>{3, 2}));
}

}  // namespace
}  // namespace olvane
