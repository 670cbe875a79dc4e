/*
 * The dialog copies the stored settings into fields_ and format_ when it is built, lets the
 * controls edit only those copies, and writes them back to AudioSettings only in PressOk. Ticking
 * the support box initialises the engine at once through SetEnabled, and PressFormat runs
 * FormatChooser on the devices currently picked in the lists. PressOk checks the folder and both
 * devices against format_ before anything is stored; with the box cleared, only the switch itself
 * is written.
 */
#include "AudioSetDialog.h"

#include <QDir>

#include "AudioFileName.h"
#include "AudioText.h"
#include "CWaveDevice.h"
#include "FormatChooser.h"
#include "WaveRecorder.h"
#include "base/Services.h"

namespace olvane {

namespace {

// A stored device that is no longer present is appended, so the list still shows the user's
// choice; a name already listed is not added twice.
QStringList withStored(QStringList names, const QString& stored) {
    if (!names.contains(stored)) names << stored;
    return names;
}

// Compared after QDir::cleanPath, so "a/b/" and "a//b" both match "a/b"; the comparison is still
// plain text, with no symlink resolution.
bool sameFolder(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

}  // namespace

AudioSetDialog::AudioSetDialog(Services& app, WaveRecorder& engine)
    : app_(app), engine_(engine), settings_(app) {
    // Enabled(1): a missing key ticks the box, and so does any nonzero value, kNeverConfigured
    // included.
    fields_.enabled = settings_.Enabled(1) != 0;
    fields_.input = settings_.Input();
    fields_.output = settings_.Output();
    // The effective folder, so an empty stored folder shows as the data folder; PressOk turns that
    // back into an empty stored value.
    fields_.folder = settings_.EffectiveFolder();
    fields_.file = settings_.File();
    fields_.front = settings_.Front();
    inputs_ = withStored(CWaveDevice::Names(engine_.Backend(), true), fields_.input);
    outputs_ = withStored(CWaveDevice::Names(engine_.Backend(), false), fields_.output);
    // The stored format wins; with none stored, the engine's current format is shown.
    format_ = settings_.Format().value_or(engine_.Format());
}

QString AudioSetDialog::FormatCaptionOf(const Services& app, const WaveFormat& format) {
    return AudioText::Format(app, "Audio : %s %s", {format.TagName(), format.Details()});
}

QString AudioSetDialog::FormatCaption() const {
    return FormatCaptionOf(app_, format_);
}

void AudioSetDialog::SetEnabled(bool on) {
    fields_.enabled = on;
    // Clearing only changes the field; nothing is stored until PressOk.
    if (!on) return;
    const int result = engine_.Initialise();
    // Only this failure also stores the switch off at once; any other error just clears the box.
    if (result == WaveRecorder::kNoInputDevice) {
        app_.ShowText(kNoCaptureDevice, mb::kIconWarning);
        fields_.enabled = false;
        settings_.SetEnabled(0);
        return;
    }
    if (result != 0) {
        app_.ShowMessage(
            AudioText::Format(app_, "Error %d in the initialization of the audio support.", result),
            mb::kIconError);
        fields_.enabled = false;
        return;
    }
    // format_ is read back from the engine after the stored format is applied, so the button shows
    // what the engine now uses.
    if (const std::optional<WaveFormat> stored = settings_.Format()) engine_.SetFormat(*stored);
    format_ = engine_.Format();
}

void AudioSetDialog::PressFormat() {
    // Devices are selected by the names in the fields, so the chooser tests the current picks even
    // though they are not stored yet.
    CWaveDevice input(engine_.Backend(), true);
    input.Select(fields_.input);
    CWaveDevice output(engine_.Backend(), false);
    output.Select(fields_.output);
    FormatChooser chooser(engine_.Backend(), input.Number(), output.Number(), format_,
                          app_.Translate(QString::fromLatin1(FormatChooser::kTitle)));
    // Only kNew replaces format_; the new format is stored only by PressOk.
    if (chooser.Run(app_.Dialogs()) == FormatChooser::kNew) format_ = chooser.Chosen();
}

void AudioSetDialog::LeaveFileName() {
    fields_.file = AudioFileName::Apply(fields_.file);
}

bool AudioSetDialog::Supported(bool input, const QString& name) {
    CWaveDevice device(engine_.Backend(), input);
    device.Select(name);
    if (device.Supports(format_)) return true;
    app_.ShowMessage(AudioText::Format(app_, "This audio format is not supported by %s", {name}),
                     mb::kIconWarning);
    return false;
}

AudioSetDialog::Outcome AudioSetDialog::PressOk() {
    if (fields_.enabled) {
        // A trimmed text shorter than 2 characters is rejected, e.g. "", "/" or " C "; the dialog
        // stays open with the focus on the folder.
        if (fields_.folder.trimmed().size() < 2) {
            app_.ShowMessage(QStringLiteral("Folder for audio files not valid"), mb::kIconWarning);
            return {false, kFolder};
        }
        // The input is checked first and the check short-circuits, so at most one warning appears;
        // the focus goes to the format button.
        if (!Supported(true, fields_.input) || !Supported(false, fields_.output))
            return {false, kFormat};
        settings_.SetFormat(format_);
        // The data folder is kept as "the data folder", so it follows the data when it moves.
        settings_.SetFolder(sameFolder(fields_.folder, app_.ProgramFolder()) ? QString()
                                                                             : fields_.folder);
        // An empty name is stored as the automatic name.
        settings_.SetFile(fields_.file.isEmpty() ? QString::fromLatin1(AudioFileName::kAuto)
                                                 : fields_.file);
        settings_.SetFront(fields_.front);
        settings_.SetInput(fields_.input);
        settings_.SetOutput(fields_.output);
    }
    // The switch is written even with the box cleared; the other keys then keep their old values.
    settings_.SetEnabled(fields_.enabled ? 1 : 0);
    accepted_ = true;
    return {true, 0};
}

}  // namespace olvane
