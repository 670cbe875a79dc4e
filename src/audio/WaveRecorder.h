#pragma once
// WaveRecorder: the program's one audio engine. It records the chosen input device into a WAV
// file and plays WAV files to the chosen output device, in one format it keeps (the chosen
// format), idle, recording or playing. The device thread moves the audio between the device and
// a ring of more than ten seconds; this object, on the window thread, empties the ring into the
// file (or fills it from the file) whenever the device thread asks and at every Pump, so a
// window that is busy for a few seconds loses nothing. Results are the engine's codes, 0 for
// success; the recorder window and Auto CQ show them.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "AudioDevice.h"
#include "CWaveDevice.h"
#include "DeviceThread.h"
#include "WavFile.h"
#include "WaveFormat.h"

namespace olvane {

class WaveRecorder : public QObject {
    Q_OBJECT
public:
    enum State { kIdle = 0, kRecording = 1, kPlaying = 2 };
    static constexpr int kBufferSize = 32000;
    // The ring holds this much audio (and at least four buffers).
    static constexpr int kRingSeconds = 12;

    // Initialise
    static constexpr int kNoInputDevice = 1;
    static constexpr int kNoMemoryForBuffers = 41;
    // Start recording (a file error adds 10 to the WavReader result)
    static constexpr int kInputNotOpened = 1;
    static constexpr int kInputNotStarted = 5;
    static constexpr int kFileError = 10;
    // Start playback
    static constexpr int kBusy = 1;
    static constexpr int kOutputNotOpened = 2;
    static constexpr int kOutputNotStarted = 4;
    // Seek
    static constexpr int kSeekBeyondLength = 20;
    static constexpr int kSeekNothingOpen = 21;
    static constexpr int kSeekNoFile = 22;
    static constexpr int kSeekRecording = 23;

    // Why a recording ended by itself.
    enum EndReason { kWriteError, kFileFull, kDeviceLost };

    explicit WaveRecorder(AudioBackend& backend, QObject* parent = nullptr);
    ~WaveRecorder() override;

    // 0, or kNoInputDevice when the system has no input device. Nothing happens when already
    // initialised; otherwise the chosen format is the default one.
    int Initialise();
    // Stops what runs and frees the buffers.
    void ShutDown();
    bool Initialised() const { return initialised_; }

    // The chosen format: new recordings are made in it. A file keeps its own format when it is
    // played or continued, without changing the chosen one.
    const WaveFormat& Format() const { return format_; }
    void SetFormat(const WaveFormat& format) { format_ = format; }
    QString FormatTagName() const { return format_.TagName(); }
    QString FormatDetails() const { return format_.Details(); }
    // The part of a 32000-byte buffer used with a format: whole blocks only.
    static int UsedBufferLength(const WaveFormat& format);

    AudioBackend& Backend() { return backend_; }
    CWaveDevice& InputDevice() { return input_; }
    CWaveDevice& OutputDevice() { return output_; }

    // Records into fileName (empty: a new temporary file), continuing its audio when append is
    // set and the file exists.
    int StartRecording(const QString& fileName, bool append);
    void StopRecording();
    // Plays length bytes (0: to the end) of the audio of fileName from offset.
    int StartPlayback(const QString& fileName, qint64 offset, qint64 length);
    void StopPlayback();
    // Pauses (true) or resumes (false) what runs: 0 done, 1 when idle.
    int Pause(bool pause);
    int Seek(qint64 offset);

    State GetState() const { return state_; }
    bool Paused() const { return paused_; }
    // The file being recorded or played (also the temporary file's name).
    const QString& FileName() const { return fileName_; }
    // The format of the file being recorded or played.
    const WaveFormat& FileFormat() const { return fileFormat_; }
    // Recording: the file's write offset; playing: the byte of the audio reached; 0 when idle.
    qint64 Position() const;
    // Playing: the first byte and the end of the part being played.
    qint64 StartOffset() const { return startOffset_; }
    qint64 EndOffset() const { return endOffset_; }
    // "%d:%02d:%02d" of the device's time since it started ("0:00:00" below 1001 ms), empty
    // when idle.
    QString Time() const;

    // Empties the ring into the file (recording) or refills it (playing), and notices an end.
    // Called by the device thread's wake and by the window's one-second tick.
    void Pump();

    // Audio lost because the window thread did not come in time (recording), and the times
    // the device ran dry (playing), over the engine's life.
    qint64 DroppedBytes() const { return dropped_; }
    qint64 Underruns() const { return underruns_; }
    // Where the engine reports lost audio and ended devices (the program's trace file).
    void SetTrace(std::function<void(const QByteArray&)> trace) { trace_ = std::move(trace); }

signals:
    // The recording ended by itself (EndReason); the file is closed with what was written.
    void RecordingEnded(int reason);
    // The playback ended by itself: all played, or the device or the file failed.
    void PlaybackEnded(bool failed);

private:
    qint64 RingBytes(const WaveFormat& format) const;
    void Prepare(bool capture, const WaveFormat& format);
    bool DrainRing();  // false: the file took no more
    void Refill();
    void EndOfData();
    void FinishRecording(EndReason reason);
    void FinishPlayback(bool failed);
    void CountLosses();
    void Trace(const QByteArray& line);

    AudioBackend& backend_;
    CWaveDevice input_;
    CWaveDevice output_;
    DeviceThread device_;
    WavWriter writer_;
    WavReader reader_;
    std::unique_ptr<char[]> buffer_;
    bool initialised_ = false;
    State state_ = kIdle;
    bool paused_ = false;
    bool moreData_ = false;
    bool writeFailed_ = false;
    WaveFormat format_;
    WaveFormat fileFormat_;
    QString fileName_;
    qint64 startOffset_ = 0;
    qint64 endOffset_ = 0;
    qint64 dropped_ = 0;
    qint64 underruns_ = 0;
    qint64 droppedSeen_ = 0;
    qint64 underrunsSeen_ = 0;
    std::function<void(const QByteArray&)> trace_;
};

}  // namespace olvane
