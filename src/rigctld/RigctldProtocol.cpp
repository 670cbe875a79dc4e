/*
 * Turns one received rigctld line into parsed commands, and turns a command's result back into the
 * bytes rigctld would send. One table of command specs drives both directions. ParseLine looks up
 * each word by letter or by backslash name and takes as many following tokens as the spec's input
 * count. FormatAnswer uses the same spec's labels and flags to lay out the echo header, the
 * values, the separator and the closing result line. Parse problems are recorded on the Command
 * instead of reported, and FormatError later turns them into result lines.
 */
#include "RigctldProtocol.h"

#include <hamlib/rig.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olvane::rigctld {

namespace {

// Letters above 0x7f are the long-name-only commands of hamlib's own table.
const std::vector<CommandSpec> kCommands = {
    {'F', "set_freq", Id::SetFreq, 1, false, {}, false, false},
    {'f', "get_freq", Id::GetFreq, 0, false, {"Frequency"}, false, false},
    {'M', "set_mode", Id::SetMode, 2, false, {}, false, false},
    {'m', "get_mode", Id::GetMode, 0, false, {"Mode", "Passband"}, false, false},
    {'I', "set_split_freq", Id::SetSplitFreq, 1, false, {}, false, false},
    {'i', "get_split_freq", Id::GetSplitFreq, 0, false, {"TX Frequency"}, false, false},
    {'X', "set_split_mode", Id::SetSplitMode, 2, false, {}, false, false},
    {'x', "get_split_mode", Id::GetSplitMode, 0, false, {"TX Mode", "TX Passband"}, false, false},
    {'K', "set_split_freq_mode", Id::Other, 3, false, {}, false, false},
    {'k', "get_split_freq_mode", Id::Other, 0, false, {}, false, false},
    {'S', "set_split_vfo", Id::SetSplitVfo, 2, false, {}, false, false},
    {'s', "get_split_vfo", Id::GetSplitVfo, 0, false, {"Split", "TX VFO"}, false, false},
    {'N', "set_ts", Id::Other, 1, false, {}, false, false},
    {'n', "get_ts", Id::Other, 0, false, {}, false, false},
    {'L', "set_level", Id::SetLevel, 2, false, {}, false, false},
    {'l', "get_level", Id::GetLevel, 1, false, {"Level Value"}, true, false},
    {'U', "set_func", Id::SetFunc, 2, false, {}, false, false},
    {'u', "get_func", Id::GetFunc, 1, false, {"Func Status"}, true, true},
    {'P', "set_parm", Id::Other, 2, false, {}, false, false},
    {'p', "get_parm", Id::Other, 1, false, {}, false, false},
    {'G', "vfo_op", Id::Other, 1, false, {}, false, false},
    {'g', "scan", Id::Other, 2, false, {}, false, false},
    {'A', "set_trn", Id::Other, 1, false, {}, false, false},
    {'a', "get_trn", Id::Other, 0, false, {}, false, false},
    {'R', "set_rptr_shift", Id::Other, 1, false, {}, false, false},
    {'r', "get_rptr_shift", Id::Other, 0, false, {}, false, false},
    {'O', "set_rptr_offs", Id::Other, 1, false, {}, false, false},
    {'o', "get_rptr_offs", Id::Other, 0, false, {}, false, false},
    {'C', "set_ctcss_tone", Id::Other, 1, false, {}, false, false},
    {'c', "get_ctcss_tone", Id::Other, 0, false, {}, false, false},
    {'D', "set_dcs_code", Id::Other, 1, false, {}, false, false},
    {'d', "get_dcs_code", Id::Other, 0, false, {}, false, false},
    {0x90, "set_ctcss_sql", Id::Other, 1, false, {}, false, false},
    {0x91, "get_ctcss_sql", Id::Other, 0, false, {}, false, false},
    {0x92, "set_dcs_sql", Id::Other, 1, false, {}, false, false},
    {0x93, "get_dcs_sql", Id::Other, 0, false, {}, false, false},
    {'V', "set_vfo", Id::SetVfo, 1, false, {}, false, false},
    {'v', "get_vfo", Id::GetVfo, 0, false, {"VFO"}, false, false},
    {'T', "set_ptt", Id::SetPtt, 1, false, {}, false, false},
    {'t', "get_ptt", Id::GetPtt, 0, false, {"PTT"}, false, false},
    {'E', "set_mem", Id::Other, 1, false, {}, false, false},
    {'e', "get_mem", Id::Other, 0, false, {}, false, false},
    {'H', "set_channel", Id::Other, 1, false, {}, false, false},
    {'h', "get_channel", Id::Other, 2, false, {}, false, false},
    {'B', "set_bank", Id::Other, 1, false, {}, false, false},
    {'_', "get_info", Id::Other, 0, false, {}, false, false},
    {'J', "set_rit", Id::Other, 1, false, {}, false, false},
    {'j', "get_rit", Id::Other, 0, false, {}, false, false},
    {'Z', "set_xit", Id::Other, 1, false, {}, false, false},
    {'z', "get_xit", Id::Other, 0, false, {}, false, false},
    {'Y', "set_ant", Id::Other, 2, false, {}, false, false},
    {'y', "get_ant", Id::Other, 1, false, {}, false, false},
    {0x87, "set_powerstat", Id::Other, 1, false, {}, false, false},
    {0x88, "get_powerstat", Id::GetPowerstat, 0, false, {"Power Status"}, false, true},
    {0x89, "send_dtmf", Id::Other, 1, false, {}, false, false},
    {0x8a, "recv_dtmf", Id::Other, 0, false, {}, false, false},
    {'*', "reset", Id::Other, 1, false, {}, false, false},
    {'w', "send_cmd", Id::Other, 1, true, {}, false, false},
    {'W', "send_cmd_rx", Id::Other, 2, false, {}, false, false},
    {'b', "send_morse", Id::Other, 1, true, {}, false, false},
    {0xbb, "stop_morse", Id::Other, 0, false, {}, false, false},
    {0xbc, "wait_morse", Id::Other, 0, false, {}, false, false},
    {0x94, "send_voice_mem", Id::Other, 1, false, {}, false, false},
    {0x8b, "get_dcd", Id::Other, 0, false, {}, false, false},
    {0x8d, "set_twiddle", Id::Other, 1, false, {}, false, false},
    {0x8e, "get_twiddle", Id::Other, 0, false, {}, false, false},
    {0x97, "uplink", Id::Other, 1, false, {}, false, false},
    {0x95, "set_cache", Id::Other, 1, false, {}, false, false},
    {0x96, "get_cache", Id::Other, 0, false, {}, false, false},
    {'2', "power2mW", Id::Other, 3, false, {}, false, false},
    {'4', "mW2power", Id::Other, 3, false, {}, false, false},
    {'1', "dump_caps", Id::Other, 0, false, {}, false, false},
    {'3', "dump_conf", Id::Other, 0, false, {}, false, false},
    {0x8f, "dump_state", Id::DumpState, 0, false, {"State"}, true, false},
    {0xf0, "chk_vfo", Id::ChkVfo, 0, false, {"ChkVFO"}, false, true},
    {0xf2, "set_vfo_opt", Id::Other, 1, false, {}, false, false},
    {0xf3,
     "get_vfo_info",
     Id::GetVfoInfo,
     1,
     false,
     {"Freq", "Mode", "Width", "Split", "SatMode"},
     false,
     false},
    {0xf5, "get_rig_info", Id::Other, 0, false, {}, false, false},
    {0xf4, "get_vfo_list", Id::Other, 0, false, {}, false, false},
    {0xf6, "get_modes", Id::Other, 0, false, {}, false, false},
    {0xf9, "get_clock", Id::Other, 0, false, {}, false, false},
    {0xf8, "set_clock", Id::Other, 1, false, {}, false, false},
    {0xf1, "halt", Id::Other, 0, false, {}, false, false},
    {0x8c, "pause", Id::Other, 1, false, {}, false, false},
    {0x98, "password", Id::Other, 1, false, {}, false, false},
    {0xf7, "get_mode_bandwidths", Id::Other, 1, false, {}, false, false},
    {0xa0, "set_separator", Id::Other, 1, false, {}, false, false},
    {0xa1, "get_separator", Id::Other, 0, false, {}, false, false},
    {0xa2, "set_lock_mode", Id::SetLockMode, 1, false, {}, false, false},
    {0xa3, "get_lock_mode", Id::GetLockMode, 0, false, {"Locked"}, false, false},
    {0xa4, "send_raw", Id::Other, 2, false, {}, false, false},
    {0xa5, "client_version", Id::Other, 1, false, {}, false, false},
    {'q', "quit", Id::Quit, 0, false, {}, false, false},
    {'Q', "quit", Id::Quit, 0, false, {}, false, false},
};

// The six whitespace bytes of the C locale, tested directly so the current locale cannot change
// where tokens split.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A punctuation mark that asks for the extended protocol; rigctld keeps these few as commands
// or comments.
bool isSeparator(char c) {
    // The cast keeps ispunct away from negative chars, and the 0x80 bound keeps high bytes out. So
    // "+" and ";" open the extended protocol, while "\\" (long name) and "#" (comment) do not.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && std::ispunct(u) && c != '\\' && c != '_' && c != '#' && c != '(' && c != ')';
}

// A half-open byte range [start, end) of one word in the line; words are copied out only when a
// command takes them.
struct Token {
    qsizetype start;
    qsizetype end;
};

// Splits from position from at runs of blanks, so leading, trailing and repeated blanks give no
// empty tokens: "  F 14074000" yields (2,3) and (4,12).
QList<Token> tokensOf(const QByteArray& line, qsizetype from) {
    QList<Token> tokens;
    qsizetype i = from;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        tokens.append({start, i});
    }
    return tokens;
}

