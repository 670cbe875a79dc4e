#pragma once
// CWaveDevice: one of the engine's two sound devices (input or output), chosen by the name the
// settings keep. "  Default", or a name no device has, means the system's default device.

#include <QString>
#include <QStringList>

#include "AudioDevice.h"

namespace olvane {

class CWaveDevice {
public:
    static constexpr const char* kDefaultName = "  Default";

    CWaveDevice(AudioBackend& backend, bool input) : backend_(backend), input_(input) {}

    // The first input (output) device of that name, else the default device.
    void Select(const QString& name);
    // The device number; AudioBackend::kDefaultDevice for the default device.
    int Number() const { return number_; }
    bool IsInput() const { return input_; }
    // The device can be opened in the format.
    bool Supports(const WaveFormat& format) const;

    // Some input device (the default one or another) records in one of the formats the format
    // window offers: a device listed for input that takes none of them cannot be used.
    static bool CanRecord(AudioBackend& backend);

    // "  Default" followed by the names of the input (output) devices.
    static QStringList Names(AudioBackend& backend, bool input);

private:
    AudioBackend& backend_;
    bool input_;
    int number_ = AudioBackend::kDefaultDevice;
};

}  // namespace olvane
