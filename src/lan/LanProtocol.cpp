/*
 * Reads and writes the LAN protocol's text pieces: tags of the form <name:length>value, kilohertz
 * frequency texts, mode names and command names. ReadTagHeader classifies the header at one "<".
 * ParseTags loops over a message with it, jumping past each value so that a "<" inside a value is
 * never taken for a tag. Both mode conversions share one table of rows, each giving a protocol
 * name its panel mode names, and command names map to Command by their index in a list kept in the
 * enum's order.
 */
#include "LanProtocol.h"

#include <array>
#include <climits>

namespace olvane::lan {

namespace {

// Longer names are not tag names: the "<" is taken as text.
constexpr qsizetype kMaxNameLength = 256;
// More digits than this cannot be a length an int holds.
constexpr qsizetype kMaxLengthDigits = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct ModeRow {
    const char* protocol;
    std::initializer_list<const char*> modes;
};

// A function-local static, built on first use. Row order matters: ProtocolModeName returns the
// first row holding a name, and each row's first mode is the one ModeNamesOf lists first.
const std::array<ModeRow, 13>& modeRows() {
    static const std::array<ModeRow, 13> rows = {{
        {"AM", {"AM", "AMN", "SAM", "SAL", "SAH", "DSB"}},
        {"CW", {"CW", "CWN"}},
        {"CW-R", {"CWR", "CW-R"}},
        {"DATA-L", {"PKTLSB", "LSB-D", "LSBD"}},
        {"DATA-U", {"PKTUSB", "USB-D", "USBD", "PSK", "PSKR"}},
        {"DATA-FM",
         {"PKTFM", "FM-D", "FMD", "PKTFMN", "P25", "D-STAR", "DPMR", "NXDN-VN", "NXDN-N", "DCR",
          "C4FM", "IQ", "SPEC\t", "FAX"}},
        {"DATA-AM", {"PKTAM", "AM-D", "AMD", "AMS"}},
        {"FM", {"FM", "FMN"}},
        {"LSB", {"LSB", "ECSSLSB", "ISBLSB"}},
        {"USB", {"USB", "ECSSUSB", "ISBUSB"}},
        {"RTTY", {"RTTY"}},
        {"RTTY-R", {"RTTYR", "RTTY-R"}},
        {"WBFM", {"WFM", "WBFM"}},
    }};
    return rows;
}

// Index i is Command value i, so this list must keep the same order and the same count, 18, as the
// Command enum.
const std::array<const char*, 18> kCommandNames = {
    "CmdSetFreqMode", "CmdQSXSplit", "CmdSetFreq",   "CmdSetTXFreq", "CmdSetMode",   "CmdSplit",
    "CmdSelectVFO",   "CmdTX",       "CmdRX",        "CmdGetFreq",   "CmdGetTXFreq", "CmdSendFreq",
    "CmdSendTXFreq",  "CmdSendMode", "CmdSendSplit", "CmdSendTX",    "CmdSyncIcom",  "CmdEnableCmd",
};

}  // namespace

// Example: at 0 in "<command:3>abc" the name runs to ":" at 8 and the digits stop at ">" at 10, so
// nameEnd is 8, valueStart 11 and length 3.
TagHeader ReadTagHeader(QByteArrayView text, qsizetype at) {
    TagHeader header;
    const qsizetype n = text.size();
    qsizetype pos = at + 1;
    for (; pos < n && text[pos] != ':'; ++pos) {
        // A "<" or ">" before the ":", or a name longer than kMaxNameLength bytes, makes this "<"
        // plain text (kMalformed).
        if (text[pos] == '<' || text[pos] == '>' || pos - at > kMaxNameLength) return header;
    }
    if (pos >= n) {
        header.kind = TagHeader::kIncomplete;
        return header;
    }
    header.nameEnd = pos++;
    const qsizetype digits = pos;
    while (pos < n && isDigit(text[pos]) && pos - digits <= kMaxLengthDigits) ++pos;
    if (pos >= n) {
        header.kind = TagHeader::kIncomplete;
        return header;
    }
    // No digits, or a byte other than ">" after them, is malformed: "<a:>x" and "<a:3x>" are not
    // tags.
    if (text[pos] != '>' || pos == digits) return header;
    header.valueStart = pos + 1;
    const qsizetype count = pos - digits;
    // More than kMaxLengthDigits digits are not converted but given INT_MAX + 1, which lands in
    // kTooLong. Ten digits are converted and can still exceed INT_MAX, as 9999999999 does.
    header.length =
        count > kMaxLengthDigits ? qint64(INT_MAX) + 1 : text.sliced(digits, count).toLongLong();
    if (header.length > INT_MAX) {
        header.kind = TagHeader::kTooLong;
        return header;
    }
    header.kind = TagHeader::kComplete;
    return header;
}

QList<Tag> ParseTags(QByteArrayView message) {
    QList<Tag> tags;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = message.indexOf('<', pos);
        if (open < 0) break;
        const TagHeader header = ReadTagHeader(message, open);
        // An incomplete or malformed header stops the reading; a too-long length is still read,
        // clamped to the bytes that are left.
        if (header.kind != TagHeader::kComplete && header.kind != TagHeader::kTooLong) break;
        const qsizetype available = message.size() - header.valueStart;
        // A value that runs past the end takes the bytes that are there.
        const qsizetype length = std::min<qint64>(header.length, available);
        tags.append({message.sliced(open + 1, header.nameEnd - open - 1).toByteArray(),
                     message.sliced(header.valueStart, length).toByteArray()});
        // Resuming after the value makes any "<" inside a value part of it: "<a:3><b>" gives one
        // tag a whose value is "<b>".
        pos = header.valueStart + length;
    }
    return tags;
}

