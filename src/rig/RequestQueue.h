#pragma once
// RequestQueue: the one line in which work from outside the window's own flow waits its turn
// (requests from other programs over D-Bus, the LAN protocol, the DDE-style service and the
// rigctld port, and tuning steps that arrive while the radio is busy). A job runs at once when
// the panel is idle; while an operation is in progress (a radio call, a wait, a question or a
// modal dialog is open on the window thread) it is queued, and queued jobs run one at a time in
// arrival order once the window thread is back at its top level. A job never runs inside
// another: that is what keeps every exchange with the radio whole.

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace olvane {

class RequestQueue : public QObject {
    Q_OBJECT
public:
    explicit RequestQueue(QObject* parent = nullptr);
    ~RequestQueue() override;

    // An operation is in progress on the window thread: a new job would run inside it.
    bool Busy() const;
    // Nothing runs and nothing waits: a job submitted now runs at once.
    bool Idle() const { return !Busy() && jobs_.empty(); }
    int Pending() const { return static_cast<int>(jobs_.size()); }

    // Runs job now when idle, else after everything submitted before it. When the queue is
    // cancelled before the job ran, cancel runs instead (a caller waiting for an answer gets one).
    void Submit(std::function<void()> job, std::function<void()> cancel = {});
    // Drops every job that has not run, running their cancel handlers (the program is closing),
    // and refuses new ones from then on (they are cancelled at once).
    void CancelAll();

private:
    struct Job {
        std::function<void()> run;
        std::function<void()> cancel;
    };
    void Drain();
    void RunJob(Job job);

    std::deque<Job> jobs_;
    QTimer drain_;
    int running_ = 0;
    bool cancelled_ = false;
};

}  // namespace olvane
