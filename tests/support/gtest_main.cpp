// Test runner for the core: a QCoreApplication exists so that timers and event waits work.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "app/RestartLock.h"

int main(int argc, char** argv) {
    // Started by a test as a second process that holds the restart lock for a while.
    if (const QByteArray hold = qgetenv("OLVANE_TEST_HOLD_LOCK"); !hold.isEmpty()) {
        QCoreApplication app(argc, argv);
        const QList<QByteArray> parts = hold.split('|');
        olvane::RestartLock lock(QString::fromLocal8Bit(parts.value(0)));
        lock.AcquireForSuccessor([](int ms) { QThread::msleep(ms); });
        std::puts("locked");
        std::fflush(stdout);
        QThread::msleep(parts.value(1).toULong());
        return 0;
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
