/*
 * Reads an execute text by hand. The text must open with "000", followed either by xcvrfreqmode
 * and exactly two length-prefixed tags, or by one of six plain keywords with an optional word
 * argument. Keywords and arguments compare without regard to case. In the tag form, values that do
 * not convert leave empty fields instead of rejecting the command.
 */
#include "DdeCommand.h"

#include <cmath>

namespace olvane {

namespace {

// The mode names of the second tag and the program's names for them.
const struct {
    const char* tag;
    const char* mode;
} kModes[] = {{"LSB", "LSB"}, {"USB", "USB"}, {"AM", "AM"},    {"CW", "CW"},       {"RTTY", "RTTY"},
              {"FM", "FM"},   {"WFM", "WFM"}, {"CW-R", "CWR"}, {"RTTY-R", "RTTYR"}};

// One tag "<" name ":" length ">" value at pos (blanks before it skipped); the value is the
// length's count of characters. pos moves behind the value.
std::optional<QString> readTag(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text.at(pos).isSpace()) ++pos;
    if (pos >= text.size() || text.at(pos) != QLatin1Char('<')) return std::nullopt;
    const qsizetype colon = text.indexOf(QLatin1Char(':'), pos);
    const qsizetype close = text.indexOf(QLatin1Char('>'), pos);
    // A '>' before the ':' means this is no name:length tag.
    if (colon < 0 || close < colon) return std::nullopt;
    bool ok = false;
    const int length = text.mid(colon + 1, close - colon - 1).trimmed().toInt(&ok);
    // Example: "<f:8>7074,000" gives length 8, the value "7074,000", and pos just past its last
    // character; a length reaching past the end of the text fails.
    if (!ok || length < 0 || close + 1 + length > text.size()) return std::nullopt;
    pos = close + 1 + length;
    return text.mid(close + 1, length);
}

// Kilohertz written with "," or "." as the decimal separator: every "." is removed, then ","
// is the decimal point.
std::optional<qint64> hertzOf(QString kilohertz) {
    // Example: "14.070,5" becomes "14070,5", then "14070.5" kilohertz, which is 14070500 hertz.
    kilohertz.remove(QLatin1Char('.'));
    kilohertz.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = kilohertz.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e12) return std::nullopt;
    return std::llround(value * 1000);
}

QString modeOf(const QString& tag) {
    for (const auto& m : kModes)
        if (tag.trimmed().compare(QLatin1String(m.tag), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.mode);
    return {};
}

// The argument behind a keyword: its position in choices (case ignored), -1 when none.
int choiceOf(const QString& argument, std::initializer_list<const char*> choices) {
    int i = 0;
    for (const char* choice : choices) {
        // The first match's index is returned, and the argument is trimmed, so "000setsplit on "
        // still yields 1.
        if (argument.trimmed().compare(QLatin1String(choice), Qt::CaseInsensitive) == 0) return i;
        ++i;
    }
    return -1;
}

}  // namespace

std::optional<DdeCommand> DdeCommand::Parse(const QString& text) {
    if (!text.startsWith(QLatin1String("000"))) return std::nullopt;
    const QString rest = text.mid(3);
    auto keyword = [&rest](const char* word) {
        return rest.startsWith(QLatin1String(word), Qt::CaseInsensitive);
    };
    auto argument = [&rest](const char* word) { return rest.mid(qstrlen(word)); };
    DdeCommand command;
    // Any '<' in the text commits it to the tag form, so a plain keyword with a '<' in it is
    // rejected.
    if (text.contains(QLatin1Char('<'))) {
        if (!keyword("xcvrfreqmode")) return std::nullopt;
        qsizetype pos = 3 + qstrlen("xcvrfreqmode");
        const auto frequency = readTag(text, pos);
        // The mode tag is read only after a good frequency tag, and nothing but blanks may follow
        // it.
        const auto mode = frequency ? readTag(text, pos) : std::nullopt;
        if (!mode || !text.mid(pos).trimmed().isEmpty()) return std::nullopt;
        command.kind = kFreqMode;
        // A tag that holds no number leaves hertz empty, and an unknown mode name leaves mode
        // empty; the command is still returned.
        command.hertz = hertzOf(*frequency);
        command.mode = modeOf(*mode);
        return command;
    }
    // These three take no argument: choiceOf trims rest and needs it to equal the keyword exactly.
    if (choiceOf(rest, {"transmit"}) == 0) {
        command.kind = kTransmit;
    } else if (choiceOf(rest, {"receive"}) == 0) {
        command.kind = kReceive;
    } else if (choiceOf(rest, {"setvboequal"}) == 0) {
        command.kind = kVfoEqual;
    } else if (keyword("setsplit")) {
        command.kind = kSplit;
        // setsplit yields 0 for off, 1 for on and -1 for anything else, which is rejected below.
        command.value = choiceOf(argument("setsplit"), {"off", "on"});
    } else if (keyword("setvfo")) {
        command.kind = kVfo;
        // The +1 turns index 0 or 1 into VFO 1 or 2, and the -1 of no match into 0.
        command.value = choiceOf(argument("setvfo"), {"a", "b"}) + 1;
        if (command.value == 0) return std::nullopt;
    } else if (keyword("setfilter")) {
        command.kind = kFilter;
        command.value = choiceOf(argument("setfilter"), {"narrow", "normal", "wide"}) + 1;
        if (command.value == 0) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (command.kind == kSplit && command.value < 0) return std::nullopt;
    return command;
}

}  // namespace olvane
