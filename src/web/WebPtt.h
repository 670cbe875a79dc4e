#pragma once
// WebPtt: the web page's PTT button. A page keys the transmitter while its button is held, and
// only while "WebAllowTx" is on, through the program's one PTT control (the panel's Ptt()), so
// the transmit time, the time-out and the guard hold as for every other way of keying. One page
// at a time holds it.
//
// Safety: the transmitter is unkeyed at once when the page releases the button, when the page
// goes (closed, connection lost) and when kSilenceMs pass without a word from it (the page sends
// a heartbeat); the panel's transmit time-out ends it too and the page has to press again. An
// unkeying never waits for the request queue: when the queue cannot run it now it goes straight
// to the PTT control, as the PTT window's button does, and when a keying is still on its way to
// the radio its end unkeys. A keying that fails is reported as failed, never as keyed.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace olvane {

class Panel;

class WebPtt : public QObject {
    Q_OBJECT
public:
    static constexpr int kSilenceMs = 2000;
    static constexpr int kWatchIntervalMs = 100;

    enum class Outcome { Keyed, Released, Failed, Refused };

    explicit WebPtt(Panel& panel);
    ~WebPtt() override;

    // "WebAllowTx": pages may key.
    void SetAllowed(bool allowed) { allowed_ = allowed; }
    bool Allowed() const { return allowed_; }

    // The page's button went down (keys) or up (unkeys).
    void Press(quint64 page);
    void Release(quint64 page);
    // A word from the page: it is still there.
    void Heard(quint64 page);
    // The page has gone: whatever it held is released without a report.
    void PageGone(quint64 page);
    // Everything is released (the server stops).
    void ReleaseAll();

    // The page that holds the PTT (0: none).
    quint64 Holder() const { return holder_; }
    // The request queue's owner name of a page's work.
    static QString QueueOwner(quint64 page);

signals:
    // What became of the page's PTT, with the reason for the page (empty when none).
    void Reported(quint64 page, Outcome outcome, const QString& reason);

private:
    void Key(quint64 page);
    void End(Outcome outcome, const QString& reason);
    void Unkey();
    void Watch();
    void Unkeyed();
    QString Text(int number) const;

    Panel& panel_;
    bool allowed_ = false;
    quint64 holder_ = 0;
    bool wanted_ = false;     // the holder's button is down
    bool queued_ = false;     // a keying waits in the request queue
    bool keying_ = false;     // a keying is on its way to the radio
    bool keyedHere_ = false;  // keyed by a page and not unkeyed since
    QElapsedTimer heard_;
    QTimer watch_;
};

}  // namespace olvane
