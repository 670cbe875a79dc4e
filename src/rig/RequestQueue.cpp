#include "RequestQueue.h"

#include "app/EventWait.h"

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
    return running_ > 0 || NestedWaitDepth() > 0;
}

void RequestQueue::Submit(std::function<void()> job, std::function<void()> cancel) {
    if (cancelled_) {
        if (cancel) cancel();
        return;
    }
    if (Idle()) {
        RunJob({std::move(job), std::move(cancel)});
        return;
    }
    jobs_.push_back({std::move(job), std::move(cancel)});
    if (!drain_.isActive()) drain_.start();
}

void RequestQueue::RunJob(Job job) {
    ++running_;
    job.run();
    --running_;
}

void RequestQueue::Drain() {
    // A timer also fires inside nested waits: only the top level takes jobs.
    while (!jobs_.empty() && !Busy()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        RunJob(std::move(job));
    }
    if (jobs_.empty()) drain_.stop();
}

void RequestQueue::CancelAll() {
    cancelled_ = true;
    drain_.stop();
    std::deque<Job> jobs;
    jobs.swap(jobs_);
    for (Job& job : jobs)
        if (job.cancel) job.cancel();
}

}  // namespace olvane
