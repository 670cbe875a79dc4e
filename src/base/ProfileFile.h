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

private:
    struct Line {
        QByteArray text;
        QByteArray eol;
    };
    struct Layout;

    // The file's lines; readable turns false when the file is there but could not be read.
    QList<Line> readLines(bool* readable = nullptr) const;
    bool writeLines(const QList<Line>& lines) const;

    QString path_;
};

}  // namespace olvane
