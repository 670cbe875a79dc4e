#pragma once
// A Windows-style private-profile file (sections, key=value lines) read and edited in place.
// Section and key names compare without regard to case, the first of duplicate keys wins, and a
// write changes only its own line, so comments, unknown lines, order and CRLF endings survive.
// Every read looks at the file on disk; every write replaces the file atomically at once.
// Used by CIni (the INI file) and by the registry stand-in of CMyCustomWinApp.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace olvane {

class ProfileFile {
public:
    explicit ProfileFile(QString path = {}) : path_(std::move(path)) {}

    void setPath(const QString& path) { path_ = path; }
    const QString& path() const { return path_; }

    // The raw value bytes (trimmed of blanks, one pair of enclosing quotes removed as Windows
    // does), or nothing when the section or key is absent.
    std::optional<QByteArray> value(const QByteArray& section, const QByteArray& key) const;

    // Writes key=value into the section, creating section and key when missing. Returns false
    // when the file could not be replaced, or exists but could not be read (it is then left
    // as it is).
    bool write(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    // Removes the key's line; a missing key or file is not an error.
    bool remove(const QByteArray& section, const QByteArray& key);

    QList<QByteArray> sectionNames() const;
    QList<QByteArray> keyNames(const QByteArray& section) const;

    // Between beginBatch and the matching endBatch (they nest) writes change a copy of the
    // file in memory, which reads see too; the last endBatch writes the file once, atomically,
    // when anything changed. What was on disk before stays there until then.
    void beginBatch();
    // False when the batch's writes could not be written.
    bool endBatch();

private:
    struct Line {
        QByteArray text;
        QByteArray eol;
    };
    struct Layout;

    // The file's lines; readable turns false when the file is there but could not be read.
    QList<Line> readLines(bool* readable = nullptr) const;
    bool writeLines(const QList<Line>& lines);

    QString path_;
    int batchDepth_ = 0;
    std::optional<QList<Line>> batch_;  // the file's lines while a batch holds them
    bool batchChanged_ = false;
};

}  // namespace olvane
