/*
 * Records and plays through a DeviceThread, which moves audio between the backend stream and a
 * ring. This object moves it between that ring and a WavWriter or WavReader, in whole-block chunks
 * of one heap buffer. Initialise must succeed before either can start, and state_ lets only one of
 * them run at a time. The device thread's wake is queued onto this object's thread as Pump. Pump
 * drains or refills the ring, counts losses, and ends the run on a device failure, a full or
 * failing file, or the end of the data.
 */
#include "WaveRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <new>

namespace olvane {

WaveRecorder::WaveRecorder(AudioBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend), input_(backend, true), output_(backend, false) {}

WaveRecorder::~WaveRecorder() {
    ShutDown();
}

int WaveRecorder::Initialise() {
    if (initialised_) return 0;
    bool anyInput = false;
    // Any input device is enough here; the chosen input device is not checked.
    for (const AudioDeviceInfo& device : backend_.Devices()) anyInput = anyInput || device.input;
    if (!anyInput) return kNoInputDevice;
    // The nothrow form turns a failed allocation into kNoMemoryForBuffers rather than an
    // exception.
    buffer_.reset(new (std::nothrow) char[kBufferSize]);
    if (!buffer_) return kNoMemoryForBuffers;
    // The early return above means the chosen format is reset only by the first successful call
    // after a shutdown.
    format_ = WaveFormat::Default();
    initialised_ = true;
    return 0;
}

void WaveRecorder::ShutDown() {
    // Each Stop call returns at once unless its own state is running, so an idle engine only frees
    // the buffer here.
    StopRecording();
    StopPlayback();
    buffer_.reset();
    initialised_ = false;
}

int WaveRecorder::UsedBufferLength(const WaveFormat& format) {
    // A zero block align counts as 1, so the modulo never has a zero divisor.
    const int block = std::max<int>(1, format.blockAlign);
    // Whole blocks only: with a 6-byte block, 32000 % 6 = 2, so 31998 bytes are used.
    return kBufferSize - kBufferSize % block;
}

qint64 WaveRecorder::RingBytes(const WaveFormat& format) const {
    // The larger of the two amounts: 11025 bytes a second gives 132300, which is above 4 * 32000 =
    // 128000.
    return std::max<qint64>(qint64(format.avgBytesPerSec) * kRingSeconds,
                            4 * UsedBufferLength(format));
}

void WaveRecorder::Prepare(bool capture, const WaveFormat& format) {
    // The seen counters go back to 0, so that CountLosses measures the device's counts from this
    // run.
    droppedSeen_ = underrunsSeen_ = 0;
    device_.Prepare(capture, format, RingBytes(format), UsedBufferLength(format), [this] {
        // Queued, so Pump runs later on this object's thread and not on the thread that calls the
        // wake.
        QMetaObject::invokeMethod(this, &WaveRecorder::Pump, Qt::QueuedConnection);
    });
}

int WaveRecorder::StartRecording(const QString& fileName, bool append) {
    if (!initialised_ || state_ != kIdle) return kInputNotOpened;
    QString path = fileName;
    if (path.isEmpty()) {
        QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/vxnXXXXXX.WAV"));
        // Auto-removal is off, so the file outlives this object and is recorded into under the
        // name it was given.
        temporary.setAutoRemove(false);
        if (!temporary.open()) return kFileError + WavReader::kCannotOpen;
        path = temporary.fileName();
        append = false;
    }
    // A file that is continued keeps its own format, so it is read before the device opens.
    WaveFormat format = format_;
    // Append is honoured only for an existing file; otherwise a new file is made in the chosen
    // format.
    const bool appending = append && QFileInfo::exists(path);
    if (appending) {
        // The device below is opened with whatever format holds after Append.
        if (const int result = writer_.Append(path, &format)) return kFileError + result;
    }
    std::unique_ptr<AudioStream> stream = backend_.Open(input_.Number(), true, format);
    if (!stream) {
        writer_.Close();
        return kInputNotOpened;
    }
    // A new file is created only after the device has opened, so failing to open leaves no new
    // file behind.
    if (!appending) {
        if (const int result = writer_.Create(path, format)) return kFileError + result;
    }
    Prepare(true, format);
    if (!device_.Begin(std::move(stream))) {
        writer_.Close();
        // Only a file created here is removed; an appended file keeps its earlier audio.
        if (!appending) QFile::remove(path);
        return kInputNotStarted;
    }
    state_ = kRecording;
    paused_ = false;
    writeFailed_ = false;
    fileFormat_ = format;
    fileName_ = path;
    startOffset_ = writer_.WriteOffset();
    return 0;
}

void WaveRecorder::StopRecording() {
    if (state_ != kRecording) return;
    state_ = kIdle;
    device_.Stop();
    // After a write failure the ring's audio has nowhere to go, so it is left undrained.
    if (!writeFailed_) DrainRing();
    CountLosses();
    writer_.Close();
    paused_ = false;
}

bool WaveRecorder::DrainRing() {
    AudioRing& ring = device_.Ring();
    const int used = UsedBufferLength(writer_.Format());
    for (;;) {
        // Reads at most one used buffer of whole blocks of the file's format on each pass.
        const qint64 count = ring.Read(buffer_.get(), used);
        if (count == 0) return true;
        const qint64 written = writer_.Write(buffer_.get(), count);
        // A negative result marks a write error, so FinishRecording can tell it apart from a file
        // that is merely full.
        if (written < 0) writeFailed_ = true;
        if (written != count) return false;
    }
}

void WaveRecorder::FinishRecording(EndReason reason) {
    if (reason == kDeviceLost) Trace("Audio input device lost");
    if (reason == kWriteError) Trace("Audio file write error");
    if (reason == kFileFull) Trace("Audio file full");
    StopRecording();
    emit RecordingEnded(reason);
}

int WaveRecorder::StartPlayback(const QString& fileName, qint64 offset, qint64 length) {
    if (!initialised_ || state_ != kIdle) return kBusy;
    if (const int result = reader_.Open(fileName, offset, length)) return kFileError + result;
    const WaveFormat format = reader_.Format();
    std::unique_ptr<AudioStream> stream = backend_.Open(output_.Number(), false, format);
    if (!stream) {
        reader_.Close();
        return kOutputNotOpened;
    }
    Prepare(false, format);
    fileFormat_ = format;
    moreData_ = true;
    Refill();  // the ring is full before the device starts
    if (!device_.Begin(std::move(stream))) {
        reader_.Close();
        moreData_ = false;
        return kOutputNotStarted;
    }
    state_ = kPlaying;
    paused_ = false;
    fileName_ = fileName;
    startOffset_ = reader_.StartOffset();
    // Seek uses this end to refuse offsets and to keep the end of the played part.
    endOffset_ = startOffset_ + reader_.Length();
    return 0;
}

void WaveRecorder::StopPlayback() {
    if (state_ != kPlaying) return;
    state_ = kIdle;
    device_.Stop();
    CountLosses();
    reader_.Close();
    moreData_ = false;
    paused_ = false;
}

void WaveRecorder::Refill() {
    AudioRing& ring = device_.Ring();
    const qint64 block = fileFormat_.blockAlign;
    const qint64 used = UsedBufferLength(fileFormat_);
    while (moreData_) {
        const qint64 wanted = std::min(used, reader_.Remaining());
        // Stops until the ring has room for a whole chunk; the next Pump continues from here.
        if (ring.Free() < wanted) return;
        qint64 count = reader_.Read(buffer_.get(), wanted);
        // For example, 1001 bytes read with a 4-byte block keep 1000. A negative count stays
        // negative and ends the data below.
        count -= std::max<qint64>(0, count) % block;  // a file cut short ends at a whole block
        if (count > 0) ring.Write(buffer_.get(), count);
        // A failed or empty read, or the last byte read, tells the device that no more data will
        // come.
        if (count <= 0 || reader_.Remaining() == 0) EndOfData();
    }
}

void WaveRecorder::EndOfData() {
    moreData_ = false;
    device_.EndOfData();
}

void WaveRecorder::FinishPlayback(bool failed) {
    if (failed) Trace("Audio output device lost");
    StopPlayback();
    emit PlaybackEnded(failed);
}

int WaveRecorder::Pause(bool pause) {
    if (state_ == kIdle) return 1;
    // Pausing a recording moves the start offset to the current write offset.
    if (state_ == kRecording && pause) startOffset_ = writer_.WriteOffset();
    device_.Pause(pause);
    paused_ = pause;
    return 0;
}

int WaveRecorder::Seek(qint64 offset) {
    if (state_ == kRecording) return kSeekRecording;
    if (state_ != kPlaying) return kSeekNothingOpen;
    if (fileName_.isEmpty()) return kSeekNoFile;
    if (offset < 0 || offset >= endOffset_) return kSeekBeyondLength;
    // Copies are taken because StartPlayback overwrites the members; the new part runs from the
    // offset to the old end.
    const QString file = fileName_;
    const qint64 end = endOffset_;
    StopPlayback();
    return StartPlayback(file, offset, end - offset);
}

qint64 WaveRecorder::Position() const {
    switch (state_) {
        case kRecording:
            return writer_.WriteOffset();
        case kPlaying:
            // Frames played times the block size, counted from the first byte of the played part.
            return startOffset_ + device_.Frames() * fileFormat_.blockAlign;
        default:
            return 0;
    }
}

QString WaveRecorder::Time() const {
    if (state_ == kIdle) return {};
    // The rate is at least 1 here; for example, 22050 frames at 11025 Hz give 2000 ms.
    const qint64 ms = device_.Frames() * 1000 / std::max<uint32_t>(1, fileFormat_.samplesPerSec);
    if (ms < 1001) return QStringLiteral("0:00:00");
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void WaveRecorder::Pump() {
    device_.WakeAnswered();
    if (state_ == kRecording) {
        // Failure is read before draining, so audio the device delivered before it failed still
        // reaches the file.
        const bool failed = device_.Failed();
        if (!DrainRing()) {
            FinishRecording(writeFailed_ ? kWriteError : kFileFull);
            return;
        }
        CountLosses();
        if (failed) FinishRecording(kDeviceLost);
    } else if (state_ == kPlaying) {
        Refill();
        CountLosses();
        // A failed device ends playback as failed, even when it has also finished.
        if (device_.Failed())
            FinishPlayback(true);
        else if (device_.Finished())
            FinishPlayback(false);
    }
}

void WaveRecorder::CountLosses() {
    const qint64 dropped = device_.DroppedBytes();
    // Only an increase is logged and added to the lifetime total; the seen value follows the
    // device either way.
    if (dropped > droppedSeen_) {
        Trace("Audio input overrun: " + QByteArray::number(dropped - droppedSeen_) + " bytes lost");
        dropped_ += dropped - droppedSeen_;
    }
    droppedSeen_ = dropped;
    const qint64 underruns = device_.Underruns();
    if (underruns > underrunsSeen_) {
        Trace("Audio output underrun");
        underruns_ += underruns - underrunsSeen_;
    }
    underrunsSeen_ = underruns;
}

void WaveRecorder::Trace(const QByteArray& line) {
    if (trace_) trace_(line);
}

}  // namespace olvane
