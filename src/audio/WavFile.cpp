/*
 * Parses and writes RIFF "WAVE" files with 64-bit positions. ReadLayout walks the chunks once to
 * find the format, the fact field and the data chunk; WavReader::Open uses it to cut a playback
 * range to whole blocks, and WavWriter::Append uses it to take up an existing file. WavWriter
 * writes the header, then after every Write rewrites the RIFF size, the data size and the fact
 * count at the offsets set in Begin, so the sizes on disk match the audio written so far.
 */
#include "WavFile.h"

#include <QtEndian>
#include <algorithm>

namespace olvane {

namespace {

// A chunk header: four-byte ID, then a 32-bit little-endian size.
constexpr qint64 kChunkHeader = 8;

quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// A value as the four little-endian bytes of a size field.
QByteArray le32(quint32 value) {
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(value, out.data());
    return out;
}

}  // namespace

int WavReader::ReadLayout(QFile& file, WaveLayout* layout) {
    WaveLayout l;
    l.fileSize = file.size();
    char head[12];
    // The 12-byte RIFF header: "RIFF", its size, "WAVE".
    if (!file.seek(0) || file.read(head, 12) != 12 || memcmp(head, "RIFF", 4) != 0 ||
        memcmp(head + 8, "WAVE", 4) != 0)
        return kNotWave;

    bool haveFormat = false;
    bool haveData = false;
    // The RIFF size is not trusted: a recording cut short leaves it behind the file's length.
    qint64 at = 12;
    while (at + kChunkHeader <= l.fileSize) {
        char header[kChunkHeader];
        if (!file.seek(at) || file.read(header, kChunkHeader) != kChunkHeader) break;
        const qint64 size = u32(header + 4);
        const qint64 body = at + kChunkHeader;
        // A chunk of odd size is followed by a pad byte. Example: at 12, size 5 gives body 20 and
        // next 26.
        const qint64 next = body + size + (size & 1);
        // Only the first "fmt ", "fact" and "data" chunks count; later ones are skipped.
        if (memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            // Checked before reading, so the read never exceeds the WaveFormat buffer.
            if (size > WaveFormat::kBufferSize) return kFormatTooLarge;
            const QByteArray bytes = file.read(size);
            if (bytes.size() != size) return kShortFormat;
            const std::optional<WaveFormat> format = WaveFormat::FromBytes(bytes);
            if (!format || !format->IsConsistent()) return kNoFormat;
            l.format = *format;
            haveFormat = true;
        } else if (memcmp(header, "fact", 4) == 0 && size >= 4 && l.factField < 0) {
            l.factField = body;
        } else if (memcmp(header, "data", 4) == 0 && !haveData) {
            haveData = true;
            l.dataOffset = body;
            l.dataSizeField = at + 4;
            // Cut to the bytes present: a size field of 1000 with only 600 bytes after the body
            // gives 600.
            l.dataSize = std::min(size, l.fileSize - body);
            // True when no room is left after the data chunk for another chunk header.
            l.dataIsLast = next + kChunkHeader > l.fileSize;
        }
        // A next beyond the file's end stops the loop; 64-bit arithmetic keeps sizes up to 4 GiB
        // from overflowing.
        at = next;
    }
    if (!haveFormat) return kNoFormat;
    if (!haveData) return kNoData;
    *layout = l;
    return kOk;
}

int WavReader::Open(const QString& path, qint64 startOffset, qint64 length) {
    Close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return kCannotOpen;
    int result = ReadLayout(file_, &layout_);
    // Less than one whole block counts as no audio.
    if (result == kOk && layout_.dataSize < layout_.format.blockAlign) result = kEmptyData;
    if (result == kOk) {
        const qint64 block = layout_.format.blockAlign;
        // Example: block 4, dataSize 1003 gives usable 1000; startOffset 10 rounds to 8, length_
        // 992; a length of 7 becomes max(4, 4) = 4.
        const qint64 usable = layout_.dataSize - layout_.dataSize % block;
        start_ = std::max<qint64>(0, startOffset);
        start_ -= start_ % block;
        if (start_ >= usable || !file_.seek(layout_.dataOffset + start_)) {
            result = kBadOffset;
        } else {
            length_ = usable - start_;
            if (length > 0 && length < length_) length_ = std::max(block, length - length % block);
            done_ = 0;
        }
    }
    // Close also zeroes the counters, so Remaining is 0 after a failed Open.
    if (result != kOk) Close();
    return result;
}

void WavReader::Close() {
    file_.close();
    start_ = length_ = done_ = 0;
}

qint64 WavReader::Read(char* buffer, qint64 maximum) {
    const qint64 wanted = std::min(maximum, Remaining());
    if (wanted <= 0) return 0;
    const qint64 got = file_.read(buffer, wanted);
    // A read error (-1) leaves done_ as it was and is passed out.
    if (got > 0) done_ += got;
    return got;
}

int WavWriter::Create(const QString& path, const WaveFormat& format) {
    Close();
    file_.setFileName(path);
    // Unbuffered, so each write goes straight to the file instead of waiting in QFile's buffer.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        return WavReader::kCannotOpen;
    const QByteArray fmt = format.ToBytes();
    QByteArray header;
    // The RIFF size starts at 0; WriteSizes puts in the real one.
    header += "RIFF" + le32(0) + "WAVE";
    header += "fmt " + le32(fmt.size()) + fmt;
    // The pad byte keeps the next chunk on an even offset.
    if (fmt.size() & 1) header += '\0';
    header += "fact" + le32(4) + le32(0);
    header += "data" + le32(0);
    WaveLayout layout;
    layout.format = format;
    // Offsets counted back from the header's end: the data size is its last four bytes, the fact
    // count 12 bytes back, before "data" and the data size.
    layout.dataOffset = header.size();
    layout.dataSizeField = header.size() - 4;
    layout.factField = header.size() - 12;
    if (file_.write(header) != header.size()) {
        file_.close();
        return WavReader::kCannotOpen;
    }
    Begin(layout);
    // Writes the real RIFF size now, with no audio yet.
    if (!WriteSizes()) {
        file_.close();
        return WavReader::kCannotOpen;
    }
    return 0;
}

int WavWriter::Append(const QString& path, WaveFormat* format) {
    Close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly))
        return WavReader::kCannotOpen;
    WaveLayout layout;
    int result = WavReader::ReadLayout(file_, &layout);
    // Appending needs the data chunk last, since new audio extends the file's end.
    if (result == 0 && !layout.dataIsLast) result = WavReader::kDataNotLast;
    if (result != 0) {
        file_.close();
        return result;
    }
    // Whole blocks only; a pad byte or a partial block at the end is written over.
    layout.dataSize -= layout.dataSize % layout.format.blockAlign;
    Begin(layout);
    dataBytes_ = layout.dataSize;
    // The file is cut back to the last whole block, dropping a pad byte or partial block, before
    // the sizes are rewritten.
    if (!file_.resize(WriteOffset()) || !WriteSizes()) {
        file_.close();
        return WavReader::kCannotOpen;
    }
    *format = format_;
    return 0;
}

