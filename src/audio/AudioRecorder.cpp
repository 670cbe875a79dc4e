/*
 * Stands between the recorder window and the WaveRecorder engine. Clicks, slider releases and
 * squelch changes go through it to the engine, and the engine's end signals come back to reset its
 * state. It holds what the window shows: the record, play, pause and blink flags, the slider range
 * and position, the time text, the file name and the folder. It emits Changed after each step so
 * that the window redraws. Settings are read at construction and again by ApplySettings once the
 * settings dialog is accepted.
 */
#include "AudioRecorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "AudioFileName.h"
#include "AudioSetDialog.h"
#include "AudioText.h"
#include "WavFile.h"
#include "WaveRecorder.h"
#include "base/Services.h"

namespace olvane {

AudioRecorder::AudioRecorder(Services& app, WaveRecorder& engine, QObject* parent)
    : QObject(parent), app_(app), engine_(engine), settings_(app) {
    connect(&engine_, &WaveRecorder::PlaybackEnded, this, &AudioRecorder::OnPlaybackEnded);
    connect(&engine_, &WaveRecorder::RecordingEnded, this, &AudioRecorder::OnRecordingEnded);
    caption_ = app_.Translate(QString::fromLatin1(kCaption));
    folder_ = settings_.EffectiveFolder();
    fileText_ = settings_.File();
    recSql_ = settings_.RecSql();
    front_ = settings_.Front();
}

bool AudioRecorder::SettingsEnabled() const {
    return engine_.GetState() == WaveRecorder::kIdle && !reserved_;
}

QString AudioRecorder::FolderOrData(const QString& folder) const {
    return AudioFileName::Folder(folder, app_.ProgramFolder());
}

int AudioRecorder::StartRecording(bool start, const QString& name, const QString& folder,
                                  bool append, bool checkExistence) {
    // Stopping clears the slider and both flags. RecordingStopped is emitted only when a recording
    // was running, so a stop while idle only emits Changed.
    if (!start) {
        slider_ = 0;
        const bool recording = engine_.GetState() == WaveRecorder::kRecording;
        engine_.StopRecording();
        pause_ = record_ = false;
        if (recording) emit RecordingStopped();
        emit Changed();
        return 0;
    }
    pause_ = false;
    if (engine_.GetState() == WaveRecorder::kRecording) return kAlreadyRecording;
    if (reserved_) return WaveRecorder::kInputNotOpened;
    time_ = QStringLiteral("0:00:00");
    const QString where = FolderOrData(folder);
    QString file = name;
    // An AUTO name is replaced by a free automatic name in the target folder, and that name is
    // shown in the file field.
    if (AudioFileName::IsAuto(name)) {
        file = AudioFileName::UniqueAutomatic(where, QDateTime::currentDateTime());
        fileText_ = file;
        autoName_ = true;
    }
    const QString path = AudioFileName::Path(where, file);
    sliderMin_ = 0;
    sliderMax_ = kSliderTop;
    // With checkExistence set, an append to a file that is not there becomes a fresh recording.
    if (checkExistence && !QFileInfo::exists(path)) append = false;
    // The input device is selected from the settings at every start, so a changed setting takes
    // effect on the next recording.
    engine_.InputDevice().Select(settings_.Input());
    const int result = engine_.StartRecording(path, append);
    record_ = result == 0;
    emit Changed();
    return result;
}

int AudioRecorder::StartPlayback(bool start, const QString& name, const QString& folder,
                                 qint64 offset, qint64 length, QObject* notify) {
    if (!start) {
        engine_.StopPlayback();
        play_ = pause_ = false;
        NotifyRequester(false);
        emit Changed();
        return 0;
    }
    pause_ = false;
    // A reserved recorder gives kAlreadyPlaying here, while StartRecording reports kInputNotOpened
    // for the same case.
    if (engine_.GetState() == WaveRecorder::kPlaying || reserved_) return kAlreadyPlaying;
    if (!seeking_) {
        time_ = QStringLiteral("0:00:00");
        slider_ = 0;
    }
    const QString path = AudioFileName::Path(FolderOrData(folder), name);
    fileText_ = name;
    autoName_ = false;
    // The file is opened only to learn its data size and to turn an open error into kFileError
    // plus the reader's code, before the engine is touched.
    WavReader probe;
    if (const int result = probe.Open(path)) {
        emit Changed();
        return WaveRecorder::kFileError + result;
    }
    const qint64 size = probe.DataSize();
    probe.Close();
    // Slider range capped at kSliderTop. With length 0 it spans the whole data (0 to size). Offset
    // 1000 and length 500 give 1000 to 1500.
    sliderMin_ = static_cast<int>(std::min<qint64>(length > 0 ? offset : 0, kSliderTop));
    sliderMax_ =
        static_cast<int>(std::min<qint64>(length > 0 ? offset + length : size, kSliderTop));
    engine_.OutputDevice().Select(settings_.Output());
    const int result = engine_.StartPlayback(path, offset, length);
    play_ = result == 0;
    if (play_) {
        // playbacks_ counts the started playbacks, and the end event carries it so that the
        // requester can match the event to its request.
        ++playbacks_;
        requester_ = notify;
    }
    emit Changed();
    return result;
}

void AudioRecorder::NotifyRequester(bool failed) {
    // The event is posted, not sent, so the requester handles it in its own event loop. requester_
    // is cleared so that a later end or stop does not notify again.
    if (QObject* requester = requester_.data())
        QCoreApplication::postEvent(requester, new PlaybackFinishedEvent(playbacks_, failed));
    requester_ = nullptr;
}

void AudioRecorder::OnPlaybackEnded(bool failed) {
    play_ = pause_ = false;
    slider_ = 0;
    time_ = QStringLiteral("0:00:00");
    NotifyRequester(failed);
    emit Changed();
}

void AudioRecorder::OnRecordingEnded() {
    record_ = pause_ = false;
    slider_ = 0;
    time_ = QStringLiteral("0:00:00");
    emit RecordingStopped();
    emit Changed();
}

void AudioRecorder::ClickRecord(bool pressed) {
    // While playing or reserved, a press on the record button is undone.
    if (engine_.GetState() == WaveRecorder::kPlaying || reserved_) {
        record_ = false;
        emit Changed();
        return;
    }
    if (!pressed) {
        StartRecording(false, {}, {}, false, false);
        return;
    }
    // A name the recorder made belongs to the last recording: the next one gets its own.
    const QString name = autoName_ ? QString::fromLatin1(AudioFileName::kAuto) : fileText_;
    if (StartRecording(true, name, folder_, false, false) != 0) {
        record_ = false;
        emit Changed();
    }
}

void AudioRecorder::ClickPlay(bool pressed) {
    if (engine_.GetState() == WaveRecorder::kRecording) {
        play_ = false;
        emit Changed();
        return;
    }
    if (!pressed) {
        StartPlayback(false, {}, {}, 0, 0, nullptr);
        return;
    }
    QString name = fileText_;
    QString folder = folder_;
    // With no concrete name the user picks a wave file. Its folder becomes folder_, used by later
    // plays and recordings.
    if (name.isEmpty() || AudioFileName::IsAuto(name)) {
        WaveFileChoice choice{folder_, {}};
        if (app_.Dialogs().Run(choice, kDialogRejected) != kDialogAccepted ||
            choice.chosen.isEmpty()) {
            play_ = false;
            emit Changed();
            return;
        }
        const QFileInfo chosen(choice.chosen);
        name = chosen.fileName();
        folder = folder_ = chosen.absolutePath();
    }
    if (StartPlayback(true, name, folder, 0, 0, nullptr) != 0) {
        play_ = false;
        emit Changed();
    }
}

void AudioRecorder::SetPause(bool on) {
    const bool running = engine_.GetState() != WaveRecorder::kIdle;
    // pause_ ends true only when the engine is running, accepted the change and the change was to
    // pause. blink_ restarts from off.
    pause_ = running && engine_.Pause(on) == 0 && on;
    blink_ = false;
}

void AudioRecorder::ClickPause(bool pressed) {
    SetPause(pressed);
    emit Changed();
}

void AudioRecorder::SliderReleased(int position) {
    if (engine_.GetState() != WaveRecorder::kPlaying) return;
    // play_ is set before the seek so that the window shows playing while it runs.
    seeking_ = true;
    pause_ = false;
    play_ = true;
    const int result = engine_.Seek(position);
    seeking_ = false;
    // A seek that stopped the playback and could not start it again has ended it.
    if (result != 0 && engine_.GetState() == WaveRecorder::kIdle) OnPlaybackEnded(true);
    emit Changed();
}

void AudioRecorder::SetFileText(const QString& text) {
    fileText_ = text;
    autoName_ = false;
}

void AudioRecorder::LeaveFileName() {
    // A name the recorder made is left as it is. A typed one goes through Apply, so "take" becomes
    // "take.WAV".
    if (!autoName_) fileText_ = AudioFileName::Apply(fileText_);
    emit Changed();
}

void AudioRecorder::PressSettings() {
    if (!SettingsEnabled()) return;
    AudioSetDialog dialog(app_, engine_);
    app_.Dialogs().Run(dialog, kDialogRejected);
    if (!dialog.Accepted()) return;
    ApplySettings();
    emit SettingsAccepted();
}

void AudioRecorder::SquelchClosed() {
    // Squelch acts only with the rec-sql option on: closing pauses a running recording, and
    // opening resumes it only while the engine records and pause_ is set.
    if (recSql_ && record_ && !pause_) ClickPause(true);
}

void AudioRecorder::SquelchOpened() {
    if (recSql_ && engine_.GetState() == WaveRecorder::kRecording && pause_) ClickPause(false);
}

void AudioRecorder::PausePlayback() {
    if (engine_.GetState() == WaveRecorder::kPlaying) ClickPause(true);
}

void AudioRecorder::Tick() {
    engine_.Pump();
    if (pause_) {
        // While paused, the slider and time stay put and blink_ toggles on each tick.
        blink_ = !blink_;
    } else if (engine_.GetState() != WaveRecorder::kIdle) {
        // The position is capped at kSliderTop to fit the int slider.
        slider_ = static_cast<int>(std::min<qint64>(engine_.Position(), kSliderTop));
        time_ = engine_.Time();
    }
    emit Changed();
}

void AudioRecorder::ApplySettings() {
    // When the settings give no format, the engine keeps its current one.
    if (const std::optional<WaveFormat> format = settings_.Format()) engine_.SetFormat(*format);
    caption_ = AudioText::Fill(QStringLiteral("%s - %s %s"),
                               {app_.Translate(QString::fromLatin1(kCaption)),
                                engine_.FormatTagName(), engine_.FormatDetails()});
    folder_ = settings_.EffectiveFolder();
    // The file name is taken from the settings only while idle, so a running recording or playback
    // keeps its name in view.
    if (engine_.GetState() == WaveRecorder::kIdle) {
        fileText_ = settings_.File();
        autoName_ = false;
    }
    front_ = settings_.Front();
    recSql_ = settings_.RecSql();
    emit Changed();
}

void AudioRecorder::Close() {
    // Stops whichever of playback or recording runs, through the same paths as the buttons, so
    // flags and signals are reset.
    if (engine_.GetState() == WaveRecorder::kPlaying) StartPlayback(false, {}, {}, 0, 0, nullptr);
    if (engine_.GetState() == WaveRecorder::kRecording) StartRecording(false, {}, {}, false, false);
}

void AudioRecorder::StoreWindowState(bool visible, bool minimized, bool maximized,
                                     const QRect& rect) {
    settings_.SetRecSql(recSql_);
    // Only a normal, visible window's rectangle is stored, so a minimized or maximized geometry
    // never replaces the last normal one.
    if (visible && !minimized && !maximized) settings_.SetWindowRect(rect);
}

}  // namespace olvane
