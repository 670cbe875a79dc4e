/*
 * Checks the band table's rows in four ways. Loading an empty ini gives the built-in rows. Rows
 * written by Save, SaveLimits and SaveStacking read back through Load. RestoreDefaultLimits
 * deletes only the limit keys. BandOf and SubBandMode place frequencies in a band and a sub-band
 * mode.
 */
#include <gtest/gtest.h>

#include "base/Ini.h"
#include "panel/BandTable.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

TEST(BandTableTest, AFreshIniGivesTheBuiltInRows) {
    test::TestFolder folder;
    CIni ini(folder.Path("Olvane.ini"));
    BandTable table;
    table.Load(ini);
    // Every row must match BuiltIn after an empty load, not only the rows named below, and every
    // fresh row's filter is 2.
    for (int r = 0; r < BandTable::kRows; ++r) {
        EXPECT_EQ(table.Row(r).limits, BandTable::BuiltIn(r).limits) << r;
        EXPECT_EQ(table.Row(r).lastFrequency, BandTable::BuiltIn(r).lastFrequency) << r;
        EXPECT_EQ(table.Row(r).lastFilter, 2) << r;
    }
    EXPECT_EQ(table.Row(13).name, "General");
    EXPECT_EQ(table.Row(2).limits.rtty, (SubBand{7035001, 7040000}));
    // Row 12's menu text and list text show different frequencies, so each lookup is checked on
    // its own.
    EXPECT_EQ(BandTable::MenuText(12), "23 cm 1240MHz");
    EXPECT_EQ(BandTable::ListText(12), "23 cm 1249MHz");
}

TEST(BandTableTest, SavedRowsLoadBackAndRestoreDefaultKeepsTheLastValues) {
    test::TestFolder folder;
    CIni ini(folder.Path("Olvane.ini"));
    BandTable table;
    table.Row(4).lastFrequency = 14074000;
    table.Row(4).lastMode = 1;
    table.Row(4).lastFilter = 3;
    table.Row(4).limits.cw.high = 14070000;
    table.Row(4).stacking[1] = {14250000, "USB"};
    // Each writer covers its own keys: row 4 is written under the prefix 20, and stacking index 1
    // is written as C2.
    table.Save(ini);
    table.SaveLimits(ini);
    table.SaveStacking(ini, 4, 1);
    EXPECT_EQ(ini.GetInt("Banda", "20_freq", 0), 14074000);
    EXPECT_EQ(ini.GetInt("Banda", "20_limite_upCW", 0), 14070000);
    EXPECT_EQ(ini.GetInt("Banda", "20_C2_freq", 0), 14250000);
    EXPECT_EQ(ini.GetString("Banda", "20_C2_modo"), "USB");

    BandTable loaded;
    loaded.Load(ini);
    EXPECT_EQ(loaded.Row(4).lastFilter, 3);
    EXPECT_EQ(loaded.Row(4).limits.cw.high, 14070000);
    EXPECT_EQ(loaded.Row(4).stacking[1].frequency, 14250000);
    EXPECT_EQ(loaded.Row(4).stacking[1].mode, "USB");

    // Restoring defaults deletes every limit key, the General row's too, but keeps 20_freq, so a
    // fresh Load gets built-in limits with the saved last frequency.
    loaded.RestoreDefaultLimits(ini);
    EXPECT_FALSE(ini.HasKey("Banda", "20_limite_upCW"));
    EXPECT_FALSE(ini.HasKey("Banda", "General_limite_down"));
    EXPECT_TRUE(ini.HasKey("Banda", "20_freq"));
    BandTable again;
    again.Load(ini);
    EXPECT_EQ(again.Row(4).limits, BandTable::BuiltIn(4).limits);
    EXPECT_EQ(again.Row(4).lastFrequency, 14074000);
}

// A frequency outside every band gives -1 for both the band and the mode.
TEST(BandTableTest, BandsAndSubBandModes) {
    BandTable table;
    const struct {
        int f;
        int band;
        int mode;
    } cases[] = {
        {7030000, 2, 3},     // CW
        {7037000, 2, 4},     // RTTY wins over CW
        {7100000, 2, 0},     // LSB
        {3600000, 1, 4},     // 80 m RTTY lies inside LSB: RTTY wins
        {14200000, 4, 1},    // USB
        {29600000, 8, 5},    // 10 m FM
        {15000000, -1, -1},  // in no band
        {1800000, 0, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.BandOf(c.f), c.band) << c.f;
        EXPECT_EQ(table.SubBandMode(c.f), c.mode) << c.f;
    }
}

}  // namespace
}  // namespace olvane
