/*
 * Turns the split records, sked lines and band table into fixed-pitch text lines whose columns
 * line up through blank padding. Column pads or cuts a left-aligned field and Right pads a
 * right-aligned one. Each list's header is built with the same widths as its record lines, and all
 * widths follow from the characters per line that PrintPages reports. Record fields are separated
 * by " ~ ", and a record with too few fields gives no line. Column titles are looked up by the
 * string numbers below through Services.
 */
#include "PrintLayout.h"

#include <QDate>
#include <algorithm>

#include "base/Services.h"
#include "panel/BandTable.h"

namespace olvane {

namespace {
const QString kSeparator = QStringLiteral(" ~ ");

// Texts of the lists (string table numbers).
constexpr int kSplitTitle = 1111;
constexpr int kDescription = 1112;
constexpr int kHz = 1113;
constexpr int kMode = 1114;
constexpr int kFilter = 1115;
constexpr int kVfoAHz = 1117;
constexpr int kVfoBHz = 1118;
constexpr int kVfoSelected = 1119;
constexpr int kSplit = 1121;
constexpr int kLimitsTitle = 1129;
constexpr int kBandLabel = 1130;
constexpr int kCoverage = 1131;
constexpr int kBandRange = 1132;
constexpr int kModeCw = 1133;
constexpr int kModeFm = 1134;
constexpr int kModeLsb = 1135;
constexpr int kModeRtty = 1136;
constexpr int kModeUsb = 1137;
constexpr int kSkedsTitle = 1180;
constexpr int kDateAndTime = 1182;

constexpr int kPrintedBandRows = 12;  // "160" to "70": not "23", not "General"
// A label longer than this is not cut, so it pushes that row's range further to the right.
constexpr int kBandLabelWidth = 14;

// Keeps derived widths positive on narrow pages: with 20 characters a line, 20 - 27 = -7 becomes
// 1.
int atLeastOne(int width) {
    return std::max(1, width);
}
}  // namespace

PrintLayout::PrintLayout(const Services& app, QLocale locale)
    : app_(app), locale_(std::move(locale)) {}

QString PrintLayout::Text(int number) const {
    return app_.LoadText(number);
}

// Column("Description", 5) gives "Desc " and Column("Hz", 4) gives "Hz  ".
QString PrintLayout::Column(const QString& text, int width) {
    width = atLeastOne(width);
    if (text.size() < width) return text + QString(width - text.size(), QLatin1Char(' '));
    if (text.size() == width) return text;
    return text.left(width - 1) + QLatin1Char(' ');
}

// A positive field width in QString::arg pads on the left, so Right("USB", 5) gives "  USB". A
// text longer than width comes back whole.
QString PrintLayout::Right(const QString& text, int width) {
    return QStringLiteral("%1").arg(text, width);
}

// Dots are inserted from the right so that the positions further left stay valid: "1299000000"
// takes a dot at 7, then at 4, then at 1.
QString PrintLayout::Grouped(qint64 hertz) {
    QString digits = QString::number(hertz < 0 ? -hertz : hertz);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char('.'));
    return digits;
}

// The right columns take 13 + 5 + 7 = 25 characters, so the line is charsPerLine - 2 wide; with 80
// the description gets 53. SplitLine uses the same widths, so each record sits under its titles.
QStringList PrintLayout::SplitHeader(int charsPerLine) const {
    return {QStringLiteral(" "), Text(kSplitTitle), QStringLiteral(" "),
            Column(Text(kDescription), charsPerLine - 27) + Right(Text(kHz), 13) +
                Right(Text(kMode), 5) + Right(Text(kFilter), 7)};
}

std::optional<QString> PrintLayout::SplitLine(const QString& record, int charsPerLine) {
    const QStringList f = record.split(kSeparator);
    // Fields after the fourth are ignored.
    if (f.size() < 4) return std::nullopt;
    // The filter field is trimmed before it is right-aligned, so blanks around it in the record do
    // not shift it out of its column.
    return Column(f[0], charsPerLine - 27) + Right(f[1], 13) + Right(f[2], 5) +
           Right(f[3].trimmed(), 7);
}

