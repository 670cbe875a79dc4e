#pragma once
// The printed lists as lines of text in a fixed-pitch font, laid out in columns by padding with
// blanks: the split list, the sked list (one line a sked above 89 characters a line, else two
// and a blank line) and the band limits. Widths are in characters and follow from the page's
// characters per line. No drawing here: PrintJobs hands the lines to the pages.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace olvane {

class BandTable;
class Services;

class PrintLayout {
public:
    static constexpr int kWideSkedsAbove = 89;

    explicit PrintLayout(const Services& app, QLocale locale = QLocale());

    // A text column of width (at least 1): a shorter text is padded with blanks to the full
    // width, a longer one cut to width - 1 characters and a blank.
    static QString Column(const QString& text, int width);
    // A column right-aligned in width characters, never cut ("%11s").
    static QString Right(const QString& text, int width);
    // Whole hertz without sign, "." between groups of three: 1299000000 -> 1.299.000.000.
    static QString Grouped(qint64 hertz);

    // Header lines 1..4 of the split list, and a record's line (none for a record without its
    // three separators).
    QStringList SplitHeader(int charsPerLine) const;
    static std::optional<QString> SplitLine(const QString& record, int charsPerLine);

    static bool WideSkeds(int charsPerLine) { return charsPerLine > kWideSkedsAbove; }
    QStringList SkedHeader(int charsPerLine) const;
    // A sked's lines: one (wide), or two and a blank line (narrow); none for a line without
    // its first ten fields.
    std::optional<QStringList> SkedLines(const QString& line, int charsPerLine) const;

    QStringList BandLimitHeader() const;
    // The general coverage line, a blank line, then for each band row 160 m to 70 cm its line,
    // its sub-bands (CW, RTTY, LSB, USB, FM) and a blank line.
    QStringList BandLimitLines(const BandTable& bands, int lower, int upper) const;

private:
    QString Text(int number) const;

    const Services& app_;
    QLocale locale_;
};

}  // namespace olvane
