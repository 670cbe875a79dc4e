// Test runner for the core: a QCoreApplication exists so that timers and event waits work, and
// the tests talk on a private session bus of their own, never on the user's.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "BusSession.h"
#include "ChildProcess.h"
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
    // Started by a test as a process that starts a child the way tests do, then ends at once:
    // the child must not outlive it.
    if (qEnvironmentVariableIsSet("OLVANE_TEST_START_CHILD")) {
        QCoreApplication app(argc, argv);
        QProcess child;
        olvane::test::DieWithTest(child);
        child.start("sleep", {"60"});
        child.waitForStarted(5000);
        std::printf("%lld\n", static_cast<long long>(child.processId()));
        std::fflush(stdout);
        std::_Exit(0);
    }
    int result = 1;
    {
        QCoreApplication app(argc, argv);
        // Without a bus of our own, no bus at all: the user's is never touched.
        olvane::test::BusSession bus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Started() ? bus.Address().toLatin1() : "disabled:");
        qputenv("OLVANE_TEST_PRIVATE_BUS", bus.Address().toLatin1());
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    // Ends without the libraries' static destructors: with only a QCoreApplication, Qt 6.4
    // builds a library path while QtCore unloads and reads the default locale that an earlier
    // exit handler has freed, which corrupts the heap after every test has passed.
    std::fflush(nullptr);
    std::_Exit(result);
}
