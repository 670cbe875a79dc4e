#pragma once
// The LAN protocol's text, as pure functions: the tagged messages ("<name:length>value", the
// length counting bytes), the frequency texts in kilohertz, the protocol's mode names and its
// command names. No sockets and no panel here; LanServer uses these to read requests and write
// answers, and RequestFramer to cut a byte stream into requests. Numbers are written and read
// with plain digits, whatever the locale says.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace olvane::lan {

struct Tag {
    QByteArray name;
    QByteArray value;
    bool operator==(const Tag&) const = default;
};

// Where a tag's header ("<name:digits>") starts at a "<" of a text.
struct TagHeader {
    enum Kind {
        kComplete,    // the header is whole; nameEnd, valueStart and length are set
        kIncomplete,  // the text ends inside the header
        kMalformed,   // this "<" does not start a tag
        kTooLong      // the declared length does not fit in an int
    } kind = kMalformed;
    qsizetype nameEnd = 0;     // the ":" after the name
    qsizetype valueStart = 0;  // the byte after ">"
    qint64 length = 0;
};
// Reads the header of the tag whose "<" is at position at.
TagHeader ReadTagHeader(QByteArrayView text, qsizetype at);

// The tags of a message in order. Anything between tags is skipped; a "<" that does not open a
// header ends the reading, and so does the end of the text; a value that runs past the end of
// the text takes the bytes that are there.
QList<Tag> ParseTags(QByteArrayView message);
// The value of the first tag of that name; nothing when there is none.
std::optional<QByteArray> TagValue(const QList<Tag>& tags, QByteArrayView name,
                                   Qt::CaseSensitivity cs);
// "<name:length>value".
QByteArray TagText(QByteArrayView name, QByteArrayView value);

// A frequency in kilohertz with three decimals and "," between groups of three digits left of
// the point: 14,070,000 Hz gives "14,070.000"; nothing is written left of the point below 1 kHz
// (0 Hz gives ".000").
QByteArray FrequencyText(qint64 hz);
// An "xcvrfreq" value in hertz: blanks around it are dropped and every "," removed; with a "."
// every "." is removed and the digits are hertz ("7,074.000" is 7,074,000 Hz), without one the
// number is kilohertz ("7074"). Nothing for a value that is not a number or lies outside
// low..high.
std::optional<int> ParseFrequency(QByteArrayView value, int low, int high);

// The protocol name of the row that holds a mode name of the panel ("PKTFM" gives "DATA-FM"),
// compared without regard to case; empty when no row holds it.
QByteArray ProtocolModeName(const QString& modeName);
// The mode names that a protocol name stands for, the one to set first; empty for a name
// outside the table.
QStringList ModeNamesOf(QByteArrayView protocolName);

// The commands, in the protocol's order.
enum class Command {
    kSetFreqMode,
    kQsxSplit,
    kSetFreq,
    kSetTxFreq,
    kSetMode,
    kSplit,
    kSelectVfo,
    kTx,
    kRx,
    kGetFreq,
    kGetTxFreq,
    kSendFreq,
    kSendTxFreq,
    kSendMode,
    kSendSplit,
    kSendTx,
    kSyncIcom,
    kEnableCmd,
};
// The command of a name, compared without regard to case; nothing for another name.
std::optional<Command> CommandOfName(QByteArrayView name);
// Commands answered from the panel's state alone: they never wait for the radio.
bool IsQuery(Command command);

// A "ON" argument, letter case ignored.
bool IsOn(QByteArrayView value);
// The VFO of a "CmdSelectVFO" argument: "0" VFO A (1), "1" VFO B (2), "2" VFO C (3); nothing for
// any other text.
std::optional<int> VfoOfArgument(QByteArrayView value);

}  // namespace olvane::lan
