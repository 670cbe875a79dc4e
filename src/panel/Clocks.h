#pragma once
// The panel's two clocks: local time and UTC ("AUTO" takes the system's UTC, otherwise local
// time plus a whole number of hours), and the total time of use shown on the Info page.

#include <QDateTime>
#include <QString>

namespace olvane {

struct Clocks {
    static constexpr int kAutoOffset = 127;

    // "Local --> 14:05  -  12/12/26": label, "%H:%M" and the date in the user's short format.
    static QString Line(const QString& label, const QDateTime& time);
    static QDateTime Utc(const QDateTime& local, int utcOffset);
    // The "UTCOffset" setting as Utc() takes it: "AUTO" (any case) or a whole number of hours.
    static int Offset(const QString& setting);
    // "%D - %H:%M" of a number of minutes: "2 - 03:07".
    static QString TimeSpan(qint64 minutes);
};

}  // namespace olvane
