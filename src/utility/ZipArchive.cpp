/*
 * Wraps minizip, reached through MiniZip::Get, in a writer and a reader that each own one archive
 * handle. ZipWriter opens a new archive and deflates each source device into an entry, setting its
 * local time, Unix mode and name encoding. It writes the central directory on Close or in its
 * destructor. ZipReader walks the central directory once in ReadEntries, recording each entry's
 * name, size, flags and directory position. Extract then jumps to a recorded position and streams
 * the entry out in chunks, so ReadEntries must run before Extract. If minizip cannot be loaded,
 * both handles stay null and every operation returns false or 0.
 */
#include "ZipArchive.h"

#include <sys/stat.h>

#include <QFile>
#include <QIODevice>

#include "MiniZip.h"
#include "base/TextLines.h"

namespace olvane {

namespace {

// Add and Extract both move data through one buffer of this size, so memory use does not grow with
// the size of the entry.
constexpr qint64 kChunk = 64 * 1024;
// General-purpose flag bit 11 of the ZIP format, which marks the entry name as UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;
constexpr uLong kUnixHost = 3;
constexpr uLong kMacHost = 19;
constexpr uLong kDosDirectory = 0x10;
// The "version made by" field: the host system goes in the high byte, and the ZIP specification
// version 2.0, written as 20, goes in the low byte.
constexpr uLong kMadeByUnix = (kUnixHost << 8) | 20;
// Sizes at or above this do not fit the 32-bit fields, so such an entry is opened with ZIP64
// extensions.
constexpr quint64 kZip64Threshold = 0xFFFFFFFFull;

// minizip, loaded by the first archive opened; every call below is on an open archive, so
// loaded.
const MiniZip& mz() {
    return *MiniZip::Get();
}

zipFile zip(void* handle) {
    return static_cast<zipFile>(handle);
}
unzFile unz(void* handle) {
    return static_cast<unzFile>(handle);
}

// A name made only of ASCII bytes reads the same in any encoding, so the UTF-8 flag is set only
// when some byte is above 0x7F.
bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    return true;
}

}  // namespace

ZipWriter::ZipWriter(const QString& path) {
    const MiniZip* z = MiniZip::Get();
    // A null handle marks a failed open; IsOpen reports it, and every method checks it first.
    handle_ = z ? z->zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE) : nullptr;
}

ZipWriter::~ZipWriter() {
    // This only closes the archive when Close was not called; Close clears handle_, so the archive
    // is never closed twice.
    if (handle_) mz().zipClose(zip(handle_), nullptr);
}

