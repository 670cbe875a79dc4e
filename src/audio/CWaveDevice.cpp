/*
 * Turns a device name from the settings into a backend device number and asks the backend about
 * formats on that device. The static helpers list the device names and tell whether recording can
 * work at all.
 */
#include "CWaveDevice.h"

#include "FormatChooser.h"

namespace olvane {

void CWaveDevice::Select(const QString& name) {
    // The number is reset first, so the default name, an unknown name, or a name that belongs only
    // to an output device all leave the default number.
    number_ = AudioBackend::kDefaultDevice;
    if (name == QLatin1String(kDefaultName)) return;
    for (const AudioDeviceInfo& device : backend_.Devices()) {
        if ((input_ ? device.input : device.output) && device.name == name) {
            number_ = device.number;
            return;
        }
    }
}

bool CWaveDevice::Supports(const WaveFormat& format) const {
    return backend_.Supports(number_, input_, format);
}

bool CWaveDevice::CanRecord(AudioBackend& backend) {
    QList<int> inputs{AudioBackend::kDefaultDevice};
    for (const AudioDeviceInfo& device : backend.Devices())
        if (device.input) inputs << device.number;
    // Without any input device there is no default one either.
    if (inputs.size() == 1) return false;
    // The default device is tried first, then each listed input. The first format that any of them
    // accepts ends the search.
    const QList<WaveFormat> formats = FormatChooser::Candidates();
    for (int device : inputs)
        for (const WaveFormat& format : formats)
            if (backend.Supports(device, true, format)) return true;
    return false;
}

QStringList CWaveDevice::Names(AudioBackend& backend, bool input) {
    QStringList names{QString::fromLatin1(kDefaultName)};
    for (const AudioDeviceInfo& device : backend.Devices())
        if (input ? device.input : device.output) names << device.name;
    return names;
}

}  // namespace olvane
