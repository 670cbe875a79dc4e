#include "ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <QFile>
#include <QIODevice>

#include "base/TextLines.h"

namespace olvane {

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr uLong kUtf8NameFlag = 0x800;
constexpr uLong kUnixHost = 3;
constexpr uLong kMacHost = 19;
constexpr uLong kDosDirectory = 0x10;
constexpr uLong kMadeByUnix = (kUnixHost << 8) | 20;
constexpr quint64 kZip64Threshold = 0xFFFFFFFFull;

zipFile zip(void* handle) {
    return static_cast<zipFile>(handle);
}
unzFile unz(void* handle) {
    return static_cast<unzFile>(handle);
}

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    return true;
}

}  // namespace

ZipWriter::ZipWriter(const QString& path) {
    handle_ = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
}

ZipWriter::~ZipWriter() {
    if (handle_) zipClose(zip(handle_), nullptr);
}

bool ZipWriter::Add(const QString& name, QIODevice& source, const QDateTime& modified,
                    unsigned unixMode) {
    if (!handle_) return false;
    zip_fileinfo info{};
    const QDateTime local =
        modified.isValid() ? modified.toLocalTime() : QDateTime({1980, 1, 1}, {});
    info.tmz_date.tm_sec = static_cast<uInt>(local.time().second());
    info.tmz_date.tm_min = static_cast<uInt>(local.time().minute());
    info.tmz_date.tm_hour = static_cast<uInt>(local.time().hour());
    info.tmz_date.tm_mday = static_cast<uInt>(local.date().day());
    info.tmz_date.tm_mon = static_cast<uInt>(local.date().month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(local.date().year());
    info.external_fa = static_cast<uLong>(unixMode) << 16;

    const QByteArray encoded = name.toUtf8();
    const bool large = static_cast<quint64>(source.size()) >= kZip64Threshold;
    if (zipOpenNewFileInZip4_64(zip(handle_), encoded.constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                unixMode ? kMadeByUnix : 0, isAscii(encoded) ? 0 : kUtf8NameFlag,
                                large ? 1 : 0) != ZIP_OK)
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = source.read(buffer.data(), kChunk);
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (zipWriteInFileInZip(zip(handle_), buffer.constData(), static_cast<unsigned>(n)) !=
            ZIP_OK) {
            ok = false;
            break;
        }
    }
    return zipCloseFileInZip(zip(handle_)) == ZIP_OK && ok;
}

bool ZipWriter::Close() {
    if (!handle_) return false;
    const int result = zipClose(zip(handle_), nullptr);
    handle_ = nullptr;
    return result == ZIP_OK;
}

ZipReader::ZipReader(const QString& path) {
    handle_ = unzOpen64(QFile::encodeName(path).constData());
}

ZipReader::~ZipReader() {
    if (handle_) unzClose(unz(handle_));
}

quint64 ZipReader::DeclaredEntryCount() const {
    unz_global_info64 info{};
    if (!handle_ || unzGetGlobalInfo64(unz(handle_), &info) != UNZ_OK) return 0;
    return info.number_entry;
}

bool ZipReader::ReadEntries(qsizetype maxEntries) {
    entries_.clear();
    positions_.clear();
    if (!handle_) return false;
    int result = unzGoToFirstFile(unz(handle_));
    while (result == UNZ_OK) {
        if (maxEntries >= 0 && entries_.size() >= maxEntries) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(unz(handle_), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return false;
        QByteArray raw(static_cast<qsizetype>(info.size_filename) + 1, '\0');
        if (unzGetCurrentFileInfo64(unz(handle_), &info, raw.data(), raw.size(), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return false;
        raw.truncate(static_cast<qsizetype>(info.size_filename));
        Entry entry;
        entry.name = info.flag & kUtf8NameFlag ? QString::fromUtf8(raw) : DecodeText(raw);
        entry.size = info.uncompressed_size;
        entry.encrypted = info.flag & 1;
        const uLong host = info.version >> 8;
        const uLong type = (info.external_fa >> 16) & S_IFMT;
        if ((host == kUnixHost || host == kMacHost) && type != 0 && type != S_IFREG)
            entry.plainFile = false;
        if (info.external_fa & kDosDirectory) entry.plainFile = false;
        unz64_file_pos position{};
        if (unzGetFilePos64(unz(handle_), &position) != UNZ_OK) return false;
        entries_.append(entry);
        positions_.append({position.pos_in_zip_directory, position.num_of_file});
        result = unzGoToNextFile(unz(handle_));
    }
    return result == UNZ_END_OF_LIST_OF_FILE;
}

bool ZipReader::Extract(int index, QIODevice& target) {
    if (!handle_ || index < 0 || index >= positions_.size()) return false;
    unz64_file_pos position{positions_[index][0], positions_[index][1]};
    if (unzGoToFilePos64(unz(handle_), &position) != UNZ_OK ||
        unzOpenCurrentFile(unz(handle_)) != UNZ_OK)
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    quint64 total = 0;
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(unz(handle_), buffer.data(), kChunk);
        if (n < 0) ok = false;
        if (n <= 0) break;
        total += static_cast<quint64>(n);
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
    const int closed = unzCloseCurrentFile(unz(handle_));
    return ok && closed == UNZ_OK && total == entries_[index].size;
}

}  // namespace olvane
