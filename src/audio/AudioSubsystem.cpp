/*
 * The constructor builds the backend, the engine, the recorder and Auto CQ in that order, each
 * built on the one before, and the destructor resets them in reverse. Start decides at program
 * start whether audio support is on; SettingsChanged does so again after the settings dialog's OK,
 * whether reached through OpenSettings or the recorder's SettingsAccepted. Both end in
 * ApplyEnabled, which sets enabled_, loads the recorder's settings when on, tells Auto CQ and
 * emits EnabledChanged. The tick and squelch entry points reach the recorder only while enabled_
 * is set, while the Auto CQ calls and request 111 go through regardless.
 */
#include "AudioSubsystem.h"

#include "AudioRecorder.h"
#include "AudioSetDialog.h"
#include "AudioSettings.h"
#include "AudioText.h"
#include "AutoCQ.h"
#include "CWaveDevice.h"
#include "PortAudioBackend.h"
#include "WaveRecorder.h"
#include "base/Services.h"

namespace olvane {

namespace {
// The text SettingsCaption loads when the stored switch is 0.
constexpr int kAudioDisabled = 1257;
}  // namespace

AudioSubsystem::AudioSubsystem(Services& app, Keying* keying, const bool* closing,
                               std::unique_ptr<AudioBackend> backend, QObject* parent)
    : QObject(parent),
      app_(app),
      backend_(backend ? std::move(backend) : std::make_unique<PortAudioBackend>()) {
    engine_ = std::make_unique<WaveRecorder>(*backend_);
    recorder_ = std::make_unique<AudioRecorder>(app_, *engine_);
    autoCq_ = std::make_unique<AutoCQ>(app_, *recorder_, keying, closing);
    connect(recorder_.get(), &AudioRecorder::SettingsAccepted, this,
            &AudioSubsystem::SettingsChanged);
}

// Auto CQ goes first, then the recorder, then the engine, all before backend_, since each refers
// to the one built before it.
AudioSubsystem::~AudioSubsystem() {
    autoCq_.reset();
    recorder_.reset();
    engine_.reset();
}

bool AudioSubsystem::Start() {
    AudioSettings settings(app_);
    // A missing key reads as kNeverConfigured.
    int enabled = settings.Enabled(AudioSettings::kNeverConfigured);
    // Nothing here can record: no questions about settings that could not be used. The user
    // is told why audio support is off, and that stays so until switched on again.
    if (enabled == AudioSettings::kNeverConfigured && !CWaveDevice::CanRecord(*backend_)) {
        app_.ShowText(kNoCaptureDevice, mb::kIconWarning);
        settings.SetEnabled(0);
        enabled = 0;
    }
    // The question is asked again after a cancelled dialog, which leaves the key unchanged;
    // answering No breaks out with enabled still nonzero, so the engine is initialised below as if
    // support were on.
    while (enabled == AudioSettings::kNeverConfigured && !app_.QuitRequested()) {
        if (app_.ShowText(kChangeAudioQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES) break;
        if (app_.QuitRequested()) break;
        AudioSetDialog dialog(app_, *engine_);
        app_.Dialogs().Run(dialog, kDialogRejected);
        // OK in the dialog stores 0 or 1, which ends the loop.
        enabled = settings.Enabled(AudioSettings::kNeverConfigured);
    }
    // A termination signal during the questions: the program ends without audio.
    if (app_.QuitRequested()) {
        ApplyEnabled(false);
        return false;
    }
    if (enabled != 0) {
        const int result = engine_->Initialise();
        // Only a missing input device stores the switch off; other errors are shown and leave it
        // stored as it was.
        if (result == WaveRecorder::kNoInputDevice) {
            app_.ShowText(kNoCaptureDevice, mb::kIconWarning);
            settings.SetEnabled(0);
        } else if (result != 0) {
            app_.ShowMessage(
                AudioText::Format(app_, "Error %d in the initialization of the audio support.",
                                  result),
                mb::kIconError);
        }
    }
    // Support is on only if the engine reports being initialised, so a failed start leaves it off
    // for this run.
    ApplyEnabled(enabled != 0 && engine_->Initialised());
    return enabled_;
}

void AudioSubsystem::ApplyEnabled(bool on) {
    enabled_ = on;
    if (on) recorder_->ApplySettings();  // the stored format, "Front", the folder and the name
    autoCq_->SetAudioEnabled(on);
    emit EnabledChanged(on);
}

void AudioSubsystem::SettingsChanged() {
    const bool on = AudioSettings(app_).Enabled(1) != 0;
    // Initialises only when not done yet; a failure turns support off without a message and leaves
    // the stored switch as written.
    if (on && !engine_->Initialised() && engine_->Initialise() != 0) {
        ApplyEnabled(false);
        return;
    }
    // Switching off stops Auto CQ before the recorder closes, so its playback and recording end
    // after it.
    if (!on) {
        autoCq_->Stop();
        recorder_->Close();
    }
    ApplyEnabled(on);
}

int AudioSubsystem::Request(int command, int argument) {
    // Any nonzero argument means pressed.
    const bool pressed = argument != 0;
    switch (command) {
        case 14:
            // Request 14 answers 1 or 0; requests 16 to 18 answer -1 while support is off.
            return enabled_ ? 1 : 0;
        case 16:
            if (!enabled_) return -1;
            // The click happens only when the state differs, so a request matching the button does
            // nothing.
            if (pressed != recorder_->RecordPressed()) recorder_->ClickRecord(pressed);
            return 0;
        case 17:
            if (!enabled_) return -1;
            if (pressed != recorder_->PausePressed()) recorder_->ClickPause(pressed);
            return 0;
        case 18:
            if (!enabled_) return -1;
            if (pressed != recorder_->PlayPressed()) recorder_->ClickPlay(pressed);
            return 0;
        case 111:
            // Passed on whether or not support is on.
            return autoCq_->TransmitRequest(argument);
        default:
            return -1;
    }
}

void AudioSubsystem::Tick() {
    if (enabled_) recorder_->Tick();
}

void AudioSubsystem::SquelchClosed() {
    if (enabled_) recorder_->SquelchClosed();
}

void AudioSubsystem::SquelchOpened() {
    if (enabled_) recorder_->SquelchOpened();
}

void AudioSubsystem::TransmitTimedOut() {
    autoCq_->Stop();
}

bool AudioSubsystem::OpenSettings() {
    AudioSetDialog dialog(app_, *engine_);
    app_.Dialogs().Run(dialog, kDialogRejected);
    if (!dialog.Accepted()) return false;
    SettingsChanged();
    return true;
}

QString AudioSubsystem::SettingsCaption(Services& app) {
    const AudioSettings settings(app);
    // Only an explicit 0 shows the disabled text; otherwise the stored format, or the default when
    // none is stored.
    if (settings.Enabled(1) == 0) return app.LoadText(kAudioDisabled);
    return AudioSetDialog::FormatCaptionOf(app, settings.Format().value_or(WaveFormat::Default()));
}

void AudioSubsystem::StopForShutdown() {
    autoCq_->Stop();  // unkeyed before its audio stops
    // With support off, only Auto CQ is stopped.
    if (!enabled_) return;
    // start false stops; the playback is stopped before the recording.
    recorder_->StartPlayback(false, QStringLiteral("AUTO"), {}, 0, 0, nullptr);
    recorder_->StartRecording(false, QStringLiteral("AUTO"), {}, false, false);
}

void AudioSubsystem::SavePauses() {
    autoCq_->SavePauses();
}

void AudioSubsystem::Release() {
    // The engine is shut down only while support is on.
    if (enabled_) engine_->ShutDown();
}

void AudioSubsystem::SetTrace(std::function<void(const QByteArray&)> trace) {
    engine_->SetTrace(std::move(trace));
}

}  // namespace olvane
