/*
 * Keeps a per-thread count of nested waits, raised by each NestedWait for its lifetime, and runs
 * short local event loops that end at a deadline or when a flag turns true.
 */
#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace olvane {

namespace {
thread_local int gDepth = 0;
}

int NestedWaitDepth() {
    return gDepth;
}

NestedWait::NestedWait() {
    ++gDepth;
}

NestedWait::~NestedWait() {
    --gDepth;
}

void WaitProcessingEvents(int ms, const bool* endEarly) {
    if (!QCoreApplication::instance()) return;
    if (endEarly && *endEarly) return;
    NestedWait nested;
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    // The deadline and the flag are checked only on this timer, so a wait can overrun by up to 20
    // ms; shorter waits check at their own length.
    check.setInterval(std::min(ms, 20));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired() || (endEarly && *endEarly)) loop.quit();
    });
    check.start();
    loop.exec();
}

}  // namespace olvane
