// The execute language of the DDE-style service.

#include <gtest/gtest.h>

#include "dde/DdeCommand.h"

namespace olvane {
namespace {

using C = DdeCommand;

// Command words are read without regard to case and need exactly three leading digits, so
// "00setsplit on" is refused. A space before an argument is optional. Each argument maps to a
// number: split on is 1 and off is 0; VFO a is 1 and b is 2; filter narrow, normal and wide are 1,
// 2 and 3.
TEST(DdeCommandTest, TextsReadAsCommands) {
    const struct {
        const char* text;
        C::Kind kind;
        int value;
    } known[] = {
        {"000transmit", C::kTransmit, 0},
        {"000TRANSMIT", C::kTransmit, 0},
        {"000receive", C::kReceive, 0},
        {"000Receive", C::kReceive, 0},
        {"000setvboequal", C::kVfoEqual, 0},
        {"000setsplit on", C::kSplit, 1},
        {"000setsplitON", C::kSplit, 1},
        {"000setsplitoff", C::kSplit, 0},
        {"000setvfoa", C::kVfo, 1},
        {"000setvfoB", C::kVfo, 2},
        {"000setfilternarrow", C::kFilter, 1},
        {"000setfilterNormal", C::kFilter, 2},
        {"000setfilterwide", C::kFilter, 3},
    };
    for (const auto& k : known) {
        const auto command = C::Parse(k.text);
        // ASSERT stops this case here, because a failed parse leaves nothing to dereference below.
        ASSERT_TRUE(command) << k.text;
        EXPECT_EQ(command->kind, k.kind) << k.text;
        EXPECT_EQ(command->value, k.value) << k.text;
    }
    // These texts are refused. Some have a missing or unknown argument or trailing words. Some put
    // tags on a command that takes none, or have a frequency tag with no mode tag. In
    // "<f:9>7074,000" the stated length 9 does not match the 8 characters that follow it, and
    // "<f8>" lacks its colon.
    for (const char* text :
         {"setsplit on", "00setsplit on", "000", "", "000setsplit", "000setsplitmaybe",
          "000setvfoc", "000setfilter", "000setfilterextra", "000transmitnow", "000tune",
          "000xcvrfreqmode", "000setvfoa<f:1>1", "000xcvrfreqmode<f:8>7074,000",
          "000xcvrfreqmode<f:9>7074,000<m:2>CW", "000xcvrfreqmode<f8>7074,000<m:2>CW",
          "000xcvrfreqmode<f:8>7074,000<m:2>CW trailing"})
        EXPECT_FALSE(C::Parse(text)) << text;
}

// Frequencies are in kHz with "," as the decimal mark, so "7074,000" gives 7074000 Hz; "3,573"
// gives 3573 Hz. A frequency that is not a number, or is empty, gives no hertz but the command
// still parses. Modes come out upper-cased without "-", and long tag names are also accepted.
TEST(DdeCommandTest, FrequencyAndModeTags) {
    const struct {
        const char* text;
        std::optional<qint64> hertz;
        const char* mode;
    } cases[] = {
        {"000xcvrfreqmode<f:8>7074,000<m:2>CW", 7074000, "CW"},
        {"000XcvrFreqMode<f:8>7074.000<m:3>usb", 7074000000, "USB"},  // "." is a group mark
        {"000xcvrfreqmode<f:8>14.070,5<m:4>CW-R", 14070500, "CWR"},
        {"000xcvrfreqmode <f:5>3,573 <m:6>rtty-r", 3573, "RTTYR"},
        {"000xcvrfreqmode<f:3>abc<m:3>WFM", std::nullopt, "WFM"},
        {"000xcvrfreqmode<f:0><m:3>LSB", std::nullopt, "LSB"},
        {"000xcvrfreqmode<f:3>inf<m:3>PKT", std::nullopt, ""},
        {"000xcvrfreqmode<freq:4>7074<mode:2>AM", 7074000, "AM"},
    };
    for (const auto& c : cases) {
        const auto command = C::Parse(c.text);
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(command->kind, C::kFreqMode);
        EXPECT_EQ(command->hertz, c.hertz) << c.text;
        EXPECT_EQ(command->mode, c.mode) << c.text;
    }
}

}  // namespace
}  // namespace olvane
