#pragma once
// CAudioSet's core, "Olvane - Audio setting": audio support on or off, the input and output
// devices, the format (through the format window), the folder and the file name of the
// recordings, and whether the recorder stays in front. Ticking the support initialises the
// engine; OK checks the folder and that both devices take the format before anything is stored.

#include <QString>
#include <QStringList>

#include "AudioSettings.h"
#include "WaveFormat.h"

namespace olvane {

class Services;
class WaveRecorder;

class AudioSetDialog {
public:
    static constexpr const char* kCaption = "Olvane - Audio setting";
    // Audio support is off: no input device can record.
    static constexpr int kNoCaptureDevice = 2180;
    enum Control {
        kEnable = 1195,
        kInput = 1288,
        kOutput = 1289,
        kFormat = 1113,
        kFolder = 1194,
        kBrowse = 1184,
        kFile = 1104,
        kFront = 1187,
    };

    struct Fields {
        bool enabled = true;
        QString input;
        QString output;
        QString folder;
        QString file;
        bool front = false;
    };

    AudioSetDialog(Services& app, WaveRecorder& engine);

    Fields& Values() { return fields_; }
    const Fields& Values() const { return fields_; }
    // "  Default" and the devices (a stored device that is not there now is kept in the list).
    const QStringList& InputNames() const { return inputs_; }
    const QStringList& OutputNames() const { return outputs_; }
    // The device lists, the format button and the folder are usable while the box is ticked.
    bool DevicesEnabled() const { return fields_.enabled; }
    const WaveFormat& Format() const { return format_; }
    // The format button: "Audio : PCM 11.025 kHz, 8 Bit, Mono".
    QString FormatCaption() const;

    // The box ticked (the engine is initialised; a failure is shown and clears it) or cleared.
    void SetEnabled(bool on);
    // The format button: the format window on the chosen devices.
    void PressFormat();
    // Leaving the file name: the naming rule.
    void LeaveFileName();

    struct Outcome {
        bool close = false;
        int focus = 0;  // the control to put the focus into
    };
    Outcome PressOk();
    bool Accepted() const { return accepted_; }

    // "Audio : %s %s" of a format, as the audio buttons show it.
    static QString FormatCaptionOf(const Services& app, const WaveFormat& format);

private:
    bool Supported(bool input, const QString& name);

    Services& app_;
    WaveRecorder& engine_;
    AudioSettings settings_;
    Fields fields_;
    QStringList inputs_;
    QStringList outputs_;
    WaveFormat format_;
    bool accepted_ = false;
};

}  // namespace olvane
