#include "WebPtt.h"

#include <QPointer>

#include "WebTexts.h"
#include "base/Services.h"
#include "panel/Panel.h"

namespace olvane {

WebPtt::WebPtt(Panel& panel) : panel_(panel) {
    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &WebPtt::Watch);
    PttControl& ptt = panel.Ptt();
    connect(&ptt, &PttControl::TimedOut, this, [this] {
        if (holder_ != 0) End(Outcome::Released, Text(web::text::kReleasedTimeOut));
    });
    connect(&ptt, &PttControl::PttChanged, this, [this](bool keyed) {
        if (!keyed) Unkeyed();
    });
}

WebPtt::~WebPtt() {
    ReleaseAll();
}

QString WebPtt::QueueOwner(quint64 page) {
    return QStringLiteral("web ") + QString::number(page);
}

QString WebPtt::Text(int number) const {
    return panel_.App().LoadText(number);
}

void WebPtt::Press(quint64 page) {
    if (!allowed_) {
        emit Reported(page, Outcome::Refused, Text(web::text::kTxSwitchedOff));
        return;
    }
    if (!panel_.Ptt().Configured()) {
        emit Reported(page, Outcome::Refused, Text(web::text::kNoPtt));
        return;
    }
    if (holder_ != 0 && holder_ != page) {
        emit Reported(page, Outcome::Refused, Text(web::text::kPttHeldElsewhere));
        return;
    }
    heard_.start();
    if (holder_ == page && wanted_) return;
    holder_ = page;
    wanted_ = true;
    watch_.start();
    Key(page);
}

void WebPtt::Key(quint64 page) {
    // A keying already on its way serves this press too: it looks at wanted_ when it runs.
    if (queued_ || keying_) return;
    queued_ = true;
    QPointer<WebPtt> self(this);
    panel_.Requests().Submit(
        [self, page] {
            if (!self) return;
            self->queued_ = false;
            if (!self->wanted_ || self->holder_ != page) return;
            self->keying_ = true;
            const int result = self->panel_.Ptt().SetPtt(true);
            if (!self) return;
            self->keying_ = false;
            if (result == 0) self->keyedHere_ = true;
            // Released or gone while the radio was keyed: unkeyed at once, reported already.
            if (!self->wanted_ || self->holder_ != page) {
                self->Unkey();
                return;
            }
            if (result == 0) {
                emit self->Reported(page, Outcome::Keyed, {});
                return;
            }
            const QString why = result == PttControl::kRefused ? self->Text(web::text::kNoPtt)
                                                               : RigLink::ErrorText(result);
            self->End(Outcome::Failed,
                      self->Text(web::text::kPttFailed).replace(QLatin1String("%1"), why));
        },
        [self, page] {
            if (!self) return;
            self->queued_ = false;
            if (self->holder_ == page && self->wanted_)
                self->End(Outcome::Failed, self->Text(web::text::kBusy));
        },
        QueueOwner(page));
}

void WebPtt::Release(quint64 page) {
    if (holder_ == page) End(Outcome::Released, {});
}

void WebPtt::Heard(quint64 page) {
    if (holder_ == page) heard_.start();
}

void WebPtt::PageGone(quint64 page) {
    if (holder_ != page) return;
    holder_ = 0;
    wanted_ = false;
    watch_.stop();
    Unkey();
}

void WebPtt::ReleaseAll() {
    if (holder_ != 0) PageGone(holder_);
    Unkey();
}

void WebPtt::End(Outcome outcome, const QString& reason) {
    const quint64 page = holder_;
    holder_ = 0;
    wanted_ = false;
    watch_.stop();
    Unkey();
    if (page != 0) emit Reported(page, outcome, reason);
}

void WebPtt::Unkey() {
    // A keying on its way to the radio unkeys when it ends (it sees wanted_ off).
    if (keying_ || !keyedHere_) return;
    keyedHere_ = false;
    PttControl& ptt = panel_.Ptt();
    if (!ptt.Keyed()) return;
    if (panel_.Requests().Idle()) {
        panel_.Requests().Submit([&ptt] { ptt.SetPtt(false); });
        return;
    }
    // Something else runs on the window thread (a radio call, a question): the unkeying cannot
    // wait for it. The PTT control takes it in between, as it takes the PTT window's release.
    ptt.SetPtt(false);
}

void WebPtt::Unkeyed() {
    const bool ours = keyedHere_;
    keyedHere_ = false;
    // The transmitter went back to receive while a page held it keyed (the time-out, the PTT
    // window, the shutdown): the page hears so once the one who did it has said why.
    if (!ours || holder_ == 0 || keying_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (holder_ != 0 && !keying_ && !panel_.Ptt().Keyed()) End(Outcome::Released, {});
        },
        Qt::QueuedConnection);
}

void WebPtt::Watch() {
    if (holder_ == 0) {
        watch_.stop();
        return;
    }
    if (heard_.isValid() && heard_.elapsed() > kSilenceMs)
        End(Outcome::Released, Text(web::text::kReleasedSilent));
}

}  // namespace olvane
