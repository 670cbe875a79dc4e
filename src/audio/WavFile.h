#pragma once
// The WAV files of the audio engine: WavReader opens a RIFF "WAVE" file for playback and reads
// its data chunk; WavWriter writes a recording in the program's layout ("RIFF", "WAVE", an
// 18-byte "fmt ", "fact", "data") or continues the data chunk of an existing file. The writer
// brings every size field up to date after each buffer, so a recording cut short by a crash
// still reads whole, and it stops before the RIFF sizes would pass 4 GiB. Positions are 64-bit.

#include <QFile>
#include <QString>

#include "WaveFormat.h"

namespace olvane {

// Where the parts of a WAV file lie, as WavReader found them.
struct WaveLayout {
    WaveFormat format;
    qint64 fileSize = 0;
    qint64 dataOffset = 0;     // the first audio byte
    qint64 dataSize = 0;       // the data chunk's size, cut at the end of the file
    qint64 dataSizeField = 0;  // the data chunk's size field
    qint64 factField = -1;     // the "fact" sample count, -1 when the file has none
    bool dataIsLast = false;   // no chunk follows the data chunk
};

class WavReader {
public:
    // Results of Open (the engine adds 10 when a playback cannot start).
    enum Result {
        kOk = 0,
        kCannotOpen = 1,
        kNotWave = 2,
        kNoFormat = 3,  // also a "fmt " with zero or inconsistent channels, rate or block align
        kFormatTooLarge = 4,
        kShortFormat = 5,
        kNoData = 6,
        kEmptyData = 7,
        kBadOffset = 8,
        kDataNotLast = 9,  // appending: another chunk follows the audio
    };

    // Reads the chunks of an open file. kOk, or one of the results above.
    static int ReadLayout(QFile& file, WaveLayout* layout);

    // Opens path for playback from startOffset (bytes into the data, rounded down to whole
    // blocks) for length bytes (0 or more than is left: to the end).
    int Open(const QString& path, qint64 startOffset = 0, qint64 length = 0);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }

    const WaveLayout& Layout() const { return layout_; }
    const WaveFormat& Format() const { return layout_.format; }
    qint64 DataSize() const { return layout_.dataSize; }
    qint64 StartOffset() const { return start_; }
    qint64 Length() const { return length_; }
    qint64 Remaining() const { return length_ - done_; }

    // Up to maximum bytes of the part to play, never past its length: the count, 0 at the
    // end, -1 on a read error.
    qint64 Read(char* buffer, qint64 maximum);

private:
    QFile file_;
    WaveLayout layout_;
    qint64 start_ = 0;
    qint64 length_ = 0;
    qint64 done_ = 0;
};

class WavWriter {
public:
    // A file's RIFF and data sizes are 32-bit.
    static constexpr qint64 kRiffSizeLimit = 0xFFFFFFFFLL;

    ~WavWriter() { Close(); }

    // Creates (or replaces) path with the program's header for format. 0, or
    // WavReader::kCannotOpen.
    int Create(const QString& path, const WaveFormat& format);
    // Opens an existing file to continue its data chunk in the file's own format (given back in
    // *format). 0, or a WavReader result; kDataNotLast when a chunk follows the audio.
    int Append(const QString& path, WaveFormat* format);

    // Writes whole blocks of audio and brings the size fields up to date. The bytes written:
    // fewer than asked once the file is full, -1 on a write error.
    qint64 Write(const char* data, qint64 size);
    // The file can take no more audio.
    bool Full() const { return dataBytes_ >= limit_; }

    bool IsOpen() const { return file_.isOpen(); }
    QString FileName() const { return file_.fileName(); }
    qint64 DataBytes() const { return dataBytes_; }
    // The file offset the next audio byte goes to.
    qint64 WriteOffset() const { return dataOffset_ + dataBytes_; }
    const WaveFormat& Format() const { return format_; }
    void Close();

private:
    void Begin(const WaveLayout& layout);
    bool WriteSizes();
    bool WriteAt(qint64 offset, quint32 value);

    QFile file_;
    WaveFormat format_;
    qint64 dataOffset_ = 0;
    qint64 dataSizeField_ = 0;
    qint64 factField_ = -1;
    qint64 dataBytes_ = 0;
    qint64 limit_ = 0;
};

}  // namespace olvane
