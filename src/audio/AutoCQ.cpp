#include "AutoCQ.h"

#include <QTimer>
#include <climits>

#include "AudioFileName.h"
#include "AudioRecorder.h"
#include "AudioText.h"
#include "base/EventWait.h"
#include "base/Services.h"
#include "panel/Keying.h"

namespace olvane {

namespace {

const QString kSection = QStringLiteral("AutoCQ");
constexpr int kDefaultPauses[AutoCQ::kPhrases] = {5, 10, 15, 20};
const char* const kNoPtt = "No PTT is configured: the phrase plays without keying the transmitter.";

QString pauseKey(int k) {
    return QStringLiteral("Pausa%1").arg(k);
}

}  // namespace

AutoCQ::AutoCQ(Services& app, AudioRecorder& recorder, Keying* keying, const bool* closing,
               QObject* parent)
    : QObject(parent), app_(app), recorder_(recorder), keying_(keying), closing_(closing) {
    for (int k = 1; k <= kPhrases; ++k)
        rows_[k - 1].pause =
            QString::number(app_.Ini().GetInt(kSection, pauseKey(k), kDefaultPauses[k - 1]));
    // A phrase recording stopped from the recorder window (or by itself) ends here too.
    connect(&recorder_, &AudioRecorder::RecordingStopped, this, [this] {
        if (action_ != kRecording) return;
        action_ = kNone;
        Refresh();
    });
    sincePttOff_.start();
    Refresh();
}

QString AutoCQ::PhrasePath(int k) const {
    return AudioFileName::Path(app_.ProgramFolder(), QStringLiteral("Frase%1.wav").arg(k));
}

void AutoCQ::Refresh() {
    for (int k = 1; k <= kPhrases; ++k) {
        Row& row = rows_[k - 1];
        const bool idle = audio_ && action_ == kNone;
        const bool mine = action_ != kNone && phrase_ == k;
        row.record = {QStringLiteral("Record"), QStringLiteral("Records the phrase"), idle};
        row.transmit = {QStringLiteral("Transmit"), QStringLiteral("Play the phrase"), idle};
        row.loop = {QStringLiteral("Loop"), QStringLiteral("Loop the phrase"), idle};
        row.pauseEnabled = idle;
        if (mine && action_ == kRecording)
            row.record = {QStringLiteral("Stop"), QStringLiteral("Stop the recording"), true};
        if (mine && action_ == kTransmitting)
            row.transmit = {QStringLiteral("Stop"), QStringLiteral("Stop the play"), true};
        if (mine && action_ == kLooping)
            row.loop = {QStringLiteral("Stop"), QStringLiteral("Stop the play"), true, true};
    }
    emit Changed();
}

void AutoCQ::SetAudioEnabled(bool on) {
    audio_ = on;
    if (!on) Stop();
    Refresh();
}

void AutoCQ::Begin(Action action, int k) {
    ++generation_;
    toldUnkeyed_ = false;
    action_ = action;
    phrase_ = k;
    Refresh();
}

void AutoCQ::End(bool stopAudio) {
    const Action ending = action_;
    action_ = kNone;
    if (ending == kRecording) {
        recorder_.StartRecording(false, {}, {}, false, false);
    } else if (ending != kNone) {
        KeyOff();  // the transmitter is unkeyed before its audio stops
        recorder_.SetReserved(false);
        if (stopAudio) recorder_.StartPlayback(false, {}, {}, 0, 0, nullptr);
    }
    Refresh();
}

int AutoCQ::KeyOn() {
    if (!keying_) return 0;
    if (!keying_->CanKey()) {
        // The phrase still plays, unkeyed; the user learns why the transmitter stays silent,
        // once per action and without holding the phrase.
        if (!toldUnkeyed_) {
            toldUnkeyed_ = true;
            QTimer::singleShot(0, this, [this] {
                app_.ShowMessage(app_.Translate(QString::fromLatin1(kNoPtt)), mb::kIconInformation);
            });
        }
        return 0;
    }
    return keying_->SetPtt(true);
}

void AutoCQ::KeyOff() {
    if (keying_ && keying_->CanKey()) keying_->SetPtt(false);
    sincePttOff_.restart();
}

void AutoCQ::ClickRecord(int k) {
    if (action_ == kRecording) {
        if (k == phrase_) End(true);
        return;
    }
    if (action_ != kNone || !audio_) return;
    if (app_.ShowMessage(AudioText::Format(app_, "Record the phrase %d ?", k),
                         mb::kIconQuestion | mb::kYesNo) != IDYES)
        return;
    // The question let other events run: the program may be closing or busy by now.
    if ((closing_ && *closing_) || action_ != kNone || !audio_) return;
    Begin(kRecording, k);
    const int result = recorder_.StartRecording(true, QStringLiteral("Frase%1.wav").arg(k),
                                                app_.ProgramFolder(), false, false);
    if (result != 0) {
        action_ = kNone;
        Refresh();
        app_.ShowMessage(AudioText::Format(app_, "Error %d from audio device", result),
                         mb::kIconError);
    }
}

void AutoCQ::ClickTransmit(int k) {
    if (action_ == kTransmitting) {
        if (k == phrase_) End(true);
        return;
    }
    if (action_ != kNone || !audio_) return;
    Begin(kTransmitting, k);
    StartPhrase();
}

void AutoCQ::ClickLoop(int k, bool checked) {
    if (!checked) {
        if (action_ == kLooping && k == phrase_) End(true);
        return;
    }
    if (action_ != kNone || !audio_) {
        Refresh();  // the box does not stay pressed
        return;
    }
    Begin(kLooping, k);
    StartPhrase();
}

void AutoCQ::StartPhrase() {
    const quint64 mine = generation_;
    const int keyed = KeyOn();
    // The keying call let other events run: a Stop in the meantime ended the action (and its
    // unkeying follows the keying), so the phrase does not start.
    if (generation_ != mine || action_ == kNone) return;
    if (keyed != 0) {
        End(false);
        return;
    }
    const int result = recorder_.StartPlayback(true, QStringLiteral("Frase%1.wav").arg(phrase_),
                                               app_.ProgramFolder(), 0, 0, this);
    if (result != 0) {
        End(false);
        ShowStartError(result);
        return;
    }
    playback_ = recorder_.LastPlayback();
}

void AutoCQ::ShowStartError(int result) {
    if (result == 10 + 1)  // the file cannot be opened
        app_.ShowMessage(AudioText::Format(app_, "Phrase %d not present, please register", phrase_),
                         mb::kIconWarning);
    else
        app_.ShowMessage(AudioText::Format(app_, "Error %d from audio device", result),
                         mb::kIconError);
}

void AutoCQ::customEvent(QEvent* event) {
    if (event->type() == PlaybackFinishedEvent::kType)
        PlaybackFinished(static_cast<PlaybackFinishedEvent*>(event)->Playback(),
                         static_cast<PlaybackFinishedEvent*>(event)->Failed());
}

void AutoCQ::PlaybackFinished(quint64 playback, bool failed) {
    // Only the end of the phrase playing now counts: a late one of an action already ended, or
    // one arriving while nothing runs, starts and ends nothing.
    if (playback != playback_) return;
    if (action_ == kTransmitting || (action_ == kLooping && failed)) {
        End(false);
        return;
    }
    if (action_ != kLooping) return;  // nothing runs: nothing starts
    const quint64 mine = generation_;
    recorder_.SetReserved(true);  // nothing else starts on the engine during the pause
    KeyOff();
    const qint64 wait = std::min<qint64>(LoopPauseMs(phrase_) - sincePttOff_.elapsed(), INT_MAX);
    if (wait > 0) WaitProcessingEvents(static_cast<int>(wait), closing_);
    // The wait let everything else run: the loop may have been stopped or replaced.
    if (generation_ != mine || action_ != kLooping) return;
    if (closing_ && *closing_) {
        End(false);
        return;
    }
    recorder_.SetReserved(false);
    StartPhrase();
}

int AutoCQ::TransmitRequest(int k) {
    if (k >= 1 && k <= kPhrases && RowOf(k).transmit.enabled) ClickTransmit(k);
    return 0;
}

void AutoCQ::Stop() {
    if (action_ != kNone) End(true);
}

void AutoCQ::SetPauseText(int k, const QString& seconds) {
    rows_[k - 1].pause = seconds;
}

qint64 AutoCQ::LoopPauseMs(int k) const {
    return std::max(0, CIni::ParseInt(rows_[k - 1].pause.trimmed().toLatin1())) * qint64(1000);
}

void AutoCQ::SavePauses() {
    for (int k = 1; k <= kPhrases; ++k)
        app_.Ini().WriteInt(kSection, pauseKey(k), static_cast<int>(LoopPauseMs(k) / 1000));
}

}  // namespace olvane
