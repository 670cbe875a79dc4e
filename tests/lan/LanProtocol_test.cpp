// The LAN protocol's texts: tags, frequencies, mode names, command names.

#include <gtest/gtest.h>

#include "lan/LanProtocol.h"

namespace olvane::lan {
namespace {

// Each case pairs a raw message with the tags ParseTags must return; a header reads <name:length>
// and the length counts the bytes of the value after it. In the first case "CmdSetFreq" is 10
// bytes, and "<xcvrfreq:5>14070" is 12 + 5 = 17 bytes, so the nested tag stays inside the
// parameters value unparsed.
TEST(LanProtocolTest, TagsParseAsTheGrammarSays) {
    using Tags = QList<Tag>;
    const struct {
        const char* message;
        Tags tags;
    } cases[] = {
        {"<command:10>CmdSetFreq<parameters:17><xcvrfreq:5>14070",
         {{"command", "CmdSetFreq"}, {"parameters", "<xcvrfreq:5>14070"}}},
        // Text between tags is skipped; a value may hold "<" and ">".
        {"junk<a:3>x<y\r\n more <b:0>", {{"a", "x<y"}, {"b", ""}}},
        // A value that runs past the end takes what is there.
        {"<a:10>abc", {{"a", "abc"}}},
        {"<a:99999999999>abc", {{"a", "abc"}}},
        // A "<" that opens no header ends the reading.
        {"<a:1>x<broken>y<b:1>z", {{"a", "x"}}},
        {"<a:1>x<b:zz>q<c:1>z", {{"a", "x"}}},
        {"<a:1>x<b:", {{"a", "x"}}},
        {"<a:1>x<b:>q", {{"a", "x"}}},
        {"", {}},
        {"no tags at all", {}},
        {"<:2>ab", {{"", "ab"}}},
    };
    // Streaming the message makes a failing case name itself.
    for (const auto& c : cases) EXPECT_EQ(ParseTags(c.message), c.tags) << c.message;
}

TEST(LanProtocolTest, TagLookupAndTagText) {
    const QList<Tag> tags = ParseTags("<Command:1>a<xcvrFreq:1>b<command:1>c");
    // Lookups that respect case match only the exact name, so "Command" with value "a" is passed
    // over for "command".
    EXPECT_EQ(TagValue(tags, "command", Qt::CaseSensitive), QByteArray("c"));
    EXPECT_EQ(TagValue(tags, "XCVRFREQ", Qt::CaseInsensitive), QByteArray("b"));
    // The lookup's result converts to false when no tag matches; here "xcvrFreq" differs from
    // "xcvrfreq" in case.
    EXPECT_FALSE(TagValue(tags, "xcvrfreq", Qt::CaseSensitive));
    EXPECT_EQ(TagText("CmdMode", "DATA-FM"), "<CmdMode:7>DATA-FM");
    EXPECT_EQ(TagText("CmdMode", ""), "<CmdMode:0>");
    EXPECT_EQ(TagText("x", "\xc3\xa8"), "<x:2>\xc3\xa8");  // lengths count bytes
}

// Hertz become kilohertz with three decimals and comma groups, with no leading zero: 14070000 Hz
// is 14070.000 kHz, so "14,070.000", and 999 Hz gives ".999". The last case is the largest 32-bit
// signed value.
TEST(LanProtocolTest, FrequencyTextIsKilohertzWithGroups) {
    const struct {
        qint64 hz;
        const char* text;
    } cases[] = {
        {14070000, "14,070.000"},
        {1296000000, "1,296,000.000"},
        {0, ".000"},
        {7074000, "7,074.000"},
        {14074055, "14,074.055"},
        {1000, "1.000"},
        {999, ".999"},
        {100000000, "100,000.000"},
        {470000001, "470,000.001"},
        {2147483647, "2,147,483.647"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrequencyText(c.hz), QByteArray(c.text)) << c.hz;
}

// Values are in kilohertz and the limits in hertz. "29" is 29000 Hz, below the 30000 Hz limit.
// "470000.001" is 470000001 Hz, one above the high limit. Spaces are allowed only around the
// number, and signs, exponents and hex are refused.
TEST(LanProtocolTest, XcvrfreqValuesTuneOnlyToNumbersWithinTheLimits) {
    const int low = 30000;
    const int high = 470000000;
    const struct {
        const char* value;
        std::optional<int> hz;
    } cases[] = {
        {"7,074.000", 7074000},
        {"7074", 7074000},
        {" 7,074.000", 7074000},  // right-aligned by the client
        {"7074.000\t ", 7074000},
        {"14070.000", 14070000},
        {"14.070.000", 14070000},
        {"14,070.055", 14070055},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", std::nullopt},  // 0 Hz is below every limit
        {".000", std::nullopt},
        {"29", std::nullopt},  // 29 kHz
        {"470000.001", std::nullopt},
        {"99999999999", std::nullopt},
        {"9999999999999999999999", std::nullopt},
        {"-7074", std::nullopt},
        {"+7074", std::nullopt},
        {"7 074", std::nullopt},
        {"7074e3", std::nullopt},
        {"0x1B", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFrequency(c.value, low, high), c.hz) << c.value;
}

// The radio's mode names map to the protocol's names regardless of case, and an unknown name gives
// an empty text.
TEST(LanProtocolTest, ModeNamesBothWays) {
    const struct {
        const char* mode;
        const char* protocol;
    } answers[] = {
        {"PKTFM", "DATA-FM"}, {"pktusb", "DATA-U"}, {"USB", "USB"},        {"ECSSLSB", "LSB"},
        {"CWR", "CW-R"},      {"RTTYR", "RTTY-R"},  {"AMS", "DATA-AM"},    {"FAX", "DATA-FM"},
        {"SAM", "AM"},        {"WFM", "WBFM"},      {"DSB", "AM"},         {"", ""},
        {"XYZ", ""},          {"SPEC", ""},         {"SPEC\t", "DATA-FM"},
    };
    for (const auto& a : answers)
        EXPECT_EQ(ProtocolModeName(a.mode), QByteArray(a.protocol)) << a.mode;

    // The reverse direction gives a list of radio names whose first entry is checked, again
    // regardless of case. A radio name such as "PKTUSB" is not a protocol name, so it maps to
    // nothing.
    const struct {
        const char* protocol;
        const char* first;
    } settings[] = {
        {"DATA-U", "PKTUSB"}, {"data-u", "PKTUSB"}, {"CW-R", "CWR"}, {"WBFM", "WFM"},
        {"DATA-FM", "PKTFM"}, {"AM", "AM"},         {"USB", "USB"},
    };
    // QList::value(0) returns an empty string on an empty list, so a missing mapping fails the
    // comparison instead of reading out of range.
    for (const auto& s : settings) EXPECT_EQ(ModeNamesOf(s.protocol).value(0), s.first);
    EXPECT_TRUE(ModeNamesOf("PKTUSB").isEmpty());
    EXPECT_TRUE(ModeNamesOf("").isEmpty());
}

// Command names match regardless of case but must match in full, so a trailing space refuses the
// name.
TEST(LanProtocolTest, CommandNamesArgumentsAndQueries) {
    EXPECT_EQ(CommandOfName("CmdSetFreq"), Command::kSetFreq);
    EXPECT_EQ(CommandOfName("cmdsetfreq"), Command::kSetFreq);
    EXPECT_EQ(CommandOfName("CMDQSXSPLIT"), Command::kQsxSplit);
    EXPECT_EQ(CommandOfName("CmdEnableCmd"), Command::kEnableCmd);
    EXPECT_FALSE(CommandOfName("CmdSetFreq "));
    EXPECT_FALSE(CommandOfName(""));
    int queries = 0;
    // This walks every enum value from 0 up to kEnableCmd, so it relies on the values being
    // contiguous from 0. The count of 7 must follow any query command that is added or removed.
    for (int i = 0; i <= static_cast<int>(Command::kEnableCmd); ++i)
        queries += IsQuery(static_cast<Command>(i)) ? 1 : 0;
    EXPECT_EQ(queries, 7);
    EXPECT_TRUE(IsQuery(Command::kSendTx));
    EXPECT_FALSE(IsQuery(Command::kEnableCmd));

    // IsOn only takes "ON" in any case, with nothing around it and no numeric form.
    EXPECT_TRUE(IsOn("ON"));
    EXPECT_TRUE(IsOn("on"));
    EXPECT_FALSE(IsOn("ON "));
    EXPECT_FALSE(IsOn("1"));
    // The argument is zero-based and the VFO is one-based: "0" selects 1 and "2" selects 3. Any
    // other text, including padded digits, is refused.
    const struct {
        const char* argument;
        std::optional<int> vfo;
    } vfos[] = {{"0", 1},
                {"1", 2},
                {"2", 3},
                {"3", std::nullopt},
                {"B", std::nullopt},
                {"", std::nullopt},
                {" 1", std::nullopt}};
    for (const auto& v : vfos) EXPECT_EQ(VfoOfArgument(v.argument), v.vfo) << v.argument;
}

}  // namespace
}  // namespace olvane::lan