std::optional<QByteArray> TagValue(const QList<Tag>& tags, QByteArrayView name,
                                   Qt::CaseSensitivity cs) {
    for (const Tag& tag : tags)
        if (QByteArrayView(tag.name).compare(name, cs) == 0) return tag.value;
    return std::nullopt;
}

QByteArray TagText(QByteArrayView name, QByteArrayView value) {
    QByteArray text;
    text.reserve(name.size() + value.size() + 16);
    text += '<';
    text += name;
    text += ':';
    // The length is the value's byte count in decimal, the form ReadTagHeader reads back.
    text += QByteArray::number(value.size());
    text += '>';
    text += value;
    return text;
}

QByteArray FrequencyText(qint64 hz) {
    if (hz < 0) hz = 0;
    // Negative input was clamped to 0 above. Below 1000 Hz there are no kilohertz digits, so the
    // text starts at the point.
    const QByteArray digits = hz >= 1000 ? QByteArray::number(hz / 1000) : QByteArray();
    QByteArray text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: "14070"
        // gets one comma, before "070".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    text += '.';
    // The hertz remainder is padded to three digits: 7,074,005 Hz gives "7,074.005".
    text += QByteArray::number(hz % 1000).rightJustified(3, '0');
    return text;
}

std::optional<int> ParseFrequency(QByteArrayView value, int low, int high) {
    QByteArray text;
    for (char c : value)
        if (c != ',') text += c;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    text = text.sliced(begin, end - begin);
    const bool hertz = text.contains('.');
    if (hertz) text.replace(".", "");
    // Plain digits only: no sign, no blanks inside, no exponent.
    if (text.isEmpty() || text.size() > 12) return std::nullopt;
    for (char c : text)
        if (!isDigit(c)) return std::nullopt;
    qint64 frequency = text.toLongLong();
    // Without a point the number is kilohertz: "7074" becomes 7,074,000 Hz.
    if (!hertz) frequency *= 1000;
    if (frequency < low || frequency > high) return std::nullopt;
    return static_cast<int>(frequency);
}

QByteArray ProtocolModeName(const QString& modeName) {
    if (modeName.isEmpty()) return {};
    for (const ModeRow& row : modeRows())
        for (const char* mode : row.modes)
            if (modeName.compare(QLatin1String(mode), Qt::CaseInsensitive) == 0)
                return row.protocol;
    return {};
}

QStringList ModeNamesOf(QByteArrayView protocolName) {
    QStringList names;
    for (const ModeRow& row : modeRows()) {
        if (protocolName.compare(QByteArrayView(row.protocol), Qt::CaseInsensitive) != 0) continue;
        for (const char* mode : row.modes) names << QString::fromLatin1(mode);
    }
    return names;
}

std::optional<Command> CommandOfName(QByteArrayView name) {
    for (size_t i = 0; i < kCommandNames.size(); ++i)
        if (name.compare(QByteArrayView(kCommandNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Command>(i);
    return std::nullopt;
}

bool IsQuery(Command command) {
    switch (command) {
        case Command::kGetFreq:
        case Command::kGetTxFreq:
        case Command::kSendFreq:
        case Command::kSendTxFreq:
        case Command::kSendMode:
        case Command::kSendSplit:
        case Command::kSendTx:
            return true;
        default:
            return false;
    }
}

bool IsOn(QByteArrayView value) {
    return value.compare(QByteArrayView("ON"), Qt::CaseInsensitive) == 0;
}

std::optional<int> VfoOfArgument(QByteArrayView value) {
    // Only the exact text matches: " 0" or "00" give nothing.
    if (value == QByteArrayView("0")) return 1;
    if (value == QByteArrayView("1")) return 2;
    if (value == QByteArrayView("2")) return 3;
    return std::nullopt;
}

}  // namespace olvane::lan
