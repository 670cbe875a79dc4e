/*
 * Checks what the panel learns from a hamlib model's description when it probes capabilities:
 * tuning limits and how they bound frequency steps, band menu pruning by the coverage limit,
 * settings that override the limits, the mode, meter, attenuator, preamp and AGC lists, and which
 * controls are enabled. FindModel walks the registered hamlib models to pick one with a wanted
 * feature. ProbeModel switches the panel's link to that model without opening a port, so one panel
 * can be probed again and again. Tests that need real rig calls use hamlib's Dummy rig, model 1.
 */
#include <gtest/gtest.h>

#include <hamlib/rig.h>

#include <climits>

#include "panel/ControlIds.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

// The first hamlib model whose description satisfies the condition (0 when none).
int FindModel(const std::function<bool(const rig_caps*)>& wanted) {
    // Search carries the condition and the result through the callback's untyped data pointer,
    // since the callback is a lambda without captures.
    struct Search {
        const std::function<bool(const rig_caps*)>* wanted;
        int found = 0;
    } search{&wanted};
    // Every backend is loaded first so that the list holds all models, not only those already
    // loaded.
    rig_load_all_backends();
    rig_list_foreach(
        [](const rig_caps* caps, rig_ptr_t data) {
            auto* s = static_cast<Search*>(data);
            // found keeps the first match and later matches are ignored; models 1 and below, the
            // Dummy among them, are never chosen.
            if (s->found == 0 && caps->rig_model > 1 && (*s->wanted)(caps))
                s->found = caps->rig_model;
            return -1;
        },
        &search);
    return search.found;
}

// Probes a model without opening its port (the description is all the probe reads).
void ProbeModel(test::PanelFixture& f, int model) {
    RigLink& link = f.panel->Connection().Link();
    // The previous rig is cleaned up before Init so each probe starts from a fresh handle.
    link.Cleanup();
    ASSERT_TRUE(link.Init(model)) << model;
    f.panel->ProbeCapabilities();
}

