#include "ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Cp1252.h"

namespace olvane {
namespace {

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
    if (readable) *readable = true;
    if (batch_) return *batch_;
    QList<Line> lines;
    QFile file(path_);
    if (path_.isEmpty()) return lines;
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file reads as empty; one that is there but cannot be read is not empty.
        if (readable) *readable = !QFileInfo(path_).isSymLink() && !QFileInfo::exists(path_);
        return lines;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (readable) *readable = false;
        return {};
    }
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

bool ProfileFile::writeLines(const QList<Line>& lines) {
    if (path_.isEmpty()) return false;
    if (batch_) {
        batch_ = lines;
        batchChanged_ = true;
        return true;
    }
    // A new file is readable by its owner only: the INI file keeps the HRDLog upload code.
    const bool created = !QFileInfo::exists(path_);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (created) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray all;
    for (const Line& line : lines) all += line.text + line.eol;
    if (file.write(all) != all.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ProfileFile::beginBatch() {
    if (batchDepth_++ > 0) return;
    bool readable = true;
    QList<Line> lines = readLines(&readable);
    // A file that could not be read is not held: its writes fail as they come.
    if (readable) batch_ = std::move(lines);
    batchChanged_ = false;
}

bool ProfileFile::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
    std::optional<QList<Line>> lines = std::move(batch_);
    batch_.reset();
    if (!lines || !batchChanged_) return true;
    batchChanged_ = false;
    return writeLines(*lines);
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
