/*
 * Shared helpers for the split and sked list files. Load reads a file and keeps its non-blank
 * lines, WriteLines and Save write them back, and SortRecords and InsertSorted keep records in one
 * case-insensitive order. The rest parse or build record fields and message texts. Load and Save
 * report problems to the user through Services themselves.
 */
#include "ListFile.h"

#include <QDir>
#include <algorithm>

#include "base/Services.h"
#include "base/TextLines.h"

namespace olvane::listfile {

namespace {
constexpr int kFileTooLarge = 2220;
constexpr int kListNotSaved = 2221;
constexpr int kNotRegularFile = 2352;
}  // namespace

ListFileLines Load(Services& app, const QString& path) {
    ListFileLines result;
    TextFileRead read = ReadTextFile(path, kListFileLimit, false);
    // A refused file is reported with its reason, followed by the note that the list will not be
    // saved, and the result has found false.
    if (read.outcome == TextFileRead::kTooLarge || read.outcome == TextFileRead::kNotRegular) {
        result.refused = true;
        const QString name = QDir::toNativeSeparators(path);
        app.ShowMessage((read.outcome == TextFileRead::kTooLarge
                             ? app.FormatText(kFileTooLarge, name, SizeText(kListFileLimit))
                             : app.FormatText(kNotRegularFile, name)) +
                            QStringLiteral("\n\n") + app.LoadText(kListNotSaved),
                        mb::kIconWarning);
        return result;
    }
    // Any other failed read returns with found and refused both false.
    if (!read.Read()) return result;
    result.found = true;
    result.lines.reserve(read.lines.size());
    for (QString& line : read.lines)
        if (!line.trimmed().isEmpty()) result.lines.append(std::move(line));
    return result;
}

QString WriteLines(const QString& path, const QStringList& lines) {
    qsizetype size = 0;
    // One extra character per line for its line feed.
    for (const QString& line : lines) size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    return ReplaceFileContents(path, EncodeText(text));
}

bool Save(Services& app, const QString& path, const QStringList& lines, int failureText) {
    const QString error = WriteLines(path, lines);
    if (error.isEmpty()) return true;
    app.ShowMessage(app.FormatText(failureText, error), mb::kIconError);
    return false;
}

void SortRecords(QStringList& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString RecordText(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('~') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

// upper_bound with the comparator of SortRecords needs lines already in that order: inserting "b"
// into "a", "B", "c" places it at 2, after the equal "B".
int InsertSorted(QStringList& lines, const QString& line) {
    const auto at = std::upper_bound(
        lines.begin(), lines.end(), line,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const int position = static_cast<int>(at - lines.begin());
    lines.insert(position, line);
    return position;
}

QStringList FilterTexts(const Services& app) {
    constexpr int kFirstFilterText = 1393;
    return {app.LoadText(kFirstFilterText), app.LoadText(kFirstFilterText + 1),
            app.LoadText(kFirstFilterText + 2)};
}

int ModeCode(const QString& name) {
    static const char* const kNames[] = {
        "LSB",    "USB",    "AM",    "CW",      "RTTY",    "FM",  "WFM", "CWR", "RTTYR", "AMS",
        "PKTLSB", "PKTUSB", "PKTFM", "ECSSUSB", "ECSSLSB", "FAX", "SAM", "SAL", "SAH",   "DSB"};
    constexpr int kCwReverse = 7;
    constexpr int kRttyReverse = 8;
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) return i;
    if (name.compare(QLatin1String("CW-R"), Qt::CaseInsensitive) == 0) return kCwReverse;
    if (name.compare(QLatin1String("RTTY-R"), Qt::CaseInsensitive) == 0) return kRttyReverse;
    return 0;
}

qint64 LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    // More digits than a 64-bit number holds are not read; no field of the lists needs them.
    for (int digits = 0;
         i < text.size() && text[i].isDigit() && text[i].unicode() < 128 && digits < 18;
         ++i, ++digits)
        value = value * 10 + text[i].digitValue();
    // Only ASCII digits are read: " -42x" gives -42, and a lone "+" gives 0.
    return negative ? -value : value;
}

QString Fill(QString text, const QStringList& values) {
    qsizetype from = 0;
    for (const QString& value : values) {
        qsizetype at = from;
        // Pairs other than %d, %i or %s, such as "%%", are skipped two characters at a time.
        while ((at = text.indexOf(QLatin1Char('%'), at)) >= 0 && at + 1 < text.size()) {
            const QChar kind = text[at + 1];
            if (kind == QLatin1Char('d') || kind == QLatin1Char('i') || kind == QLatin1Char('s'))
                break;
            at += 2;
        }
        // When no placeholder is left, the remaining values are dropped.
        if (at < 0 || at + 1 >= text.size()) break;
        text.replace(at, 2, value);
        // Scanning resumes after the inserted value, so a "%" inside it is never taken for a
        // placeholder: Fill("%d of %s", {"3", "7"}) gives "3 of 7".
        from = at + value.size();
    }
    return text;
}

}  // namespace olvane::listfile
