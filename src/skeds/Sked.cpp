/*
 * Converts a sked to and from its record line, and a stamp to and from a UTC minute. Line joins
 * twelve fields with " ~ " and adds one more after the last field. Parse splits on "~", takes one
 * blank from each side of a field, and reads the stamp through StampOfLine, so a line Line wrote
 * reads back into the same fields.
 */
#include "Sked.h"

#include <QStringList>
#include <limits>

#include "controls/NumEditBuffer.h"
#include "lists/ListFile.h"

namespace olvane {

namespace {
const QString kSeparator = QStringLiteral(" ~ ");
constexpr int kRequiredFields = 10;

// A field without one blank on each side.
QString trimOne(QString text) {
    if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    if (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

qint64 frequencyOf(QString text) {
    // The grouping dots are dropped before the number is read, so "14.074.000" gives 14074000.
    text.remove(QLatin1Char('.'));
    return listfile::LeadingNumber(text);
}

int filterOf(const QString& text) {
    // An empty field, or a number outside 0 to 2, gives -1, the "none" of SkedVfo::filter.
    if (text.isEmpty()) return -1;
    const qint64 index = listfile::LeadingNumber(text);
    return index >= 0 && index < 3 ? static_cast<int>(index) : -1;
}
}  // namespace

QString Sked::Line() const {
    const QStringList fields = {stamp,
                                description,
                                NumEditBuffer::Grouped(a.frequency),
                                a.mode,
                                QString::number(a.filter),
                                NumEditBuffer::Grouped(b.frequency),
                                b.mode,
                                QString::number(b.filter),
                                split ? QStringLiteral("SPLIT") : QStringLiteral("NOSPLIT"),
                                activeA ? QStringLiteral("VFO A") : QStringLiteral("VFO B"),
                                QString::number(recording),
                                QString::number(minutes)};
    return fields.join(kSeparator) + kSeparator;
}

std::optional<Sked> Sked::Parse(const QString& line) {
    const QStringList parts = line.split(QLatin1Char('~'));
    // Each of the first ten fields is closed by its "~".
    if (parts.size() <= kRequiredFields) return std::nullopt;
    // Ten "~" give eleven parts, so a line with fewer than ten separators has already returned
    // nullopt. field(n) counts from 1.
    auto field = [&](int n) { return trimOne(parts[n - 1]); };
    Sked sked;
    // The stamp is cut the same way the lists cut it when they look a sked up by stamp.
    sked.stamp = StampOfLine(line);
    sked.description = field(2);
    sked.a = {frequencyOf(field(3)), field(4), filterOf(field(5))};
    sked.b = {frequencyOf(field(6)), field(7), filterOf(field(8))};
    sked.split = field(9).compare(QLatin1String("SPLIT"), Qt::CaseInsensitive) == 0;
    sked.activeA = field(10).compare(QLatin1String("VFO A"), Qt::CaseInsensitive) == 0;
    if (parts.size() > 10) {
        const qint64 recording = listfile::LeadingNumber(field(11));
        if (recording == kRecord || recording == kRecordSql)
            sked.recording = static_cast<int>(recording);
    }
    if (parts.size() > 11) {
        const qint64 minutes = listfile::LeadingNumber(field(12));
        // Zero, a negative number or a value too large for an int leaves 0, no limit.
        if (minutes > 0 && minutes <= std::numeric_limits<int>::max())
            sked.minutes = static_cast<int>(minutes);
    }
    return sked;
}

QString Sked::StampOf(const QDateTime& utc) {
    return utc.toString(QString::fromLatin1(kStampFormat));
}

QDateTime Sked::TimeOf(const QString& stamp) {
    // This demands exactly twelve ASCII digits; a month 13 or an hour 25 still fails isValid
    // below.
    if (stamp.size() != 12) return {};
    for (QChar c : stamp)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    // Read as UTC fields: a local reading would shift or refuse the hours that daylight saving
    // skips.
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(stamp.mid(8), QStringLiteral("HHmm"));
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

QString Sked::StampOfLine(const QString& line) {
    const qsizetype tilde = line.indexOf(QLatin1Char('~'));
    // The cut at tilde - 1 drops the blank before the first "~". With "~" first or missing, the
    // stamp is empty.
    return tilde <= 0 ? QString() : line.left(tilde - 1);
}

}  // namespace olvane
