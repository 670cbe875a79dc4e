/*
 * Tests the small pieces under the rig connection: the mapping between the panel's mode indices
 * and hamlib mode bits, the list of hamlib models and how stored model numbers are converted, the
 * parsing of hamlib's version text, serial port names and parity letters, and the conversion of a
 * signal level into S-unit text and bar positions.
 */
#include <gtest/gtest.h>

#include "base/Ini.h"
#include "panel/RigCommands.h"
#include "panel/RigConnection.h"
#include "rig/ModeTable.h"
#include "rig/ModelList.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

TEST(ModeTableTest, EveryModeRoundTripsThroughHamlib) {
    // There are 21 names, and indices 0 to 19 each map to a distinct hamlib bit and back. Index 20
    // is the empty entry with no bit. A hamlib mode outside the table, such as PKTAM, maps to -1.
    ASSERT_EQ(ModeTable::Names().size(), 21);
    for (int i = 0; i < 20; ++i) {
        const rmode_t bit = ModeTable::ToHamlib(i);
        EXPECT_NE(bit, RIG_MODE_NONE) << i;
        EXPECT_EQ(ModeTable::FromHamlib(bit), i) << ModeTable::Name(i).toStdString();
    }
    EXPECT_EQ(ModeTable::ToHamlib(20), RIG_MODE_NONE);  // the empty entry
    EXPECT_EQ(ModeTable::FromHamlib(RIG_MODE_PKTFM), 12);
    EXPECT_EQ(ModeTable::FromHamlib(RIG_MODE_PKTAM), -1);
    EXPECT_EQ(ModeTable::IndexOfName("pktfm"), 12);
    EXPECT_EQ(ModeTable::IndexOfName("FM-D"), -1);
}

TEST(ModelListTest, ListsHamlibModelsWithTheDummyOnTop) {
    ModelList models;
    models.Build();
    ASSERT_NE(models.Find(1), nullptr);
    // Each entry's text is the model name followed by " -> " and the model number. ModelOfText
    // reads that number back, and returns -1 when the text has none.
    EXPECT_EQ(models.Find(1)->text, " --  Dummy -> 1");
    ASSERT_NE(models.Find(3073), nullptr);
    EXPECT_EQ(models.Find(3073)->text, "Icom IC-7300 -> 3073");
    EXPECT_GT(models.RtxList().size(), 200);
    EXPECT_EQ(ModelList::ModelOfText("Icom IC-7300 -> 3073"), 3073);
    EXPECT_EQ(ModelList::ModelOfText("nothing"), -1);
}

// Each case in this order loads only the backends it needs; a model missing from a backend
// loaded by an earlier case must not make hamlib load that backend again (which ends the
// program), and listing every model afterwards still works.
TEST(ModelListTest, StoredNumbersFromTheOlderNumberingAreConverted) {
    test::TestFolder folder;
    CIni ini(folder.Path("Olvane.ini"));
    const struct {
        int stored;
        int model;
        int writtenBack;  // "RTX" afterwards, -2 when not written
    } cases[] = {{-1, -1, -2}, {1, 1, -2},     {3073, 3073, -2}, {311, 3011, 3011},
                 {7, -1, -2},  {3999, -1, -2}, {99999, -1, -2},  {0, -1, -2}};
    for (const auto& c : cases) {
        ini.DeleteKey("Setup", "RTX");
        EXPECT_EQ(ModelList::ModelFromSetting(c.stored, ini), c.model) << c.stored;
        EXPECT_EQ(ini.GetInt("Setup", "RTX", -2), c.writtenBack) << c.stored;
    }
    ModelList models;
    models.Build();
    const QStringList listed = models.RtxList();
    EXPECT_EQ(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
    EXPECT_GT(listed.size(), 200);
}

TEST(RigConnectionTest, HamlibVersionTextIsTheWordAndTheNumber) {
    const struct {
        const char* text;
        const char* version;
    } cases[] = {
        {"Hamlib 4.5.4 Jan 10 01:31:41Z 2023 SHA=921cc5", "Hamlib 4.5.4"},
        {"Hamlib 4.5.4", ""},  // no space after the number
        {"Hamlib 4", ""},      // no dot
        {"hamlib 4.5 x", ""},  // the word is case-sensitive
        {"lib Hamlib 4.6 y", "Hamlib 4.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RigConnection::HamlibVersionOf(c.text), c.version) << c.text;
}

TEST(RigConnectionTest, PortsAndParity) {
    // Port n maps to /dev/ttyS(n-1) and is labelled COMn, unless a device name is given, which is
    // then used for both.
    EXPECT_EQ(SerialPortPath(3, ""), "/dev/ttyS2");
    EXPECT_EQ(SerialPortPath(3, "/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPortLabel(3, ""), "COM3");
    EXPECT_EQ(SerialPortLabel(3, "/dev/ttyUSB0"), "/dev/ttyUSB0");
    const struct {
        const char* letter;
        int parity;
    } cases[] = {{"N", 0}, {"O", 1}, {"E", 2}, {"M", 3}, {"S", 4}, {"", 0}, {"X", 0}, {"EE", 0}};
    for (const auto& c : cases) EXPECT_EQ(RigConnection::ParityOf(c.letter), c.parity) << c.letter;
}

TEST(MeterReadingTest, LevelsBecomeSUnitsAndBarPositions) {
    const struct {
        int level;
        const char* text;
        int value;
        int bar;
    } cases[] = {
        {-60, "S0", 0, 0},   {-54, "S0", 0, 0},     {-18, "S6", 6, 36}, {-1, "S9", 9, 54},
        {0, "S9+0", 10, 64}, {40, "S9+40", 14, 68}, {-100, "S0", 0, 0}, {25, "S9+25", 12, 66},
    };
    for (const auto& c : cases) {
        const MeterReading m = MeterReading::Of(c.level);
        EXPECT_EQ(m.text, c.text) << c.level;
        EXPECT_EQ(m.value, c.value) << c.level;
        EXPECT_EQ(m.bar, c.bar) << c.level;
    }
}

}  // namespace
}  // namespace olvane
