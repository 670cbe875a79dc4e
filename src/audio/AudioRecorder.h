#pragma once
// CAudioRecorder's core, "Olvane - AudioRecorder": record, play and pause buttons, the position
// slider, the elapsed time and the file name over the program's one audio engine. Auto CQ and the
// skeds start their recordings and playbacks through StartRecording and StartPlayback, so the
// window always shows what the engine does. Whoever asked for a playback hears of its end, however
// it ended, once: a PlaybackFinishedEvent (1035) posted to it. The recording can pause itself
// while the squelch is closed ("RecSQL").

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include "AudioSettings.h"

namespace olvane {

class Services;
class WaveRecorder;

// Posted to the object that asked for a playback when that playback has ended.
class PlaybackFinishedEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(1035);
    PlaybackFinishedEvent(quint64 playback, bool failed)
        : QEvent(kType), playback_(playback), failed_(failed) {}
    // Which playback ended (AudioRecorder::LastPlayback() after it started).
    quint64 Playback() const { return playback_; }
    // The device or the file failed.
    bool Failed() const { return failed_; }

private:
    quint64 playback_;
    bool failed_;
};

// The file-open window of the play button: starts in folder; chosen is the full path.
struct WaveFileChoice {
    QString folder;
    QString chosen;
};

class AudioRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Olvane - AudioRecorder";
    enum Control {
        kSettings = 1060,
        kRecord = 1112,
        kPlay = 1198,
        kPause = 1059,
        kSlider = 1204,
        kRecSql = 1202,
        kFile = 1200,
        kTime = 1201,
    };
    // StartRecording while a recording runs; StartPlayback while a playback runs.
    static constexpr int kAlreadyRecording = 52;
    static constexpr int kAlreadyPlaying = 2;
    static constexpr int kSliderTop = 2147483647;

    AudioRecorder(Services& app, WaveRecorder& engine, QObject* parent = nullptr);

    WaveRecorder& Engine() { return engine_; }

    // --- What the window shows ------------------------------------------------------------------
    const QString& Caption() const { return caption_; }
    bool RecordPressed() const { return record_; }
    bool PlayPressed() const { return play_; }
    bool PausePressed() const { return pause_; }
    // The pause picture's phase; it changes every second while paused.
    bool BlinkPhase() const { return blink_; }
    int SliderMinimum() const { return sliderMin_; }
    int SliderMaximum() const { return sliderMax_; }
    int SliderValue() const { return slider_; }
    const QString& TimeText() const { return time_; }
    const QString& FileText() const { return fileText_; }
    bool RecSql() const { return recSql_; }
    bool Front() const { return front_; }
    // The settings button works only while the engine is idle.
    bool SettingsEnabled() const;

    // --- Operations for the other parts ------------------------------------------------------
    // Start (or stop) a recording of name ("AUTO": an automatic name) in folder (empty: the data
    // folder). With checkExistence, a file that is not there is not appended to. 0, 52 while
    // recording, or the engine's code.
    int StartRecording(bool start, const QString& name, const QString& folder, bool append,
                       bool checkExistence);
    // Start (or stop) playing length bytes (0: all) of name in folder from offset; notify hears
    // of the end. 0, 2 while playing, or the engine's code.
    int StartPlayback(bool start, const QString& name, const QString& folder, qint64 offset,
                      qint64 length, QObject* notify);
    // The number of the last playback started (counted from 1).
    quint64 LastPlayback() const { return playbacks_; }
    // Holds the engine as if it played (Auto CQ between two calls): the other starts fail.
    void SetReserved(bool on) { reserved_ = on; }
    bool Reserved() const { return reserved_; }

    // --- The window's controls -----------------------------------------------------------------
    void ClickRecord(bool pressed);
    void ClickPlay(bool pressed);
    void ClickPause(bool pressed);
    // The slider let go after a drag at position.
    void SliderReleased(int position);
    void SetRecSql(bool on) { recSql_ = on; }
    void SetFileText(const QString& text);
    void LeaveFileName();
    void PressSettings();

    // --- Messages ---------------------------------------------------------------------------
    void SquelchClosed();
    void SquelchOpened();
    // Pause a playback (message 1038).
    void PausePlayback();
    // The second's work of the panel's timer: empties the engine's ring, blinks the pause
    // picture or shows the position and time.
    void Tick();
    // Reads the settings (the window is shown, or the settings changed): format, caption,
    // folder, file name, "Front", "RecSQL".
    void ApplySettings();
    // The close box: a running playback or recording stops.
    void Close();
    // Hiding the window: "RecSQL", and the rectangle when it was shown normally.
    void StoreWindowState(bool visible, bool minimized, bool maximized, const QRect& rect);
    std::optional<QRect> WindowRect() const { return settings_.WindowRect(); }

signals:
    void Changed();
    // The settings dialog was closed with OK.
    void SettingsAccepted();
    // A recording ended: stopped by anybody, or by itself (device lost, disk full, file full).
    void RecordingStopped();

private:
    void OnPlaybackEnded(bool failed);
    void OnRecordingEnded();
    void NotifyRequester(bool failed);
    void SetPause(bool on);
    QString FolderOrData(const QString& folder) const;

    Services& app_;
    WaveRecorder& engine_;
    AudioSettings settings_;
    QString caption_;
    QString folder_;
    QString fileText_;
    bool autoName_ = false;  // the file text is a name the recorder made
    QString time_ = QStringLiteral("0:00:00");
    bool record_ = false;
    bool play_ = false;
    bool pause_ = false;
    bool blink_ = false;
    bool recSql_ = false;
    bool front_ = false;
    bool seeking_ = false;
    bool reserved_ = false;
    int sliderMin_ = 0;
    int sliderMax_ = 100;
    int slider_ = 0;
    QPointer<QObject> requester_;
    quint64 playbacks_ = 0;
};

}  // namespace olvane
