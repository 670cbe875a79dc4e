/*
 * Formats the panel's clock lines and usage time, and turns local time into UTC either through the
 * system zone or by a fixed number of hours. Offset() reads the setting into that hour count, or
 * into the kAutoOffset value that Utc() tests first.
 */
#include "Clocks.h"

#include <QLocale>
#include <QTimeZone>

namespace olvane {

QString Clocks::Line(const QString& label, const QDateTime& time) {
    return QStringLiteral("%1 --> %2  -  %3")
        .arg(label, time.toString(QStringLiteral("HH:mm")),
             QLocale().toString(time.date(), QLocale::ShortFormat));
}

QDateTime Clocks::Utc(const QDateTime& local, int utcOffset) {
    if (utcOffset == kAutoOffset) return local.toUTC();
    // The offset is added to local time: 14:05 with an offset of -2 gives 12:05, labelled UTC.
    QDateTime shifted = local.addSecs(static_cast<qint64>(utcOffset) * 3600);
    // Shown as a wall-clock time, whatever the local zone.
    return QDateTime(shifted.date(), shifted.time(), Qt::UTC);
}

int Clocks::Offset(const QString& setting) {
    if (setting.trimmed().compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
        return kAutoOffset;
    // The leading whole number, as the settings read numbers: "+2", "-5", "3h" is 3.
    const QString text = setting.trimmed();
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) ++i;
    int hours = 0;
    // Digits stop at the first non-digit, and the hours < 1000 test stops the loop after four
    // digits: "12345" gives 1234.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') &&
           hours < 1000;
         ++i)
        hours = hours * 10 + (text[i].unicode() - '0');
    return negative ? -hours : hours;
}

QString Clocks::TimeSpan(qint64 minutes) {
    // Example: 1627 minutes gives 1627 / 1440 = 1 day, 27 % 24 = 3 hours and 1627 % 60 = 7
    // minutes, so the result is "1 - 03:07".
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = minutes / 60 % 24;
    return QStringLiteral("%1 - %2:%3")
        .arg(days)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace olvane
