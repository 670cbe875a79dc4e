#pragma once
// The audio device interface the engine is written against: a backend lists the sound devices,
// says whether one takes a format and opens a blocking stream on it. The program's backend is
// PortAudio on ALSA (PortAudioBackend); tests give fake devices of their own. A stream is used
// by one thread at a time: opened on the window thread, then driven by the device thread.

#include <QList>
#include <QString>
#include <memory>

#include "WaveFormat.h"

namespace olvane {

struct AudioDeviceInfo {
    int number = -1;
    QString name;
    bool input = false;
    bool output = false;
};

class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual bool Start() = 0;
    // Capture: ends at once. Playback: ends once the written audio has played.
    virtual void Stop() = 0;
    // Ends at once, dropping what has not played.
    virtual void Abort() = 0;
    // Blocking transfers of whole frames: 0 done (also when the device reports an overrun or
    // underrun it has recovered from); kNotReady when nothing moved within a short time (the
    // caller tries again); negative when the device failed or is gone.
    static constexpr int kNotReady = 1;
    virtual int Read(char* data, int frames) = 0;
    virtual int Write(const char* data, int frames) = 0;
};

class AudioBackend {
public:
    static constexpr int kDefaultDevice = -1;

    virtual ~AudioBackend() = default;
    // Every device with its number; a device may be both an input and an output.
    virtual QList<AudioDeviceInfo> Devices() = 0;
    // The device (kDefaultDevice: the system's default) can be opened in the format.
    virtual bool Supports(int device, bool input, const WaveFormat& format) = 0;
    // An open, not yet started stream, or nothing when the device cannot be opened.
    virtual std::unique_ptr<AudioStream> Open(int device, bool input, const WaveFormat& format) = 0;
};

}  // namespace olvane
