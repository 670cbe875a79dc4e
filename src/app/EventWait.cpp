#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace olvane {

void WaitProcessingEvents(int ms, const bool* endEarly) {
    if (!QCoreApplication::instance()) return;
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    check.setInterval(std::min(ms, 20));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (deadline.hasExpired() || (endEarly && *endEarly)) loop.quit();
    });
    if (endEarly && *endEarly) return;
    check.start();
    loop.exec();
}

}  // namespace olvane
