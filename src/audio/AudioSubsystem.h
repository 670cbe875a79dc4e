#pragma once
// AudioSubsystem: the audio part of the program, owned by the panel. It holds the sound devices
// (PortAudio on ALSA unless a test gives others), the audio engine, the recorder's core and Auto
// CQ's core, and offers the panel one entry point for each place the audio joins the program:
// the start after the rig connection opened, the tick, the squelch messages, the requests of
// other programs, the settings dialog, the shutdown steps and the saved pauses.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace olvane {

class AudioBackend;
class AudioRecorder;
class AutoCQ;
class Services;
class Keying;
class WaveRecorder;

class AudioSubsystem : public QObject {
    Q_OBJECT
public:
    static constexpr int kChangeAudioQuestion = 1265;
    // Audio support is off: no input device can record.
    static constexpr int kNoCaptureDevice = 2180;

    // keying keys the transmitter for Auto CQ (none: the phrases play unkeyed); closing is the
    // panel's closing flag, which ends Auto CQ's waits early. backend: the sound devices (none:
    // PortAudio on ALSA).
    AudioSubsystem(Services& app, Keying* keying, const bool* closing,
                   std::unique_ptr<AudioBackend> backend = nullptr, QObject* parent = nullptr);
    ~AudioSubsystem() override;

    WaveRecorder& Engine() { return *engine_; }
    AudioRecorder& Recorder() { return *recorder_; }
    AutoCQ& AutoCq() { return *autoCq_; }

    // After the rig connection opened: asks "Change the audio parameters ?" while audio was
    // never configured (unless no input device can record: then audio support is switched off
    // and stored so, and the user told why), initialises the engine (a failure is shown;
    // without an input device audio support is switched off and stored so), loads the stored
    // format and the recorder's settings, and enables Auto CQ with audio support. A termination
    // signal during the questions ends them, audio off. True when audio support is on.
    bool Start();
    // Audio support is on (request 14).
    bool Enabled() const { return enabled_; }
    // The recorder window is shown: audio support on, "AudioRec" on, no reduced interface.
    bool RecorderShown(bool audioRecOption, bool reducedInterfaceActive) const {
        return enabled_ && audioRecOption && !reducedInterfaceActive;
    }

    // Requests 14, 16, 17, 18 and 111 of the request interface; -1 for any other number.
    int Request(int command, int argument);
    // The last step of the panel's one-second tick.
    void Tick();
    // The squelch closed (1036) or opened (1037).
    void SquelchClosed();
    void SquelchOpened();
    // The transmitter's time-out ended transmitting: Auto CQ stops, unkeyed.
    void TransmitTimedOut();

    // The audio settings dialog (button 1186 of the configuration dialog); true after OK, when
    // the new settings are in force.
    bool OpenSettings();
    // The caption of button 1186: "Audio support disabled", or "Audio : " and the stored format.
    static QString SettingsCaption(Services& app);

    // Shutdown step: Auto CQ ends (unkeyed), playback and recording stop.
    void StopForShutdown();
    // SavePanelData: Auto CQ's loop pauses.
    void SavePauses();
    // Shutdown step: the engine lets its devices go.
    void Release();

    void SetTrace(std::function<void(const QByteArray&)> trace);

signals:
    // Audio support was switched on or off (the Auto CQ page, the recorder window).
    void EnabledChanged(bool on);

private:
    void ApplyEnabled(bool on);
    void SettingsChanged();

    Services& app_;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<WaveRecorder> engine_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::unique_ptr<AutoCQ> autoCq_;
    bool enabled_ = false;
};

}  // namespace olvane
