/*
 * Implements the audio backend on PortAudio's ALSA host API, reached through PortAudioLibrary.
 * Start initialises the library once, and Devices and DeviceIndex translate between the program's
 * device numbers and PortAudio indexes. Supports and Open turn a WAV format into stream
 * parameters. Open returns a blocking-mode stream, wrapped so that the device thread can read,
 * write, stop and abort it.
 */
#include "PortAudioBackend.h"

#include <QtGlobal>

#include "PortAudioLibrary.h"

namespace olvane {

namespace {

// The PortAudio sample format of a PCM format; 0 when there is none.
PaSampleFormat sampleFormatOf(const WaveFormat& format) {
    // A format that is not PCM or not self-consistent gets 0, which parametersOf treats as
    // unsupported.
    if (!format.IsPcm() || !format.IsConsistent()) return 0;
    switch (format.ContainerBits()) {
        case 8:
            return paUInt8;  // 8-bit WAV samples are unsigned
        case 16:
            return paInt16;
        case 24:
            return paInt24;
        case 32:
            return paInt32;
        default:
            return 0;
    }
}

class PortAudioStream : public AudioStream {
public:
    PortAudioStream(const PortAudioLibrary& pa, PaStream* stream) : pa_(pa), stream_(stream) {}
    ~PortAudioStream() override { pa_.CloseStream(stream_); }

    bool Start() override { return pa_.StartStream(stream_) == paNoError; }
    void Stop() override {
        // IsStreamStopped gives 0 only for a running stream. Stopping twice, or after an error
        // status, does nothing.
        if (pa_.IsStreamStopped(stream_) == 0) pa_.StopStream(stream_);
    }
    void Abort() override {
        if (pa_.IsStreamStopped(stream_) == 0) pa_.AbortStream(stream_);
    }
    int Read(char* data, int frames) override {
        const PaError e = pa_.ReadStream(stream_, data, static_cast<unsigned long>(frames));
        // An input overflow lost samples but still filled the buffer, so it counts as a good read.
        // This wrapper never reports kNotReady.
        return e == paNoError || e == paInputOverflowed ? 0 : -1;
    }
    int Write(const char* data, int frames) override {
        const PaError e = pa_.WriteStream(stream_, data, static_cast<unsigned long>(frames));
        return e == paNoError || e == paOutputUnderflowed ? 0 : -1;
    }

private:
    const PortAudioLibrary& pa_;
    PaStream* stream_;
};

}  // namespace

PortAudioBackend::~PortAudioBackend() {
    if (started_) pa_->Terminate();
}

bool PortAudioBackend::Start() {
    // After the first successful Initialize, the answer is cached. A failed Initialize leaves
    // started_ false, so the next call tries again.
    if (started_) return hostApi_ >= 0;
    // A JACK server must not be started just because the devices are listed.
    qputenv("JACK_NO_START_SERVER", "1");
    pa_ = PortAudioLibrary::Get();
    if (!pa_ || pa_->Initialize() != paNoError) return false;
    started_ = true;
    // This is negative when ALSA is not available, which makes every later device query fail.
    hostApi_ = pa_->HostApiTypeIdToHostApiIndex(paALSA);
    return hostApi_ >= 0;
}

QList<AudioDeviceInfo> PortAudioBackend::Devices() {
    QList<AudioDeviceInfo> list;
    if (!Start()) return list;
    const PaHostApiInfo* api = pa_->GetHostApiInfo(hostApi_);
    for (int i = 0; api && i < api->deviceCount; ++i) {
        // The device numbers given to the program are PortAudio's global indexes, not positions
        // within the ALSA list.
        const int index = pa_->HostApiDeviceIndexToDeviceIndex(hostApi_, i);
        const PaDeviceInfo* info = pa_->GetDeviceInfo(index);
        if (!info) continue;
        list.append({index, QString::fromLocal8Bit(info->name), info->maxInputChannels > 0,
                     info->maxOutputChannels > 0});
    }
    return list;
}

int PortAudioBackend::DeviceIndex(int device, bool input) {
    if (!Start()) return -1;
    if (device == kDefaultDevice) {
        const PaHostApiInfo* api = pa_->GetHostApiInfo(hostApi_);
        if (!api) return -1;
        return input ? api->defaultInputDevice : api->defaultOutputDevice;
    }
    const PaDeviceInfo* info = pa_->GetDeviceInfo(device);
    // A number that belongs to another host API is refused.
    if (!info || info->hostApi != hostApi_) return -1;
    return device;
}

namespace {

bool parametersOf(const PortAudioLibrary& pa, int index, bool input, const WaveFormat& format,
                  PaStreamParameters* p) {
    const PaDeviceInfo* info = index >= 0 ? pa.GetDeviceInfo(index) : nullptr;
    const PaSampleFormat sample = sampleFormatOf(format);
    if (!info || sample == 0) return false;
    if ((input ? info->maxInputChannels : info->maxOutputChannels) < format.channels) return false;
    p->device = index;
    p->channelCount = format.channels;
    p->sampleFormat = sample;
    // The default high latency asks for the larger buffer that PortAudio suggests for
    // non-interactive use.
    p->suggestedLatency = input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    p->hostApiSpecificStreamInfo = nullptr;
    return true;
}

}  // namespace

bool PortAudioBackend::Supports(int device, bool input, const WaveFormat& format) {
    PaStreamParameters p;
    if (!Start() || !parametersOf(*pa_, DeviceIndex(device, input), input, format, &p))
        return false;
    // Only one direction is checked; the other side is given as null.
    return pa_->IsFormatSupported(input ? &p : nullptr, input ? nullptr : &p,
                                  format.samplesPerSec) == paFormatIsSupported;
}

std::unique_ptr<AudioStream> PortAudioBackend::Open(int device, bool input,
                                                    const WaveFormat& format) {
    PaStreamParameters p;
    if (!Start() || !parametersOf(*pa_, DeviceIndex(device, input), input, format, &p))
        return nullptr;
    PaStream* stream = nullptr;
    // With no callback, the stream runs in blocking mode, which Read and Write above depend on;
    // clipping is turned off.
    if (pa_->OpenStream(&stream, input ? &p : nullptr, input ? nullptr : &p, format.samplesPerSec,
                        paFramesPerBufferUnspecified, paClipOff, nullptr, nullptr) != paNoError)
        return nullptr;
    return std::make_unique<PortAudioStream>(*pa_, stream);
}

}  // namespace olvane
