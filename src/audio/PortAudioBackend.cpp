#include "PortAudioBackend.h"

#include <portaudio.h>

#include <QtGlobal>

#include "SoundLibraryMessages.h"

namespace olvane {

namespace {

// The PortAudio sample format of a PCM format; 0 when there is none.
PaSampleFormat sampleFormatOf(const WaveFormat& format) {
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
    explicit PortAudioStream(PaStream* stream) : stream_(stream) {}
    ~PortAudioStream() override { Pa_CloseStream(stream_); }

    bool Start() override { return Pa_StartStream(stream_) == paNoError; }
    void Stop() override {
        if (Pa_IsStreamStopped(stream_) == 0) Pa_StopStream(stream_);
    }
    void Abort() override {
        if (Pa_IsStreamStopped(stream_) == 0) Pa_AbortStream(stream_);
    }
    int Read(char* data, int frames) override {
        const PaError e = Pa_ReadStream(stream_, data, static_cast<unsigned long>(frames));
        return e == paNoError || e == paInputOverflowed ? 0 : -1;
    }
    int Write(const char* data, int frames) override {
        const PaError e = Pa_WriteStream(stream_, data, static_cast<unsigned long>(frames));
        return e == paNoError || e == paOutputUnderflowed ? 0 : -1;
    }

private:
    PaStream* stream_;
};

}  // namespace

PortAudioBackend::~PortAudioBackend() {
    if (started_) Pa_Terminate();
}

bool PortAudioBackend::Start() {
    if (started_) return hostApi_ >= 0;
    // A JACK server must not be started just because the devices are listed.
    qputenv("JACK_NO_START_SERVER", "1");
    RouteSoundLibraryMessages();
    if (Pa_Initialize() != paNoError) return false;
    started_ = true;
    hostApi_ = Pa_HostApiTypeIdToHostApiIndex(paALSA);
    return hostApi_ >= 0;
}

QList<AudioDeviceInfo> PortAudioBackend::Devices() {
    QList<AudioDeviceInfo> list;
    if (!Start()) return list;
    const PaHostApiInfo* api = Pa_GetHostApiInfo(hostApi_);
    for (int i = 0; api && i < api->deviceCount; ++i) {
        const int index = Pa_HostApiDeviceIndexToDeviceIndex(hostApi_, i);
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (!info) continue;
        list.append({index, QString::fromLocal8Bit(info->name), info->maxInputChannels > 0,
                     info->maxOutputChannels > 0});
    }
    return list;
}

int PortAudioBackend::DeviceIndex(int device, bool input) {
    if (!Start()) return -1;
    if (device == kDefaultDevice) {
        const PaHostApiInfo* api = Pa_GetHostApiInfo(hostApi_);
        if (!api) return -1;
        return input ? api->defaultInputDevice : api->defaultOutputDevice;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (!info || info->hostApi != hostApi_) return -1;
    return device;
}

namespace {

bool parametersOf(int index, bool input, const WaveFormat& format, PaStreamParameters* p) {
    const PaDeviceInfo* info = index >= 0 ? Pa_GetDeviceInfo(index) : nullptr;
    const PaSampleFormat sample = sampleFormatOf(format);
    if (!info || sample == 0) return false;
    if ((input ? info->maxInputChannels : info->maxOutputChannels) < format.channels) return false;
    p->device = index;
    p->channelCount = format.channels;
    p->sampleFormat = sample;
    p->suggestedLatency = input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    p->hostApiSpecificStreamInfo = nullptr;
    return true;
}

}  // namespace

bool PortAudioBackend::Supports(int device, bool input, const WaveFormat& format) {
    PaStreamParameters p;
    if (!parametersOf(DeviceIndex(device, input), input, format, &p)) return false;
    return Pa_IsFormatSupported(input ? &p : nullptr, input ? nullptr : &p, format.samplesPerSec) ==
           paFormatIsSupported;
}

std::unique_ptr<AudioStream> PortAudioBackend::Open(int device, bool input,
                                                    const WaveFormat& format) {
    PaStreamParameters p;
    if (!parametersOf(DeviceIndex(device, input), input, format, &p)) return nullptr;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, input ? &p : nullptr, input ? nullptr : &p, format.samplesPerSec,
                      paFramesPerBufferUnspecified, paClipOff, nullptr, nullptr) != paNoError)
        return nullptr;
    return std::make_unique<PortAudioStream>(stream);
}

}  // namespace olvane
