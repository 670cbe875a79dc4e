#pragma once
// The program's audio devices: PortAudio through its ALSA host API, so every device a Linux
// station has (sound cards, USB codecs of the radios, PulseAudio and PipeWire through their
// ALSA plugins) is reachable. PortAudio is loaded and started on first use and ended with this
// object.

#include "AudioDevice.h"

namespace olvane {

struct PortAudioLibrary;

class PortAudioBackend : public AudioBackend {
public:
    PortAudioBackend() = default;
    ~PortAudioBackend() override;

    QList<AudioDeviceInfo> Devices() override;
    bool Supports(int device, bool input, const WaveFormat& format) override;
    std::unique_ptr<AudioStream> Open(int device, bool input, const WaveFormat& format) override;

private:
    bool Start();
    // The PortAudio device of a device number (the default device for kDefaultDevice), or -1.
    int DeviceIndex(int device, bool input);

    const PortAudioLibrary* pa_ = nullptr;
    bool started_ = false;
    int hostApi_ = -1;
};

}  // namespace olvane