void WavWriter::Begin(const WaveLayout& layout) {
    format_ = layout.format;
    dataOffset_ = layout.dataOffset;
    dataSizeField_ = layout.dataSizeField;
    factField_ = layout.factField;
    dataBytes_ = 0;
    // The RIFF size (file length - 8) must stay within 32 bits.
    const qint64 block = format_.blockAlign;
    // The most data with the file end minus 8 still within 32 bits, rounded down to whole blocks.
    // Example: dataOffset_ 58, block 4 gives 4294967245, then 4294967244.
    limit_ = kRiffSizeLimit + 8 - dataOffset_;
    limit_ -= limit_ % block;
}

qint64 WavWriter::Write(const char* data, qint64 size) {
    if (!file_.isOpen()) return -1;
    const qint64 block = format_.blockAlign;
    // A partial block at the end of the input is not written; count is also capped at the room
    // left.
    qint64 count = std::min(size - size % block, limit_ - dataBytes_);
    if (count <= 0) return 0;
    // Seeks each time because WriteSizes leaves the position at a size field.
    if (!file_.seek(WriteOffset())) return -1;
    const qint64 written = file_.write(data, count);
    // dataBytes_ counts what reached the file, even when the write came up short.
    if (written > 0) dataBytes_ += written;
    if (written != count || !WriteSizes()) return -1;
    return written;
}

bool WavWriter::WriteSizes() {
    const qint64 end = WriteOffset();
    // The RIFF size is the file's end minus 8 (the "RIFF" ID and the size field itself).
    bool ok = WriteAt(4, static_cast<quint32>(end - 8)) &&
              WriteAt(dataSizeField_, static_cast<quint32>(dataBytes_));
    if (ok && factField_ >= 0)
        ok = WriteAt(factField_, static_cast<quint32>(dataBytes_ / format_.blockAlign));
    return ok;
}

bool WavWriter::WriteAt(qint64 offset, quint32 value) {
    return file_.seek(offset) && file_.write(le32(value)) == 4;
}

void WavWriter::Close() {
    file_.close();
}

}  // namespace olvane
