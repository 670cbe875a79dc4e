/*
 * Drives each RigCommands operation against hamlib's Dummy rig on a connected panel and checks its
 * result code, the trace lines it writes and the events it sends, then what the panel controls
 * show. The cases in the table run in order on one fixture, so each relies on the rig and panel
 * state the earlier ones left, starting with the frequency written first. The remaining tests
 * cover the filter fallback, zero levels and the meter switch.
 */
#include <gtest/gtest.h>

#include "panel/ControlIds.h"
#include "panel/RigCommands.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using Events = QList<QPair<int, int>>;

class CommandsOnDummy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(f.Open(), RigConnection::kConnected);
        f.NewTraceLines();
    }
    RigCommands& C() { return f.Commands(); }
    test::PanelFixture f;
};

// Each operation: the trace lines it writes and the events it sends, in order.
TEST_F(CommandsOnDummy, OperationsTraceAndAnnounce) {
    // Each case gives the expected return code, the trace lines in order and the events as pairs
    // of numbers, empty where nothing is written or sent.
    const struct {
        const char* name;
        std::function<int(RigCommands&)> run;
        int result;
        QStringList trace;
        Events events;
    } cases[] = {
        {"write frequency",
         [this](RigCommands& c) {
             f.State().displayFrequency = 14074000;  // callers show the value first
             // Each call that succeeds traces its label, then the label followed by " - Codice 0".
             return c.ScriviFrequenza(14074000);
         },
         0,
         {"ScriviFrequenza", "ScriviFrequenza - Codice 0"},
         {{0, 14074000}}},
        {"read a frequency the display does not show",
         [this](RigCommands& c) {
             // The display is set to a different value, so the read, which finds the Dummy still
             // at 14074000, has a change to announce.
             f.State().displayFrequency = 7000000;
             return c.LeggiFrequenza();
         },
         0,
         {"LeggiFrequenza", "LeggiFrequenza - Codice 0"},
         {{0, 14074000}}},
        {"read the same frequency",
         [](RigCommands& c) { return c.LeggiFrequenza(); },
         0,
         {"LeggiFrequenza", "LeggiFrequenza - Codice 0"},
         {}},
        {"write mode and filter",
         [](RigCommands& c) { return c.ScriviModo(1, 1); },
         0,
         {"ScriviModo", "ScriviModo - Codice 0"},
         {{4, 1}, {2, 2}}},
        {"read mode back",
         [](RigCommands& c) { return c.LeggiModo(); },
         0,
         {"LeggiModo", "LeggiModo - Codice 0"},
         {}},
        {"write mode only",
         [](RigCommands& c) { return c.ScriviModo(3, 0); },
         0,
         {"ScriviModo", "ScriviModo - Codice 0"},
         {{2, 4}}},
        {"empty mode writes nothing",
         [](RigCommands& c) { return c.ScriviModo(20, 2); },
         0,
         {},
         {}},
        {"select VFO B",
         [](RigCommands& c) { return c.ScriviVFO(2); },
         0,
         {"ScriviVFO", "ScriviVfo - Codice 0"},
         {{10, 1}}},
        {"VFO 3 is no VFO", [](RigCommands& c) { return c.ScriviVFO(3); }, 11, {}, {}},
        {"VFO 5 is no VFO", [](RigCommands& c) { return c.ScriviVFO(5); }, 11, {}, {}},
        {"read VFO",
         [](RigCommands& c) { return c.LeggiVfo(true); },
         2,
         {"LeggiVfo", "LeggiVfo - Codice 0"},
         {}},
        {"split on",
         [](RigCommands& c) { return c.ScriviSplitVfo(RIG_VFO_A, true, RIG_VFO_B); },
         0,
         {"ScriviSplitVfo", "ScriviSplitVfo - Codice 0"},
         {}},
        {"split frequency",
         [](RigCommands& c) { return c.ScriviSplitFreq(RIG_VFO_B, 14080000); },
         0,
         {"ScriviSplitFreq", "ScriviSplitFreq - Codice 0"},
         {}},
        {"NB on",
         [](RigCommands& c) { return c.SettaFunzione(Function::NB, true); },
         0,
         {"SettaNB", "SettaNB - Codice 0"},
         {{28, 1}}},
        {"NB read",
         [](RigCommands& c) { return c.LeggiFunzione(Function::NB); },
         0,
         {"LeggiNB", "LeggiNB - Codice 0"},
         {{28, 1}}},
        {"F-BKin on",
         [](RigCommands& c) { return c.SettaFunzione(Function::FBkin, true); },
         0,
         {"SettaFBkin", "SettaFBkin - Codice 0"},
         {{76, 1}}},
        {"attenuator 20 dB",
         [](RigCommands& c) { return c.SettaAtt(20); },
         1,
         {"SettaAtt", "SettaAtt - Codice 0"},
         {{22, 20}}},
        {"attenuator read",
         [](RigCommands& c) { return c.LeggiAtt(); },
         0,
         {"LeggiAtt", "LeggiAtt - Codice 0"},
         {{22, 20}}},
        {"preamp 10 dB",
         [](RigCommands& c) { return c.SettaPre(10); },
         1,
         {"SettaPre", "SettaPre - Codice 0"},
         {{24, 10}}},
        {"AGC slow",
         [](RigCommands& c) { return c.SettaAgc(3); },
         0,
         {"SettaAgc", "SettaAgc - Codice 0"},
         {{26, 3}}},
        {"AGC read",
         [](RigCommands& c) { return c.LeggiAgc(); },
         0,
         {"LeggiAgc", "LeggiAgc - Codice 0"},
         {{26, 3}}},
        {"shift plus",
         [](RigCommands& c) { return c.SettaDup(1); },
         0,
         {"SettaDup", "SettaDup - Codice 0", "LeggiDup", "LeggiDup - Codice 0"},
         {{52, 1}, {54, 0}}},
        {"shift 2 is refused", [](RigCommands& c) { return c.SettaDup(2); }, 4, {}, {}},
        {"duplex offset",
         [](RigCommands& c) { return c.ScriviDupVal(600000); },
         0,
         {"ScriviDupVal", "ScriviDupVal - Codice 0"},
         {{56, 600000}}},
        {"duplex offset read",
         [](RigCommands& c) { return c.LeggiDupVal(); },
         0,
         {"LeggiDupVal", "LeggiDupVal - Codice 0"},
         {{56, 600000}}},
        {"squelch with the S-meter switch off",
         [](RigCommands& c) { return c.LeggiSql(); },
         0,
         {},
         {}},
        {"speed test",
         [](RigCommands& c) { return c.TestVelocita(); },
         0,
         {QString::fromLatin1("TestVelocit\xE0-LeggiFrequenza"),
          QString::fromLatin1("TestVelocit\xE0-LeggiFrequenza - Codice 0")},
         {}},
    };
    // Set before the loop because the attenuator and preamp cases, and the captions checked
    // afterwards, depend on them.
    f.State().attTexts = {"10", "20", "30"};
    f.State().preTexts = {"10"};
    for (const auto& c : cases) {
        // Order matters: reads such as LeggiModo and LeggiAgc see what the preceding writes left
        // in the Dummy.
        EXPECT_EQ(c.run(C()), c.result) << c.name;
        // NewTraceLines returns only the lines written since it was last called, so each case sees
        // its own trace.
        EXPECT_EQ(f.NewTraceLines(), c.trace) << c.name;
        // The refused calls, VFOs 3 and 5 with code 11 and shift 2 with code 4, return before
        // tracing or sending anything.
        EXPECT_EQ(f.TakeEvents(), c.events) << c.name;
        // The busy flag is cleared after every operation, including the ones refused early.
        EXPECT_FALSE(f.State().commandRunning) << c.name;
    }
    // What the panel shows afterwards
    EXPECT_EQ(f.State().displayFrequency, 14074000);
    // The mode caption follows the last mode write, while the filter caption stays as the earlier
    // write with a filter left it, since ScriviModo(3, 0) gave none.
    EXPECT_EQ(f.State().modeName, "CW");
    EXPECT_EQ(f.Controls().Caption(ctl::kMode), "CW");
    EXPECT_EQ(f.Controls().Caption(ctl::kFilter), "Narrow");
    // Selecting VFO B lights its button and darkens A's.
    EXPECT_TRUE(f.Controls().Lit(ctl::kVfoB));
    EXPECT_FALSE(f.Controls().Lit(ctl::kVfoA));
    EXPECT_TRUE(f.Controls().Lit(ctl::kNB));
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "20");
    EXPECT_EQ(f.Controls().Caption(ctl::kPre), "10");
    EXPECT_EQ(f.Controls().Caption(ctl::kAgc), "SLOW");
    // The plus-shift button stays lit from SettaDup(1), and the duplex value stays from
    // ScriviDupVal.
    EXPECT_TRUE(f.Controls().Lit(ctl::kDupPlus));
    EXPECT_EQ(f.State().duplexValue, 600000);
}

