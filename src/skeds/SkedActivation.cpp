#include "SkedActivation.h"

#include <algorithm>

#include "SkedList.h"
#include "SkedTarget.h"
#include "base/Services.h"
#include "lists/ListFile.h"

namespace olvane {

namespace {
constexpr int kCountdownText = 1173;
constexpr int kAbortQuestion = 1174;
constexpr int kMissedText = 2223;
constexpr int kVfoA = 1;
constexpr int kVfoB = 2;
constexpr int kSecondMs = 1000;
}  // namespace

SkedActivation::SkedActivation(Services& app, SkedList& list, SkedTarget& target)
    : app_(app), list_(list), target_(target) {
    timer_.setInterval(kSecondMs);
    connect(&timer_, &QTimer::timeout, this, &SkedActivation::Tick);
}

void SkedActivation::SetOwnTimer(bool on) {
    ownTimer_ = on;
    if (!on) timer_.stop();
}

void SkedActivation::CheckDueSked(const QString& stamp) {
    if (closing_) return;
    const QDateTime now = Sked::TimeOf(stamp);
    if (!now.isValid()) return;
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    if (lastMinute_ == minute) return;
    // Going forward, the minutes since the last check are caught up (at most five back); at the
    // first check and after the clock was set back, only this minute counts.
    const bool forward = lastMinute_ && minute > *lastMinute_;
    const qint64 first = forward ? std::max(*lastMinute_ + 1, minute - kCatchUpMinutes) : minute;
    CountRecordingMinutes(forward ? minute - *lastMinute_ : 1);
    // Skeds of minutes older than that were missed: the user hears of each of them.
    if (forward && first > *lastMinute_ + 1) ReportMissed(*lastMinute_ + 1, first - 1);
    lastMinute_ = minute;

    for (qint64 m = first; m <= minute; ++m) {
        const QString due = Sked::StampOf(QDateTime::fromSecsSinceEpoch(m * 60, Qt::UTC));
        if (fired_.contains(due) || list_.IndexOfStamp(due) < 0) continue;
        fired_.insert(due);
        waiting_ << due;
    }
    StartNext();
}

void SkedActivation::ReportMissed(qint64 fromMinute, qint64 toMinute) {
    QStringList missed;
    for (const QString& line : list_.Lines()) {
        const QString stamp = Sked::StampOfLine(line);
        const QDateTime when = Sked::TimeOf(stamp);
        if (!when.isValid() || fired_.contains(stamp) || missed_.contains(stamp)) continue;
        const qint64 minute = when.toSecsSinceEpoch() / 60;
        if (minute < fromMinute || minute > toMinute) continue;
        // Told once; a clock set back to its minute still activates it.
        missed_.insert(stamp);
        const std::optional<Sked> sked = Sked::Parse(line);
        missed << when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" UTC  ") +
                      (sked ? sked->description : line);
    }
    if (missed.isEmpty()) return;
    emit SkedsMissed(missed);
    // Told once the minute's work is over, so that the question does not hold the tick.
    const QString text =
        app_.LoadText(kMissedText) + QStringLiteral("\n\n") + missed.join(QLatin1Char('\n'));
    QTimer::singleShot(0, this, [this, text] {
        if (!closing_) app_.ShowMessage(text, mb::kIconWarning);
    });
}

void SkedActivation::CountRecordingMinutes(qint64 elapsed) {
    if (!timedRecording_ || minutesLeft_ == 0) return;
    minutesLeft_ -= static_cast<int>(std::min<qint64>(elapsed, minutesLeft_));
    if (minutesLeft_ > 0) return;
    if (recorder_) recorder_->StopAutoRecording();
    minutesLeft_ = 0;
    timedRecording_ = false;
}

void SkedActivation::StartNext() {
    if (counting_ || activating_ || closing_) return;
    while (!waiting_.isEmpty()) {
        const int index = list_.IndexOfStamp(waiting_.takeFirst());
        if (index < 0) continue;  // deleted meanwhile
        std::optional<Sked> sked = Sked::Parse(list_.Lines()[index]);
        if (!sked) continue;
        list_.Choose(index);
        counting_ = std::move(sked);
        secondsLeft_ = kCountdownSeconds;
        emit Beep();
        emit CountdownStarted();
        if (ownTimer_) timer_.start();
        return;
    }
}

QString SkedActivation::CountdownText() const {
    if (!counting_) return {};
    return listfile::Fill(app_.LoadText(kCountdownText),
                          {QString::number(secondsLeft_), counting_->description});
}

void SkedActivation::Tick() {
    // While the abort question is open the countdown stands still.
    if (!counting_ || asking_ || activating_) return;
    if (--secondsLeft_ > 0) {
        emit CountdownChanged();
        return;
    }
    secondsLeft_ = 0;
    if (target_.RadioBusy()) {
        // The one-second timer keeps step with the poll and would find the radio busy every
        // time: look again shortly, until the exchange in progress is over.
        if (ownTimer_)
            QTimer::singleShot(kBusyRetryMs, this, [this] {
                if (counting_ && secondsLeft_ == 0) Tick();
            });
        return;
    }
    Finish(true);
}

void SkedActivation::Abort() {
    if (!counting_ || asking_ || activating_) return;
    asking_ = true;
    const QString question =
        listfile::Fill(app_.LoadText(kAbortQuestion), {counting_->description});
    const int answer =
        app_.ShowMessage(question, mb::kIconQuestion | mb::kYesNo | mb::kDefaultButton2);
    asking_ = false;
    if (answer == IDYES && counting_) Finish(false);
}

void SkedActivation::Close() {
    closing_ = true;
    waiting_.clear();
    timer_.stop();
    if (!counting_) return;
    counting_.reset();
    emit CountdownEnded();
}

void SkedActivation::Finish(bool activate) {
    timer_.stop();
    if (activate) {
        activating_ = true;
        ActivateSked(*counting_);
        activating_ = false;
    }
    counting_.reset();
    emit CountdownEnded();
    StartNext();
}

void SkedActivation::ActivateSked(const Sked& sked) {
    if (closing_) return;
    if (const SkedList::Field field =
            list_.CheckFrequencies(sked.a.frequency, sked.b.frequency, sked.split)) {
        list_.RequestFocus(field);
        return;
    }
    const auto [lower, upper] = list_.FrequencyLimits();
    // A VFO outside the limits (0 among them) is left as it is.
    auto setVfo = [&, lower = lower, upper = upper](int vfo, const SkedVfo& v) {
        if (v.frequency <= lower || v.frequency >= upper) return true;
        target_.SelectVfo(vfo);
        return target_.ScriviFrequenza(static_cast<int>(v.frequency)) == 0 &&
               target_.ScriviModo(listfile::ModeCode(v.mode), v.filter + 1) == 0;
    };
    if (!setVfo(kVfoB, sked.b) || !setVfo(kVfoA, sked.a)) return;
    target_.SelectVfo(sked.activeA ? kVfoA : kVfoB);
    target_.SetSplit(sked.split);

    minutesLeft_ = 0;
    timedRecording_ = false;
    if (sked.recording != Sked::kNoRecord && recorder_) {
        minutesLeft_ = sked.minutes;
        timedRecording_ = sked.minutes > 0;
        recorder_->SetRecordOnlyIfSquelchOpen(sked.recording == Sked::kRecordSql);
        recorder_->StartAutoRecording();
    }
    target_.Refresh();
}

}  // namespace olvane
