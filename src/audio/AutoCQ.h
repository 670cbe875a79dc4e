#pragma once
// CAutoCQ's core, the "Auto CQ" page: a four-phrase voice keyer. Each phrase ("Frase1.wav" ...
// "Frase4.wav" in the data folder) is recorded through the recorder, and transmitted once or in
// a loop with a pause in which the station listens: the transmitter is keyed through Keying, the
// phrase played through the recorder, which reports each end (PlaybackFinishedEvent). One action
// runs at a time. Every way an action ends unkeys the transmitter before the audio stops, and
// after every wait the page looks again whether the program is closing and whether the same
// action still runs.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>

namespace olvane {

class AudioRecorder;
class Services;
class Keying;

class AutoCQ : public QObject {
    Q_OBJECT
public:
    static constexpr int kPhrases = 4;
    // Controls of phrase k (1..4): Record 1187 + k, Transmit 1183 + k, Loop 1191 + k, the loop
    // pause 1103 + k.
    static int RecordControl(int k) { return 1187 + k; }
    static int TransmitControl(int k) { return 1183 + k; }
    static int LoopControl(int k) { return 1191 + k; }
    static int PauseControl(int k) { return 1103 + k; }

    enum Action { kNone, kRecording, kTransmitting, kLooping };

    struct Button {
        QString caption;
        QString toolTip;
        bool enabled = false;
        bool checked = false;  // the Loop box
    };
    struct Row {
        Button record;
        Button transmit;
        Button loop;
        QString pause;  // seconds, as typed
        bool pauseEnabled = false;
    };

    // closing: the program's closing flag, which ends the waits early.
    AutoCQ(Services& app, AudioRecorder& recorder, Keying* keying, const bool* closing,
           QObject* parent = nullptr);

    const Row& RowOf(int k) const { return rows_[k - 1]; }
    Action Running() const { return action_; }
    int Phrase() const { return phrase_; }
    // The phrase's file.
    QString PhrasePath(int k) const;

    // The page's controls follow audio support.
    void SetAudioEnabled(bool on);
    bool AudioEnabled() const { return audio_; }

    void ClickRecord(int k);
    void ClickTransmit(int k);
    void ClickLoop(int k, bool checked);
    void SetPauseText(int k, const QString& seconds);

    // Request 111: the phrase's Transmit button, when it can be clicked. Always 0.
    int TransmitRequest(int k);
    // Ends what runs, unkeyed first: shutdown, the transmit time-out.
    void Stop();
    // "Pausa1" ... "Pausa4" of "AutoCQ" (when the panel saves its data).
    void SavePauses();

signals:
    void Changed();

protected:
    void customEvent(QEvent* event) override;

private:
    void PlaybackFinished(quint64 playback, bool failed);
    void Begin(Action action, int k);
    void End(bool stopAudio);
    void StartPhrase();
    void ShowStartError(int result);
    int KeyOn();
    void KeyOff();
    qint64 LoopPauseMs(int k) const;
    void Refresh();

    Services& app_;
    AudioRecorder& recorder_;
    Keying* keying_;
    const bool* closing_;
    std::array<Row, kPhrases> rows_;
    bool audio_ = false;
    Action action_ = kNone;
    int phrase_ = 0;
    quint64 generation_ =
        0;                  // counts the actions begun, so a wait knows whether its own still runs
    quint64 playback_ = 0;  // the recorder's number of the phrase playing now
    QElapsedTimer sincePttOff_;
    bool toldUnkeyed_ = false;
};

}  // namespace olvane
