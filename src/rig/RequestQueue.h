#pragma once
// RequestQueue: the one line in which work from outside the window's own flow waits its turn
// (requests from other programs over D-Bus, the LAN protocol, the DDE-style service and the
// rigctld port, and tuning steps that arrive while the radio is busy). A job runs at once when
// the panel is idle; while an operation is in progress (a radio call, a wait, a question or a
// modal dialog is open on the window thread) it is queued, and queued jobs run one at a time
// once the window thread is back at its top level. A job never runs inside another: that is
// what keeps every exchange with the radio whole.
//
// Jobs carry their owner (the client that asked: a connection, a bus caller; empty for the
// panel's own work). Each owner's jobs run in the order it submitted them, and owners take turns,
// so one client's backlog never holds back the others. The jobs of an owner that has gone are
// dropped (Drop). While a question or a modal dialog waits for a person, which may never answer,
// the jobs of other programs do not wait for it: each is answered at once by its cancel handler.

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

namespace olvane {

class RequestQueue : public QObject {
    Q_OBJECT
public:
    explicit RequestQueue(QObject* parent = nullptr);
    ~RequestQueue() override;

    // An operation is in progress on the window thread: a new job would run inside it.
    bool Busy() const;
    // Nothing runs and nothing waits: a job submitted now runs at once.
    bool Idle() const { return !Busy() && pending_ == 0; }
    int Pending() const { return pending_; }
    int Pending(const QString& owner) const;

    // Runs job now when idle, else after everything its owner submitted before it, in its
    // owner's turn. When the job cannot run (the queue was cancelled, its owner was dropped, or
    // it comes from another program while a person is being asked something), cancel runs
    // instead, so a caller waiting for an answer gets one.
    void Submit(std::function<void()> job, std::function<void()> cancel = {},
                const QString& owner = {});
    // The owner has gone: its jobs that have not run are dropped (their cancel handlers run).
    void Drop(const QString& owner);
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
    // Jobs of other programs are answered at once while a person is being asked.
    void RefuseWhileAsking();
    bool TakeNext(Job* job);

    std::map<QString, std::deque<Job>> lanes_;
    std::deque<QString> turns_;  // owners with waiting jobs, the next to run first
    int pending_ = 0;
    QTimer drain_;
    int running_ = 0;
    bool cancelled_ = false;
};

}  // namespace olvane
