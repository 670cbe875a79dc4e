/*
 * Counts nested event loops per thread and runs timed waits that keep handling events; each
 * NestedWait counts for as long as its scope lives.
 */
#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace olvane {

namespace {
thread_local int gDepth = 0;
thread_local int gPersonDepth = 0;
}  // namespace

int NestedWaitDepth() {
    return gDepth;
}

int PersonWaitDepth() {
    return gPersonDepth;
}

NestedWait::NestedWait(Kind kind) : kind_(kind) {
    ++gDepth;
    if (kind_ == kPerson) ++gPersonDepth;
}

NestedWait::~NestedWait() {
    --gDepth;
    if (kind_ == kPerson) --gPersonDepth;
}

void WaitProcessingEvents(int ms, const bool* endEarly) {
    // With no application object there is no loop to run, so nothing waits.
    if (!QCoreApplication::instance()) return;
    if (endEarly && *endEarly) return;
    NestedWait nested;
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    // A 100 ms wait checks its deadline every 20 ms, and a 5 ms wait every 5 ms.
    check.setInterval(std::min(ms, 20));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired() || (endEarly && *endEarly)) loop.quit();
    });
    check.start();
    loop.exec();
}

}  // namespace olvane