// Models whose range does not fit the panel's whole hertz, or that report none at all.
TEST(ProbeTest, HugeAndEmptyRangesGiveSaneLimitsAndSteps) {
    const struct {
        int model;
        const char* what;
        int low, high;
    } cases[] = {
        {4, "FLRig: 1 kHz to 10 GHz", 1000, INT_MAX},
        {3079, "IC-R8600: to 3 GHz", 10000, INT_MAX},
        {2038, "Elecraft XG3: no range", 1, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PanelFixture f;
        ProbeModel(f, c.model);
        // A range reaching past what an int holds is clamped to INT_MAX, and a model that reports
        // no range gets 1 to INT_MAX.
        EXPECT_EQ(f.State().lowerLimit, c.low);
        EXPECT_EQ(f.State().upperLimit, c.high);
        EXPECT_EQ(f.panel->BandMenu().size(), 14);  // nothing above the coverage to drop
        // The steps go to hamlib's Dummy rig, which takes any frequency: a write the radio
        // did not take would put the display back.
        RigLink& link = f.panel->Connection().Link();
        link.Cleanup();
        ASSERT_TRUE(link.Init(1));
        ASSERT_EQ(link.Open(), RIG_OK);
        f.State().panelNotReady = false;
        f.State().displayFrequency = INT_MAX - 5;
        // INT_MAX - 5 plus 1,000,000 would overflow an int; the step stops at the upper limit
        // instead.
        f.panel->StepFrequency(1000000);
        EXPECT_EQ(f.State().displayFrequency, INT_MAX);
        f.State().displayFrequency = 5;
        // 5 minus 10,000,000 stops at the model's lower limit rather than going below it.
        f.panel->StepFrequency(-10000000);
        EXPECT_EQ(f.State().displayFrequency, std::max(1, c.low));
    }
}

TEST(ProbeTest, TheCoverageLimitPrunesTheBandMenu) {
    const struct {
        const char* limit;
        QList<int> dropped;
    } cases[] = {{"56000000", {10, 11, 12}},
                 {"470000000", {12}},
                 {"1500000000", {}},
                 {"30000000", {9, 10, 11, 12}}};
    // As the upper limit falls, more band menu rows are dropped: 1,500,000,000 keeps all fourteen,
    // 470,000,000 loses row 12, 56,000,000 rows 10 to 12 and 30,000,000 rows 9 to 12.
    for (const auto& c : cases) {
        test::PanelFixture f(QByteArray(test::kDummySetup) + "LimiteSuperiore=" + c.limit + "\r\n");
        ASSERT_EQ(f.Open(), RigConnection::kConnected);
        f.panel->ProbeCapabilities();
        for (int row = 0; row <= 13; ++row)
            EXPECT_EQ(f.panel->BandMenu().contains(row), !c.dropped.contains(row))
                << c.limit << " row " << row;
        EXPECT_EQ(f.State().upperLimit, QByteArray(c.limit).toInt());
    }
}

TEST(ProbeTest, LimitsAndRangeTextComeFromTheSettingsOrTheModel) {
    test::PanelFixture f;
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    f.panel->ProbeCapabilities();
    EXPECT_EQ(f.State().lowerLimit, 150000);  // the Dummy's first receive range
    EXPECT_EQ(f.State().upperLimit, 1500000000);
    // The range caption uses the same dot grouping as the frequency display, one limit per line.
    EXPECT_EQ(f.Controls().Caption(ctl::kRangeText), "Range:150.000 Hz\n1.500.000.000 Hz");
    f.Ini().WriteInt("Setup", "LimiteInferiore", 1800000);
    // The settings are read again on each probe, so a lower limit written after the first probe
    // replaces the Dummy's 150000.
    f.panel->ProbeCapabilities();
    EXPECT_EQ(f.State().lowerLimit, 1800000);
}

TEST(ProbeTest, TheDummyShowsWhatItCanDo) {
    test::PanelFixture f;
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    // Emptied so that the trace taken below holds only the probe's own calls.
    f.NewTraceLines();
    f.panel->ProbeCapabilities();
    EXPECT_EQ(f.State().menuModes,
              QStringList({"LSB", "USB", "AM", "CW", "RTTY", "FM", "WFM", "CWR", "RTTYR"}));
    EXPECT_EQ(f.State().sMeterMode, 2);
    EXPECT_EQ(f.State().attTexts[0], "10");
    EXPECT_EQ(f.State().attTexts[2], "30");
    // Unused step texts stay empty; the Dummy gives three attenuator steps and one preamp step.
    EXPECT_TRUE(f.State().attTexts[3].isEmpty());
    EXPECT_EQ(f.State().preTexts[0], "10");
    EXPECT_TRUE(f.State().preTexts[1].isEmpty());
    EXPECT_EQ(f.State().agcNames.at(1), "S-FAST");
    for (int id : {ctl::kVfoA, ctl::kVfoB, ctl::kNB, ctl::kFBKin, ctl::kAtt, ctl::kDupSet,
                   ctl::kSMeterSwitch})
        EXPECT_TRUE(f.Controls().Enabled(id)) << id;
    const QStringList trace = f.NewTraceLines();
    ASSERT_GE(trace.size(), 7);
    // The probe's queries come in a fixed order, with the level queries first and the function
    // queries from NB through ARO last.
    EXPECT_EQ(trace.mid(0, 6), QStringList({"rig_set_trn", "rig_has_get_level", "rig_strmode",
                                            "rig_has_get_level PRE", "rig_has_get_level ATT",
                                            "rig_has_get_level AGC"}));
    EXPECT_EQ(trace[6], "rig_has_get_func NB");
    EXPECT_EQ(trace.last(), "rig_has_get_func ARO");
}

TEST(ProbeTest, SMeterModeFollowsTheLevelsTheModelReads) {
    const struct {
        std::function<bool(const rig_caps*)> wanted;
        int mode;
    } cases[] = {
        {[](const rig_caps* c) { return (c->has_get_level & RIG_LEVEL_STRENGTH) != 0; }, 2},
        // (No hamlib 4.5 model reads RAWSTR alone: with a calibration table hamlib derives
        // STRENGTH from it, so the raw reading is only taken where neither is calibrated.)
        {[](const rig_caps* c) {
             return !(c->has_get_level & (RIG_LEVEL_RAWSTR | RIG_LEVEL_STRENGTH));
         },
         0},
    };
    for (const auto& c : cases) {
        const int model = FindModel(c.wanted);
        // Fails when the installed hamlib has no model of that kind.
        ASSERT_NE(model, 0);
        test::PanelFixture f;
        ProbeModel(f, model);
        EXPECT_EQ(f.State().sMeterMode, c.mode) << model;
        // The meter bar is enabled only when a meter mode was found.
        EXPECT_EQ(f.Controls().Enabled(ctl::kSMeterBar), c.mode != 0) << model;
    }
}

TEST(ProbeTest, AModelsModesInTheProgramsOrder) {
    // Modes come out in the program's own order, not in the order of the mask bits: LSB before
    // USB, SAH before DSB.
    EXPECT_EQ(Panel::MenuModesOf(RIG_MODE_USB | RIG_MODE_LSB | RIG_MODE_CW | RIG_MODE_FM |
                                 RIG_MODE_PKTFM),
              QStringList({"LSB", "USB", "CW", "FM", "PKTFM"}));
    EXPECT_EQ(Panel::MenuModesOf(RIG_MODE_NONE).size(), 20);  // all, at most 20
    EXPECT_EQ(Panel::MenuModesOf(RIG_MODE_DSB | RIG_MODE_SAH), QStringList({"SAH", "DSB"}));
}

TEST(ProbeTest, LevelStepTextsAndTheAipCaption) {
    // Entries past the given steps are empty, and values below ten are padded to two digits.
    const auto texts = Panel::StepTexts({10, 20});
    EXPECT_EQ(texts[0], "10");
    EXPECT_EQ(texts[1], "20");
    EXPECT_TRUE(texts[2].isEmpty());
    EXPECT_EQ(Panel::StepTexts({6})[0], "06");
    // The caption depends on the model number alone: 1035 gives IPO, 2031 AIP, and 3073 and the
    // Dummy PRE.
    EXPECT_EQ(Panel::AipCaption(1035), "IPO");  // Yaesu FT-991
    EXPECT_EQ(Panel::AipCaption(2031), "AIP");  // Kenwood TS-590S
    EXPECT_EQ(Panel::AipCaption(3073), "PRE");  // Icom
    EXPECT_EQ(Panel::AipCaption(1), "PRE");

    // The first model numbered 1000 to 1999 with an AIP function; the check is skipped when hamlib
    // has none.
    const int yaesu = FindModel([](const rig_caps* c) {
        return c->rig_model / 1000 == 1 && (c->has_get_func & RIG_FUNC_AIP);
    });
    if (yaesu != 0) {
        test::PanelFixture f;
        ProbeModel(f, yaesu);
        EXPECT_EQ(f.Controls().Caption(ctl::kAIP), "IPO");
    }
}

TEST(ProbeTest, ALaterMoreCapableModelGetsItsButtonsBack) {
    // A model with no functions and no attenuator level first disables those buttons; the Dummy
    // probed after it must enable them again, so the probe sets each button both ways.
    const int plain = FindModel([](const rig_caps* c) {
        return c->has_get_func == 0 && !(c->has_get_level & RIG_LEVEL_ATT) && c->rig_model > 100;
    });
    ASSERT_NE(plain, 0);
    test::PanelFixture f;
    ProbeModel(f, plain);
    EXPECT_FALSE(f.Controls().Enabled(ctl::kNB));
    EXPECT_FALSE(f.Controls().Enabled(ctl::kAtt));
    EXPECT_FALSE(f.Controls().Enabled(ctl::kDupPlus));
    ProbeModel(f, 1);  // the Dummy does everything
    EXPECT_TRUE(f.Controls().Enabled(ctl::kNB));
    EXPECT_TRUE(f.Controls().Enabled(ctl::kAtt));
    EXPECT_TRUE(f.Controls().Enabled(ctl::kDupPlus));
}

}  // namespace
}  // namespace olvane