// Specs written with {} for their labels have all five null, so they answer nothing but a result
// line.
bool hasOutput(const CommandSpec& spec) {
    return spec.outputs[0] != nullptr;
}

}  // namespace

// The table has static lifetime, so the spec pointers that Command keeps stay valid for the whole
// run.
const std::vector<CommandSpec>& Commands() {
    return kCommands;
}

// Linear, case-sensitive search where the first match wins; bytes above 0x7f match only when a
// word is that single byte.
const CommandSpec* FindLetter(unsigned char letter) {
    for (const CommandSpec& c : kCommands)
        if (c.letter == letter) return &c;
    return nullptr;
}

// A lone backslash gives an empty name and finds nothing; names compare exactly and
// case-sensitively.
const CommandSpec* FindName(const QByteArray& name) {
    if (name.isEmpty()) return nullptr;
    for (const CommandSpec& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

std::vector<Command> ParseLine(const QByteArray& line) {
    std::vector<Command> commands;
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') return commands;

    Command first;
    // "+" means extended with newlines between values; any other mark becomes the separator
    // itself, e.g. ";f" answers with ";" between values.
    if (isSeparator(line[i])) {
        first.extended = true;
        first.separator = line[i] == '+' ? '\n' : line[i];
        ++i;
    }
    // Tokens start after the prefix, so "+f" and "+ f" parse alike.
    const QList<Token> tokens = tokensOf(line, i);
    if (tokens.isEmpty() || line[tokens[0].start] == '#') {
        // A lone prefix, or a prefixed comment: nothing to carry out.
        return commands;
    }

    qsizetype next = 0;
    bool isFirst = true;
    while (next < tokens.size()) {
        // Only the first command carries the prefix: in "+f m", f is answered extended and m in
        // the short protocol.
        Command command = isFirst ? first : Command{};
        isFirst = false;
        const Token t = tokens[next++];
        const QByteArray word = line.mid(t.start, t.end - t.start);
        // A word that is neither "\name" nor one byte stays unknown, so "get_freq" without its
        // backslash is not found.
        if (word.startsWith('\\'))
            command.spec = FindName(word.mid(1));
        else if (word.size() == 1)
            command.spec = FindLetter(static_cast<unsigned char>(word[0]));
        if (!command.spec) {
            // Whatever follows an unknown command may be its arguments: none of it runs.
            command.error = Command::Error::Unknown;
            commands.push_back(command);
            break;
        }
        const CommandSpec& spec = *command.spec;
        // The argument starts one byte past the command and keeps every later blank: "b  CQ" gives
        // " CQ". A rest that is only blanks is malformed.
        if (spec.restOfLine) {
            qsizetype from = t.end;
            if (from < line.size()) ++from;  // the one blank after the command
            const QByteArray rest = line.mid(from);
            if (rest.trimmed().isEmpty())
                command.error = Command::Error::Malformed;
            else
                command.args.append(rest);
            commands.push_back(command);
            break;
        }
        // Too few tokens remain: the leftovers are still kept as arguments so the extended header
        // can echo them, and parsing stops. A lone "F" becomes malformed with no arguments.
        if (tokens.size() - next < spec.inputs) {
            command.error = Command::Error::Malformed;
            for (; next < tokens.size(); ++next)
                command.args.append(
                    line.mid(tokens[next].start, tokens[next].end - tokens[next].start));
            commands.push_back(command);
            break;
        }
        // Exactly inputs tokens are taken, and the next token starts a new command: "F 14074000 f"
        // is set_freq, then get_freq.
        for (int a = 0; a < spec.inputs; ++a, ++next)
            command.args.append(
                line.mid(tokens[next].start, tokens[next].end - tokens[next].start));
        commands.push_back(command);
        // Nothing after a quit on the same line is parsed.
        if (spec.id == Id::Quit) break;
    }
    return commands;
}

// errno is cleared because strtod only sets it on failure. Text with no leading number, an
// out-of-range value, "inf" and "nan" are refused; trailing text is ignored, so "14.0abc" reads as
// 14.0.
bool ParseDouble(const QByteArray& text, double* value) {
    const QByteArray z = text + '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(z.constData(), &end);
    if (end == z.constData() || errno == ERANGE || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Base 10 only, so "0x10" reads as 0 with the rest ignored; overflow reports ERANGE and is
// refused.
bool ParseInt(const QByteArray& text, long* value) {
    const QByteArray z = text + '\0';
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(z.constData(), &end, 10);
    if (end == z.constData() || errno == ERANGE) return false;
    *value = v;
    return true;
}

// Six decimals, as printf's "%f" gives: 0.5 becomes "0.500000".
QByteArray FormatFloat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return QByteArray(buffer);
}

QByteArray FormatAnswer(const Command& command, int code, const QList<QByteArray>& values) {
    // A command without a spec is answered as an error.
    if (!command.spec) return FormatError(command);
    const CommandSpec& spec = *command.spec;
    // Quit is acknowledged with success whatever code is passed.
    if (spec.id == Id::Quit) return QByteArrayLiteral("RPRT 0\n");
    const bool ext = command.extended;
    // The short protocol always puts a newline after each value.
    const char sep = ext ? command.separator : '\n';
    QByteArray out;
    if (spec.id == Id::ChkVfo) {
        // rigctld answers this one without a header or a result line.
        if (ext) out += QByteArray(spec.outputs[0]) + ": ";
        // With no value "0" is sent. Extended gives "ChkVFO: 0\n", plus one empty line when the
        // separator is not a newline.
        out += (values.isEmpty() ? QByteArray("0") : values.first()) + '\n';
        if (sep != '\n') out += '\n';
        return out;
    }
    // The extended header echoes the long name and the arguments: "+\set_freq 14074000" starts
    // "set_freq: 14074000\n".
    if (ext) {
        out += spec.name;
        out += ':';
        for (const QByteArray& a : command.args) out += ' ' + a;
        out += sep;
    }
    // A failure sends no values, only the header when extended, then "RPRT" and the code.
    if (code != RIG_OK) return out + "RPRT " + QByteArray::number(code) + '\n';
    if (spec.id == Id::DumpState) {
        // dump_state's values are whole preformatted lines and go out as they are.
        for (const QByteArray& v : values) out += v;
    } else {
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Only the first five values can have labels; bareValues drops them, and
            // newlineAfterValues puts a newline after each value in place of the separator.
            const char* label = i < 5 ? spec.outputs[i] : nullptr;
            if (ext && !spec.bareValues && label) out += QByteArray(label) + ": ";
            out += values[i];
            out += spec.newlineAfterValues ? '\n' : sep;
        }
    }
    // rigctld closes this one with its result line in the short protocol too.
    if (ext || !hasOutput(spec) || spec.id == Id::GetLockMode) out += "RPRT 0\n";
    // In the short protocol a query ends after its values, while a command without labels ends
    // with a result line: "f" gives "14074000\n", "F 14074000" gives "RPRT 0\n".
    return out;
}

// A malformed known command gets an invalid-argument result through FormatAnswer, with the
// extended header when asked for. An unknown command gets a bare "not available" result line with
// no header.
QByteArray FormatError(const Command& command) {
    if (command.error == Command::Error::Malformed && command.spec)
        return FormatAnswer(command, -RIG_EINVAL);
    if (command.error == Command::Error::Unknown || !command.spec)
        return "RPRT " + QByteArray::number(-RIG_ENAVAIL) + '\n';
    return FormatAnswer(command, -RIG_EINVAL);
}

}  // namespace olvane::rigctld
