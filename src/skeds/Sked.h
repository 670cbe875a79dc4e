#pragma once
// One sked: a transceiver setting for a UTC minute, held as one line of "Skeds.Dat" of twelve
// fields each followed by " ~ ": the stamp "yyyyMMddHHmm", the description, frequency, mode
// and filter of VFO A and of VFO B, "SPLIT"/"NOSPLIT", "VFO A"/"VFO B", the recording choice
// and its minutes. Frequencies are written grouped by "." as the page shows them.

#include <QDateTime>
#include <QString>
#include <optional>

namespace olvane {

struct SkedVfo {
    qint64 frequency = 0;  // Hz; 0 leaves the VFO alone
    QString mode;          // the mode name as written
    int filter = 1;        // 0 narrow, 1 normal, 2 wide; -1 none
};

struct Sked {
    static constexpr const char* kStampFormat = "yyyyMMddHHmm";
    enum Recording { kNoRecord = 0, kRecord = 1, kRecordSql = 2 };

    QString stamp;  // 12 digits, UTC
    QString description;
    SkedVfo a, b;
    bool split = false;
    bool activeA = true;
    int recording = kNoRecord;
    int minutes = 0;  // 0: no limit

    // The record line, every field followed by " ~ ".
    QString Line() const;
    // A record line's fields; nullopt when one of the first ten is missing.
    static std::optional<Sked> Parse(const QString& line);

    // The stamp of a UTC time (seconds dropped), and the UTC minute of a stamp (invalid when the
    // text is not a date and time).
    static QString StampOf(const QDateTime& utc);
    static QDateTime TimeOf(const QString& stamp);
    // The stamp at the start of a line: the text before its first "~" less the blank in front.
    static QString StampOfLine(const QString& line);
};

}  // namespace olvane