TEST_F(CommandsOnDummy, AModeWriteWithAnUnknownFilterCaptionUsesTheNormalWidth) {
    // A caption the command does not know: with filter 0 only the mode event goes out, and reading
    // back sets filter 2, shown as Normal.
    f.Controls().SetCaption(ctl::kFilter, "Custom");
    EXPECT_EQ(C().ScriviModo(0, 0), 0);
    EXPECT_EQ(f.TakeEvents(), Events({{2, 1}}));  // no filter event: none was given
    C().LeggiModo();
    EXPECT_EQ(f.State().filter, 2);
    EXPECT_EQ(f.Controls().Caption(ctl::kFilter), "Normal");
}

TEST_F(CommandsOnDummy, LevelReadsShowOffForZero) {
    // A level of 0 shows OFF rather than a number, both after the write and after reading it back.
    C().SettaAtt(0);
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "OFF");
    C().LeggiAtt();
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "OFF");
    f.State().attTexts = {"06", "12", "18"};
    C().SettaAtt(12);  // the Dummy rejects nothing
    EXPECT_EQ(f.Controls().Caption(ctl::kAtt), "12");
}

TEST_F(CommandsOnDummy, SquelchAndMeterReadOnlyWhenSwitchedOn) {
    // LeggiSMeter returns 1 while the switch is off or no meter mode is set.
    EXPECT_EQ(C().LeggiSMeter(), 1);  // no meter chosen yet
    f.State().sMeterSwitch = true;
    f.State().sMeterMode = 2;
    EXPECT_EQ(C().LeggiSMeter(), 0);
    EXPECT_EQ(f.NewTraceLines(),
              QStringList({"LeggiSegnaleCalibrato", "LeggiSegnaleCalibrato - Codice 0"}));
    // With the switch on, the squelch read sends two events, numbered 20 and 21.
    EXPECT_EQ(C().LeggiSql(), 0);
    Events events = f.TakeEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].first, 20);
    EXPECT_EQ(events[1].first, 21);
}

}  // namespace
}  // namespace olvane
