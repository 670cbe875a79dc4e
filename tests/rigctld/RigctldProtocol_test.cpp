// The rigctld line protocol: what a line holds and what goes back for it, byte for byte as
// hamlib 4.5's rigctld answers (the answers were taken from a running `rigctld -m 1`).

#include <gtest/gtest.h>

#include "rigctld/RigctldProtocol.h"

namespace olvane::rigctld {
namespace {

using Error = Command::Error;

// A parsed command in one line of text: its name, extended flag and separator, arguments.
std::string Describe(const Command& c) {
    // Describes one command: "unknown" alone for an unknown one, otherwise its spec name, "!" if
    // malformed, the separator in brackets if extended, then its arguments. For example, "+F
    // 7074000" gives "set_freq[n] 7074000".
    std::string out;
    // Returns before spec is read, so an unknown command describes as "unknown" and nothing more.
    if (c.error == Error::Unknown) return "unknown";
    out += c.spec->name;
    if (c.error == Error::Malformed) out += "!";
    // A newline separator is shown as 'n' so the description stays on one line.
    if (c.extended) out += std::string("[") + (c.separator == '\n' ? 'n' : c.separator) + "]";
    for (const QByteArray& a : c.args) out += " " + a.toStdString();
    return out;
}

std::string DescribeLine(const char* line) {
    std::string out;
    // Commands are joined with " | ", and a line with no commands describes as an empty string.
    for (const Command& c : ParseLine(line)) out += (out.empty() ? "" : " | ") + Describe(c);
    return out;
}

TEST(RigctldProtocol, ParsesLinesAsRigctldReadsThem) {
    const struct {
        const char* line;
        const char* commands;
    } cases[] = {
        {"f", "get_freq"},
        {"  f  ", "get_freq"},
        {"F 7074000", "set_freq 7074000"},
        {"F\t7074000\r", "set_freq 7074000"},
        {"\\set_freq 7074000", "set_freq 7074000"},
        {"M USB 2400", "set_mode USB 2400"},
        {"+f", "get_freq[n]"},
        {";m", "get_mode[;]"},
        {"|s", "get_split_vfo[|]"},
        {",\\get_vfo", "get_vfo[,]"},
        {"+\\dump_state", "dump_state[n]"},
        {"S 1 VFOB", "set_split_vfo 1 VFOB"},
        {"l STRENGTH", "get_level STRENGTH"},
        {"U NB 1", "set_func NB 1"},
        // Further commands may follow on the same line; the prefix holds for the first only.
        {"f m", "get_freq | get_mode"},
        {"+F 7074000 f", "set_freq[n] 7074000 | get_freq"},
        {"q", "quit"},
        {"f q f", "get_freq | quit"},
        // Nothing to do.
        {"", ""},
        {"   ", ""},
        {"# a comment", ""},
        {"+", ""},
        {"+#f", ""},
        // Missing arguments.
        {"F", "set_freq!"},
        {"M USB", "set_mode! USB"},
        {"f S 1", "get_freq | set_split_vfo! 1"},
        // Unknown commands take the rest of the line with them.
        {"\\foo 1 f", "unknown"},
        {"fm", "unknown"},
        {"\\", "unknown"},
        {"f \\no_such", "get_freq | unknown"},
        // Known to hamlib but not carried out here: its arguments are still its own.
        {"J 100 f", "set_rit 100 | get_freq"},
        {"b CQ CQ de ZZ9VXN", "send_morse CQ CQ de ZZ9VXN"},
        {"b", "send_morse!"},
    };
    // Each table row is one line and the description of every command found on it.
    for (const auto& c : cases) EXPECT_EQ(DescribeLine(c.line), c.commands) << c.line;
}

// Each line must hold exactly one command. A valid command is answered with FormatAnswer using the
// given code and values; any error goes to FormatError.
QByteArray Answer(const char* line, int code, const QList<QByteArray>& values = {}) {
    const std::vector<Command> commands = ParseLine(line);
    EXPECT_EQ(commands.size(), 1u) << line;
    const Command& c = commands.front();
    return c.error == Error::None ? FormatAnswer(c, code, values) : FormatError(c);
}

// Plain gets answer one value per line. Plain sets answer "RPRT code". Extended answers echo the
// command name and arguments, label each value, use the chosen separator, and end with RPRT. For
// example, ";m" with USB and 2400 gives "get_mode:;Mode: USB;Passband: 2400;RPRT 0\n". chk_vfo and
// dump_state have shapes of their own.
TEST(RigctldProtocol, AnswersAsRigctldDoes) {
    const struct {
        const char* line;
        int code;
        QList<QByteArray> values;
        const char* answer;
    } cases[] = {
        {"f", 0, {"145000000"}, "145000000\n"},
        {"m", 0, {"USB", "2400"}, "USB\n2400\n"},
        {"F 7074000", 0, {}, "RPRT 0\n"},
        {"F 7074000", -9, {}, "RPRT -9\n"},
        {"t", -11, {}, "RPRT -11\n"},
        {"+f", 0, {"145000000"}, "get_freq:\nFrequency: 145000000\nRPRT 0\n"},
        {";m", 0, {"USB", "2400"}, "get_mode:;Mode: USB;Passband: 2400;RPRT 0\n"},
        {"|s", 0, {"0", "VFOA"}, "get_split_vfo:|Split: 0|TX VFO: VFOA|RPRT 0\n"},
        {"+F 14074000", 0, {}, "set_freq: 14074000\nRPRT 0\n"},
        {";F 7000000", 0, {}, "set_freq: 7000000;RPRT 0\n"},
        {";t", -11, {}, "get_ptt:;RPRT -11\n"},
        {"+T 1", -1, {}, "set_ptt: 1\nRPRT -1\n"},
        {";l STRENGTH", 0, {"-49"}, "get_level: STRENGTH;-49;RPRT 0\n"},
        {"l AF", 0, {"0.500000"}, "0.500000\n"},
        {";u NB", 0, {"0"}, "get_func: NB;0\nRPRT 0\n"},
        {";\\get_powerstat", 0, {"1"}, "get_powerstat:;Power Status: 1\nRPRT 0\n"},
        {"\\chk_vfo", 0, {"0"}, "0\n"},
        {"+\\chk_vfo", 0, {"0"}, "ChkVFO: 0\n"},
        {";\\chk_vfo", 0, {"0"}, "ChkVFO: 0\n\n"},
        {"\\dump_state", 0, {"1\n2\ndone\n"}, "1\n2\ndone\n"},
        {";\\dump_state", 0, {"1\n2\n"}, "dump_state:;1\n2\nRPRT 0\n"},
        {"q", 0, {}, "RPRT 0\n"},
        {";q", 0, {}, "RPRT 0\n"},
        // Unknown commands and malformed input.
        {"\\foo", 0, {}, "RPRT -11\n"},
        {"+\\foo", 0, {}, "RPRT -11\n"},
        {"F", 0, {}, "RPRT -1\n"},
        {"+M USB", 0, {}, "set_mode: USB\nRPRT -1\n"},
    };
    // The line text is printed with any failure, so the failing row can be found.
    for (const auto& c : cases) EXPECT_EQ(Answer(c.line, c.code, c.values), c.answer) << c.line;
}

// ParseDouble takes a leading number and ignores trailing text, so "7074000Hz" gives 7074000. It
// refuses empty text, nan, inf and values that overflow. ParseInt refuses text that is not a
// number and values that overflow.
TEST(RigctldProtocol, ReadsNumbersAsScanfDoes) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"7074000", true, 7074000},
        {"7.074e6", true, 7074000},
        {"14074000.5", true, 14074000.5},
        {"7074000Hz", true, 7074000},
        {"abc", false, 0},
        {"", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(ParseDouble(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    // Reused for all three ParseInt checks; only the returned result is compared.
    long number = 0;
    EXPECT_TRUE(ParseInt("1", &number));
    EXPECT_FALSE(ParseInt("VFOB", &number));
    EXPECT_FALSE(ParseInt("99999999999999999999999", &number));
}

}  // namespace
}  // namespace olvane::rigctld