QStringList PrintLayout::SkedHeader(int cpl) const {
    QStringList lines = {QStringLiteral(" "), Text(kSkedsTitle), QStringLiteral(" ")};
    // The right columns total 17 + 9 + 9 + 12 + 5 + 7 + 12 + 5 + 7 = 83, so the wide line fills
    // charsPerLine exactly; at 100 the description gets 17.
    if (WideSkeds(cpl)) {
        lines << Column(Text(kDescription), cpl - 83) + Right(Text(kDateAndTime), 17) +
                     Right(Text(kVfoSelected), 9) + Right(Text(kSplit), 9) +
                     Right(Text(kVfoAHz), 12) + Right(Text(kMode), 5) + Right(Text(kFilter), 7) +
                     Right(Text(kVfoBHz), 12) + Right(Text(kMode), 5) + Right(Text(kFilter), 7);
    } else {
        // Both narrow lines come to charsPerLine - 2. At 80 the first line gets a 37-character
        // description and the second a 54-character column for the selected VFO and the split. The
        // trailing " " line leaves a blank line before the first sked.
        lines << Column(Text(kDescription), cpl - 43) + Right(Text(kDateAndTime), 17) +
                     Right(Text(kVfoAHz), 12) + Right(Text(kMode), 5) + Right(Text(kFilter), 7);
        lines << Column(Text(kVfoSelected) + QStringLiteral("   ") + Text(kSplit), cpl - 26) +
                     Right(Text(kVfoBHz), 12) + Right(Text(kMode), 5) + Right(Text(kFilter), 7);
        lines << QStringLiteral(" ");
    }
    return lines;
}

std::optional<QStringList> PrintLayout::SkedLines(const QString& line, int cpl) const {
    const QStringList f = line.split(kSeparator);
    if (f.size() < 11) return std::nullopt;  // the first ten fields, each with its separator
    const QString& stamp = f[0];
    // The stamp is read as digit groups: four for the year, then two each for month, day, hour and
    // minute. A stamp that does not form a valid date prints an empty date, while the time is
    // taken as it stands.
    const QDate date(stamp.mid(0, 4).toInt(), stamp.mid(4, 2).toInt(), stamp.mid(6, 2).toInt());
    const QString dateText = date.isValid() ? locale_.toString(date, QLocale::ShortFormat) : "";
    // A stamp with no time digits still gives ":" here.
    const QString timeText = (stamp.mid(8, 2) + QLatin1Char(':') + stamp.mid(10, 2)).left(5);
    // Fields 2 to 4 and 5 to 7 are VFO A and VFO B, each as frequency, mode and filter. Field 9 is
    // the selected VFO and field 8 the split, printed in that order to match the header.
    const QString vfoA = Right(f[2], 12) + Right(f[3], 5) + Right(f[4], 7);
    const QString vfoB = Right(f[5], 12) + Right(f[6], 5) + Right(f[7], 7);
    if (WideSkeds(cpl)) {
        // The date (11) and the time (6) together fill the header's 17-character date-and-time
        // column.
        return QStringList{Column(f[1], cpl - 83) + Right(dateText, 11) + Right(timeText, 6) +
                           Right(f[9], 9) + Right(f[8], 9) + vfoA + vfoB};
    }
    // The empty third line prints as a blank line that separates two-line skeds from each other.
    return QStringList{Column(f[1], cpl - 43) + Right(dateText, 11) + Right(timeText, 6) + vfoA,
                       Column(f[9] + QStringLiteral("   ") + f[8], cpl - 26) + vfoB, QString()};
}

QStringList PrintLayout::BandLimitHeader() const {
    return {QStringLiteral(" "), Text(kLimitsTitle), QStringLiteral(" ")};
}

QStringList PrintLayout::BandLimitLines(const BandTable& bands, int lower, int upper) const {
    // Right-aligned in 11 characters, amounts up to 999.999.999 line up; 14000000 becomes "
    // 14.000.000".
    auto range = [this](int number, int low, int high) {
        return Services::FormatPlaceholders(Text(number), Right(Grouped(low), 11),
                                            Right(Grouped(high), 11));
    };
    QStringList lines;
    // The coverage amounts are grouped but not padded, so they sit inline in the sentence.
    lines << Services::FormatPlaceholders(Text(kCoverage), Grouped(lower), Grouped(upper))
          << QString();
    for (int row = 0; row < kPrintedBandRows; ++row) {
        const BandLimits& l = bands.Row(row).limits;
        // With the table's English text, the name "160" gives "Band 160mt", 10 characters, which
        // is padded with 4 blanks.
        QString label = Services::FormatPlaceholders(Text(kBandLabel), bands.Row(row).name, {});
        if (label.size() < kBandLabelWidth)
            label += QString(kBandLabelWidth - label.size(), QLatin1Char(' '));
        lines << label + range(kBandRange, l.low, l.high);
        const struct {
            const SubBand& band;
            int text;
        } subBands[] = {{l.cw, kModeCw},
                        {l.rtty, kModeRtty},
                        {l.lsb, kModeLsb},
                        {l.usb, kModeUsb},
                        {l.fm, kModeFm}};
        // A sub-band whose low limit is zero or less, or whose high limit is zero, is left out, so
        // modes that are not set print no line.
        for (const auto& s : subBands)
            if (s.band.low > 0 && s.band.high != 0) lines << range(s.text, s.band.low, s.band.high);
        lines << QString();
    }
    return lines;
}

}  // namespace olvane
