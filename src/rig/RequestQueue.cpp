/*
 * Runs a job at once when the queue is idle; otherwise it keeps the job in a lane per owner. A 5
 * ms timer drains the lanes one job per owner in turn, and only at the top level. A job that is
 * refused, dropped or cancelled has its cancel callback run instead. pending_ counts the queued
 * jobs, and the timer stops when it reaches zero.
 */
#include "RequestQueue.h"

#include <algorithm>

#include "base/EventWait.h"

namespace olvane {

namespace {
// How often a waiting queue looks whether the window thread is back at its top level. Jobs wait
// for an operation that takes at least a radio exchange, so this adds little to their latency.
constexpr int kDrainIntervalMs = 5;
}  // namespace

RequestQueue::RequestQueue(QObject* parent) : QObject(parent) {
    drain_.setInterval(kDrainIntervalMs);
    connect(&drain_, &QTimer::timeout, this, &RequestQueue::Drain);
}

RequestQueue::~RequestQueue() {
    CancelAll();
}

bool RequestQueue::Busy() const {
    // Busy while a job runs or a nested wait is open, so a timer tick inside a job starts no
    // second job.
    return running_ > 0 || NestedWaitDepth() > 0;
}

int RequestQueue::Pending(const QString& owner) const {
    const auto it = lanes_.find(owner);
    return it == lanes_.end() ? 0 : static_cast<int>(it->second.size());
}

void RequestQueue::Submit(std::function<void()> job, std::function<void()> cancel,
                          const QString& owner) {
    // After CancelAll, every job is refused; while a person wait is open, only jobs with an owner
    // are refused.
    if (cancelled_ || (!owner.isEmpty() && PersonWaitDepth() > 0)) {
        if (cancel) cancel();
        return;
    }
    // Runs inside Submit itself, without passing through a lane.
    if (Idle()) {
        RunJob({std::move(job), std::move(cancel)});
        return;
    }
    std::deque<Job>& lane = lanes_[owner];
    // An owner joins turns_ only when its lane was empty, so it has one turn while its lane holds
    // jobs. With two jobs from A and one from B, the order is A, B, A.
    if (lane.empty()) turns_.push_back(owner);
    lane.push_back({std::move(job), std::move(cancel)});
    ++pending_;
    if (!drain_.isActive()) drain_.start();
}

void RequestQueue::RunJob(Job job) {
    ++running_;
    // The count rises around the job so that nested Drain calls see Busy.
    job.run();
    --running_;
}

bool RequestQueue::TakeNext(Job* job) {
    while (!turns_.empty()) {
        const QString owner = turns_.front();
        turns_.pop_front();
        const auto it = lanes_.find(owner);
        // A turn whose lane is gone is skipped.
        if (it == lanes_.end() || it->second.empty()) continue;
        *job = std::move(it->second.front());
        it->second.pop_front();
        --pending_;
        if (it->second.empty())
            lanes_.erase(it);
        else
            turns_.push_back(owner);  // its next job after everyone else's
        return true;
    }
    return false;
}

void RequestQueue::Drain() {
    RefuseWhileAsking();
    // A timer also fires inside nested waits: only the top level takes jobs.
    Job job;
    while (!Busy() && TakeNext(&job)) RunJob(std::move(job));
    // The timer keeps firing while any job waits, even when Busy stopped this pass.
    if (pending_ == 0) drain_.stop();
}

void RequestQueue::RefuseWhileAsking() {
    // While a person wait is open, every owned lane is dropped with its cancels; the lane without
    // an owner stays.
    if (PersonWaitDepth() == 0) return;
    QStringList owners;
    // The owners are collected first, because Drop erases lanes.
    for (const auto& [owner, lane] : lanes_)
        if (!owner.isEmpty()) owners << owner;
    for (const QString& owner : owners) Drop(owner);
}

void RequestQueue::Drop(const QString& owner) {
    const auto it = lanes_.find(owner);
    if (it == lanes_.end()) return;
    std::deque<Job> jobs;
    // The jobs are taken out before their cancels run, so a cancel that submits again finds
    // consistent state.
    jobs.swap(it->second);
    lanes_.erase(it);
    turns_.erase(std::remove(turns_.begin(), turns_.end(), owner), turns_.end());
    pending_ -= static_cast<int>(jobs.size());
    for (Job& job : jobs)
        if (job.cancel) job.cancel();
}

void RequestQueue::CancelAll() {
    // cancelled_ stays set, so every later Submit runs its cancel at once.
    cancelled_ = true;
    drain_.stop();
    std::map<QString, std::deque<Job>> lanes;
    lanes.swap(lanes_);
    turns_.clear();
    pending_ = 0;
    for (auto& [owner, jobs] : lanes)
        for (Job& job : jobs)
            if (job.cancel) job.cancel();
}

}  // namespace olvane
