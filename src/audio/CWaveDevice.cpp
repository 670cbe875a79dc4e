#include "CWaveDevice.h"

namespace olvane {

void CWaveDevice::Select(const QString& name) {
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

QStringList CWaveDevice::Names(AudioBackend& backend, bool input) {
    QStringList names{QString::fromLatin1(kDefaultName)};
    for (const AudioDeviceInfo& device : backend.Devices())
        if (input ? device.input : device.output) names << device.name;
    return names;
}

}  // namespace olvane