bool ZipWriter::Add(const QString& name, QIODevice& source, const QDateTime& modified,
                    unsigned unixMode) {
    if (!handle_) return false;
    zip_fileinfo info{};
    // An invalid time is stored as 1 January 1980, the earliest date a ZIP DOS timestamp can hold.
    const QDateTime local =
        modified.isValid() ? modified.toLocalTime() : QDateTime({1980, 1, 1}, {});
    info.tmz_date.tm_sec = static_cast<uInt>(local.time().second());
    info.tmz_date.tm_min = static_cast<uInt>(local.time().minute());
    info.tmz_date.tm_hour = static_cast<uInt>(local.time().hour());
    info.tmz_date.tm_mday = static_cast<uInt>(local.date().day());
    // The month counts from 0, as in the C struct tm, so January is stored as 0.
    info.tmz_date.tm_mon = static_cast<uInt>(local.date().month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(local.date().year());
    // The Unix mode goes into the high 16 bits of the external attributes, where readers look for
    // it when the made-by host is Unix.
    info.external_fa = static_cast<uLong>(unixMode) << 16;

    const QByteArray encoded = name.toUtf8();
    const bool large = static_cast<quint64>(source.size()) >= kZip64Threshold;
    // Raw deflate, selected by negative window bits, is how the ZIP format stores data; no
    // password, comment or extra fields are written.
    if (mz().zipOpenNewFileInZip4_64(zip(handle_), encoded.constData(), &info, nullptr, 0, nullptr,
                                     0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                     DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                     unixMode ? kMadeByUnix : 0,
                                     isAscii(encoded) ? 0 : kUtf8NameFlag, large ? 1 : 0) != ZIP_OK)
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    // A negative n is a read error and zero is the end of the source; either one ends the loop.
    for (;;) {
        const qint64 n = source.read(buffer.data(), kChunk);
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (mz().zipWriteInFileInZip(zip(handle_), buffer.constData(), static_cast<unsigned>(n)) !=
            ZIP_OK) {
            ok = false;
            break;
        }
    }
    // The entry is closed even after a failed read or write; the result is true only if the data
    // and the close both succeeded.
    return mz().zipCloseFileInZip(zip(handle_)) == ZIP_OK && ok;
}

bool ZipWriter::Close() {
    if (!handle_) return false;
    const int result = mz().zipClose(zip(handle_), nullptr);
    handle_ = nullptr;
    return result == ZIP_OK;
}

ZipReader::ZipReader(const QString& path) {
    const MiniZip* z = MiniZip::Get();
    handle_ = z ? z->unzOpen64(QFile::encodeName(path).constData()) : nullptr;
}

ZipReader::~ZipReader() {
    if (handle_) mz().unzClose(unz(handle_));
}

quint64 ZipReader::DeclaredEntryCount() const {
    unz_global_info64 info{};
    // An unopened or unreadable archive reports 0, the same as an empty one.
    if (!handle_ || mz().unzGetGlobalInfo64(unz(handle_), &info) != UNZ_OK) return 0;
    return info.number_entry;
}

bool ZipReader::ReadEntries(qsizetype maxEntries) {
    entries_.clear();
    positions_.clear();
    if (!handle_) return false;
    // Each pass reads the current entry's header twice: once to learn the name's length, then
    // again with a buffer sized for the name.
    int result = mz().unzGoToFirstFile(unz(handle_));
    while (result == UNZ_OK) {
        // The limit is checked before an entry is read, so an archive of exactly maxEntries
        // entries succeeds. With maxEntries 2 and three entries, the third pass finds two stored
        // and returns false. A negative limit means no limit.
        if (maxEntries >= 0 && entries_.size() >= maxEntries) return false;
        unz_file_info64 info{};
        if (mz().unzGetCurrentFileInfo64(unz(handle_), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return false;
        // One byte more than the name leaves room for the terminating zero the library writes;
        // truncate then cuts the buffer back to the name.
        QByteArray raw(static_cast<qsizetype>(info.size_filename) + 1, '\0');
        if (mz().unzGetCurrentFileInfo64(unz(handle_), &info, raw.data(), raw.size(), nullptr, 0,
                                         nullptr, 0) != UNZ_OK)
            return false;
        raw.truncate(static_cast<qsizetype>(info.size_filename));
        Entry entry;
        entry.name = info.flag & kUtf8NameFlag ? QString::fromUtf8(raw) : DecodeText(raw);
        entry.size = info.uncompressed_size;
        entry.encrypted = info.flag & 1;
        // The host system comes from the high byte of "version made by"; only Unix and Mac hosts
        // keep a file type in the high 16 bits of the external attributes.
        const uLong host = info.version >> 8;
        const uLong type = (info.external_fa >> 16) & S_IFMT;
        // A type of 0 means none was stored, and such an entry still counts as a plain file.
        if ((host == kUnixHost || host == kMacHost) && type != 0 && type != S_IFREG)
            entry.plainFile = false;
        // The DOS directory attribute marks a folder whatever the host.
        if (info.external_fa & kDosDirectory) entry.plainFile = false;
        unz64_file_pos position{};
        // The saved position lets Extract return to this entry directly, without walking the
        // directory again.
        if (mz().unzGetFilePos64(unz(handle_), &position) != UNZ_OK) return false;
        entries_.append(entry);
        positions_.append({position.pos_in_zip_directory, position.num_of_file});
        result = mz().unzGoToNextFile(unz(handle_));
    }
    // Any other result is an error met while moving to the next entry.
    return result == UNZ_END_OF_LIST_OF_FILE;
}

bool ZipReader::Extract(int index, QIODevice& target) {
    // Indices refer to the last ReadEntries; before it runs, positions_ is empty and every index
    // is refused.
    if (!handle_ || index < 0 || index >= positions_.size()) return false;
    unz64_file_pos position{positions_[index][0], positions_[index][1]};
    if (mz().unzGoToFilePos64(unz(handle_), &position) != UNZ_OK ||
        mz().unzOpenCurrentFile(unz(handle_)) != UNZ_OK)
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    quint64 total = 0;
    bool ok = true;
    for (;;) {
        const int n = mz().unzReadCurrentFile(unz(handle_), buffer.data(), kChunk);
        if (n < 0) ok = false;
        if (n <= 0) break;
        total += static_cast<quint64>(n);
        // A chunk that would carry the total past the declared size is not written, so the target
        // never receives more than the entry claims.
        if (total > entries_[index].size) {
            ok = false;
            break;
        }
        if (target.write(buffer.constData(), n) != n) {
            ok = false;
            break;
        }
    }
    // Closing the entry after reading it to the end compares its checksum.
    const int closed = mz().unzCloseCurrentFile(unz(handle_));
    // A short entry fails too, because total must equal the declared size exactly.
    return ok && closed == UNZ_OK && total == entries_[index].size;
}

}  // namespace olvane
