#pragma once
// The few ZIP operations the backup needs, over minizip: create an archive and add files to
// it, open one, list its entries and extract an entry with its checksum verified. Each object
// owns its minizip handle and closes it when it ends.

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

class QIODevice;

namespace olvane {

class ZipWriter {
public:
    // Creates the archive at path, emptying a file of that name.
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // Adds the rest of source, deflated, under name. unixMode, when not 0, is stored as the
    // entry's Unix file type and permissions (regular files need none). False when the
    // source could not be read or the archive not written; the entry is then incomplete and
    // the archive is to be discarded.
    bool Add(const QString& name, QIODevice& source, const QDateTime& modified,
             unsigned unixMode = 0);
    // Writes the central directory and closes; false when that failed.
    bool Close();

private:
    void* handle_ = nullptr;
};

class ZipReader {
public:
    struct Entry {
        QString name;
        quint64 size = 0;
        bool encrypted = false;
        bool plainFile = true;  // false for a folder, a link or another special file
    };

    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // The number of entries the archive's end record declares.
    quint64 DeclaredEntryCount() const;
    // The entries in archive order; false when the directory could not be read or holds more
    // than maxEntries.
    bool ReadEntries(qsizetype maxEntries = -1);
    const QList<Entry>& Entries() const { return entries_; }
    // Writes the index-th entry to target; false on a read or write error, a wrong size or a
    // wrong checksum. Nothing past the entry's declared size is written.
    bool Extract(int index, QIODevice& target);

private:
    void* handle_ = nullptr;
    QList<Entry> entries_;
    // Where each entry's record lies in the archive's directory.
    QList<std::array<quint64, 2>> positions_;
};

}  // namespace olvane
