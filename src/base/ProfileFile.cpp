#include "ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "Cp1252.h"
#include "FileProblems.h"
#include "SettingsBatch.h"
#include "TextLines.h"

namespace olvane {
namespace {

// The files a SettingsBatch holds: their content as the batch's writes left it.
struct HeldFile {
    int depth = 0;
    bool readable = true;  // a file that could not be read is not held
    bool changed = false;
    QByteArray bytes;
};
QHash<QString, HeldFile>& heldFiles() {
    static QHash<QString, HeldFile> files;
    return files;
}
HeldFile* heldFile(const QString& path) {
    auto it = heldFiles().find(path);
    return it != heldFiles().end() && it->readable ? &*it : nullptr;
}

// Reads the whole file: nothing when it is missing; readable turns false when it is there but
// could not be read (then it is never replaced): a link to nothing, a FIFO or a device in its
// place, a file over the limit of a settings file.
QByteArray readFile(const QString& path, bool* readable) {
    *readable = true;
    FileBytes read = ReadFileBytes(path, kSettingsFileLimit);
    switch (read.outcome) {
        case FileBytes::kRead:
            return std::move(read.bytes);
        case FileBytes::kMissing:
            *readable = !QFileInfo(path).isSymLink();
            return {};
        case FileBytes::kNotRegular:
            FileProblems::Instance().Refused(path, FileProblems::kNotRegular);
            break;
        case FileBytes::kTooLarge:
            FileProblems::Instance().Refused(path, FileProblems::kTooLarge);
            break;
        case FileBytes::kFailed:
            break;
    }
    *readable = false;
    return {};
}

// Replaces the file at once with bytes; a write that fails leaves the old file as it was.
bool writeFile(const QString& path, const QByteArray& bytes) {
    // A new file is readable by its owner only: the INI file keeps the HRDLog upload code.
    const QString error = ReplaceFileContents(path, bytes, 0600);
    if (!error.isEmpty()) {
        FileProblems::Instance().NotWritten(path, error);
        return false;
    }
    FileProblems::Instance().Written(path);
    return true;
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    // Accented letters of the code page compare without case too.
    return fromCp1252(a).compare(fromCp1252(b), Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line, or nothing.
std::optional<QByteArray> sectionOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The key of a "key=value" line, or nothing.
std::optional<QByteArray> keyOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith('[')) return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0) return std::nullopt;
    return t.left(eq).trimmed();
}

QByteArray valueOf(const QByteArray& line) {
    QByteArray v = line.mid(line.indexOf('=') + 1).trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

// Where a section and one of its keys sit among the lines.
struct ProfileFile::Layout {
    qsizetype sectionLine = -1;  // the "[name]" line
    qsizetype lastContent = -1;  // last non-blank line of the section
    qsizetype keyLine = -1;      // the first line of the key

    Layout(const QList<Line>& lines, const QByteArray& section, const QByteArray& key) {
        bool inside = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (auto name = sectionOf(lines[i].text)) {
                if (inside) break;  // only the first section of that name counts
                if (sameName(*name, section)) {
                    inside = true;
                    sectionLine = lastContent = i;
                }
                continue;
            }
            if (!inside) continue;
            if (!lines[i].text.trimmed().isEmpty()) lastContent = i;
            if (keyLine < 0 && !key.isEmpty()) {
                auto k = keyOf(lines[i].text);
                if (k && sameName(*k, key)) keyLine = i;
            }
        }
    }
};

QList<ProfileFile::Line> ProfileFile::readLines(bool* readable) const {
    QList<Line> lines;
    if (readable) *readable = true;
    if (path_.isEmpty()) return lines;
    bool ok = true;
    const HeldFile* held = heldFile(path_);
    const QByteArray all = held ? held->bytes : readFile(path_, &ok);
    if (readable) *readable = ok;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.text = all.mid(start);
            start = all.size();
        } else {
            line.text = all.mid(start, nl - start);
            line.eol = "\n";
            start = nl + 1;
        }
        if (line.text.endsWith('\r')) {
            line.text.chop(1);
            line.eol.prepend('\r');
        }
        lines.append(line);
    }
    return lines;
}

bool ProfileFile::writeLines(const QList<Line>& lines) const {
    if (path_.isEmpty()) return false;
    QByteArray all;
    for (const Line& line : lines) all += line.text + line.eol;
    if (HeldFile* held = heldFile(path_)) {
        held->bytes = all;
        held->changed = true;
        return true;
    }
    return writeFile(path_, all);
}

SettingsBatch::SettingsBatch(const QString& path) : path_(path) {
    HeldFile& held = heldFiles()[path_];
    if (held.depth++ > 0) return;
    held.bytes = readFile(path_, &held.readable);
    held.changed = false;
}

SettingsBatch::~SettingsBatch() {
    auto it = heldFiles().find(path_);
    if (it == heldFiles().end() || --it->depth > 0) return;
    const HeldFile held = *it;
    heldFiles().erase(it);
    if (held.readable && held.changed) writeFile(path_, held.bytes);
}

std::optional<QByteArray> ProfileFile::value(const QByteArray& section,
                                             const QByteArray& key) const {
    const QList<Line> lines = readLines();
    const Layout at(lines, section, key);
    if (at.keyLine < 0) return std::nullopt;
    return valueOf(lines[at.keyLine].text);
}

bool ProfileFile::write(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    bool readable = true;
    QList<Line> lines = readLines(&readable);
    if (!readable) return false;  // never replace a file we could not read
    // New lines take the file's own ending; a new file gets CRLF as on Windows.
    const QByteArray eol =
        lines.isEmpty() || lines.front().eol.isEmpty() ? QByteArray("\r\n") : lines.front().eol;
    if (!lines.isEmpty() && lines.back().eol.isEmpty()) lines.back().eol = eol;

    const Layout at(lines, section, key);
    if (at.keyLine >= 0) {
        QByteArray& text = lines[at.keyLine].text;
        const QByteArray newText = text.left(text.indexOf('=') + 1) + value;
        if (newText == text) return true;
        text = newText;
    } else if (at.sectionLine >= 0) {
        lines.insert(at.lastContent + 1, Line{key + '=' + value, eol});
    } else {
        lines.append(Line{'[' + section + ']', eol});
        lines.append(Line{key + '=' + value, eol});
    }
    return writeLines(lines);
}

bool ProfileFile::remove(const QByteArray& section, const QByteArray& key) {
    bool readable = true;
    QList<Line> lines = readLines(&readable);
    if (!readable) return false;
    const Layout at(lines, section, key);
    if (at.keyLine < 0) return true;
    lines.removeAt(at.keyLine);
    return writeLines(lines);
}

QList<QByteArray> ProfileFile::sectionNames() const {
    QList<QByteArray> names;
    for (const Line& line : readLines())
        if (auto name = sectionOf(line.text)) names.append(*name);
    return names;
}

QList<QByteArray> ProfileFile::keyNames(const QByteArray& section) const {
    QList<QByteArray> names;
    bool inside = false;
    for (const Line& line : readLines()) {
        if (auto name = sectionOf(line.text)) {
            if (inside) break;
            inside = sameName(*name, section);
        } else if (inside) {
            if (auto key = keyOf(line.text)) names.append(*key);
        }
    }
    return names;
}

}  // namespace olvane
