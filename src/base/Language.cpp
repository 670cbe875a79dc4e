/*
 * Loads a language file into parallel key and translation lists and looks texts up in them. Keys
 * are grouped by the upper-cased code-page value of their first character. runStart_ and runEnd_
 * record, per group, where a run of consecutive keys begins and ends, so Translate scans one run
 * instead of the whole list. A group with no recorded start is searched from the first key, and
 * one with no recorded end up to the last.
 */
#include "Language.h"

#include <QBuffer>
#include <QFile>
#include <optional>

#include "Cp1252.h"
#include "TextLines.h"

namespace olvane {
namespace {

constexpr int kNone = -1;

// Only spaces are trimmed; tabs and other blanks stay.
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

// The run a text belongs to: its first character as a code-page byte, a..z upper-cased.
int groupOf(const QString& text) {
    if (text.isEmpty()) return 0;
    const QByteArray first = toCp1252(text.left(1));
    int code = static_cast<unsigned char>(first.at(0));
    // "apple" and "Apple" both fall in group 65, and an empty text is group 0.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    return code;
}

// Reads one line as a text-mode read would: without its line feed and a carriage return
// before it.
bool readLine(QBuffer& file, QByteArray& line) {
    if (file.atEnd()) return false;
    line = file.readLine();
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return true;
}

// A language file's bytes: only a regular file of at most a language file's size is read (a
// FIFO or a device named *.lng neither holds nor floods the program).
std::optional<QByteArray> readLanguageFile(const QString& path, int* error) {
    FileBytes read = ReadFileBytes(path, kLanguageFileLimit);
    switch (read.outcome) {
        case FileBytes::kRead:
            return std::move(read.bytes);
        case FileBytes::kMissing:
            *error = LanguageTable::kNotFound;
            break;
        case FileBytes::kFailed:
            *error = LanguageTable::kAccessDenied;
            break;
        // Every other outcome of the read counts as a bad path.
        default:
            *error = LanguageTable::kBadPath;
            break;
    }
    return std::nullopt;
}

}  // namespace

void LanguageTable::Clear() {
    keys_.clear();
    translations_.clear();
    runStart_.fill(kNone);
    runEnd_.fill(kNone);
    active_ = false;
    path_.clear();
}

QString LanguageTable::Unescape(const QString& text) {
    // A single character, even a lone backslash, is returned as it is.
    if (text.size() < 2) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (++i >= text.size()) break;  // a trailing backslash is dropped
        // The text a\tb gives a, a tab and b, while \x gives nothing at all.
        switch (text[i].unicode()) {
            case 'n':
                out.append(QLatin1Char('\n'));
                break;
            case 'a':
                out.append(QChar(7));
                break;
            case 'b':
                out.append(QChar(8));
                break;
            case 'f':
                out.append(QChar(12));
                break;
            case 'r':
                out.append(QLatin1Char('\r'));
                break;
            case 't':
                out.append(QLatin1Char('\t'));
                break;
            case 'v':
                out.append(QChar(11));
                break;
            case '\'':
                out.append(QLatin1Char('\''));
                break;
            case '"':
                out.append(QLatin1Char('"'));
                break;
            case '\\':
                out.append(QLatin1Char('\\'));
                break;
            default:
                break;  // an unknown escape is dropped with its character
        }
    }
    return out;
}

bool LanguageTable::IsLanguageFile(const QString& path) {
    int error = 0;
    std::optional<QByteArray> bytes = readLanguageFile(path, &error);
    if (!bytes) return false;
    QBuffer file(&*bytes);
    file.open(QIODevice::ReadOnly);
    QByteArray header;
    return readLine(file, header) && header.contains(kMarker);
}

int LanguageTable::LoadLanguage(const QString& path, bool helpFlag, const QString& programFolder) {
    Clear();
    int error = 0;
    std::optional<QByteArray> bytes = readLanguageFile(path, &error);
    if (!bytes) return error;
    QBuffer file(&*bytes);
    file.open(QIODevice::ReadOnly);
    QByteArray raw;
    // A file without the marker on its first line returns 1 with the table already cleared.
    if (!readLine(file, raw) || !raw.contains(kMarker)) return 1;

    QString helpName;
    int previousGroup = kNone;
    while (readLine(file, raw)) {
        const QString line = trimSpaces(fromCp1252(raw));
        if (line.left(5).compare(QLatin1String("HELP="), Qt::CaseInsensitive) == 0) {
            helpName = line.mid(5);
            continue;
        }
        // Lines look like "Open"="Öffnen": p is the index of the key's closing quote, the key
        // skips the opening quote, and the translation skips the equals sign and both of its
        // quotes. Here p is 5, the key is mid(1, 4) and the translation is mid(8, 6).
        const qsizetype p = line.indexOf(QLatin1String("\"="));
        if (p < 0) continue;
        const QString key = trimSpaces(Unescape(line.mid(1, p - 1)));
        QString translation;
        if (line.size() > p + 3) translation = Unescape(line.mid(p + 3, line.size() - p - 4));
        // A translation equal to its key is stored empty, so Translate returns the trimmed key
        // instead.
        if (translation == key) translation.clear();

        const int group = groupOf(key);
        if (group != previousGroup) {
            // At a change of group the run just left ends here; the new group's end stays open
            // until the next change or the end of the file.
            if (previousGroup != kNone) runEnd_[previousGroup] = static_cast<int>(keys_.size());
            runStart_[group] = static_cast<int>(keys_.size());
            runEnd_[group] = kNone;
            previousGroup = group;
        }
        keys_.append(key);
        translations_.append(translation);
    }
    if (previousGroup != kNone) runEnd_[previousGroup] = static_cast<int>(keys_.size());
    // A file with the marker but no entries still returns 0, yet leaves the table inactive with no
    // path.
    if (!keys_.isEmpty()) {
        active_ = true;
        path_ = path;
    }
    if (helpFlag && !helpName.isEmpty()) helpFile_ = programFolder + helpName;
    return 0;
}

QString LanguageTable::Translate(const QString& text) const {
    // An inactive table or an empty text returns the text untrimmed.
    if (!active_ || text.isEmpty()) return text;
    const QString trimmed = trimSpaces(text);
    const int group = groupOf(trimmed);
    const int count = static_cast<int>(keys_.size());
    // The min bounds keep the scanned run inside the list.
    const int begin = runStart_[group] == kNone ? 0 : std::min(runStart_[group], count);
    const int end = runEnd_[group] == kNone ? count : std::min(runEnd_[group], count);
    for (int i = begin; i < end; ++i) {
        if (keys_[i] == trimmed && !translations_[i].isEmpty()) return translations_[i];
    }
    // Without a translation the trimmed text is returned, so any surrounding spaces are lost.
    return trimmed;
}

}  // namespace olvane
