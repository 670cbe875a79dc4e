// The test harness itself: what it starts ends with the test, a signal reaches only a running
// child, a bus that is not there fails a test cleanly, and core tests run on a bus of their own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "app/RestartLock.h"
#include "support/BusSession.h"
#include "support/ChildProcess.h"

namespace olvane {
namespace {

TEST(HarnessTest, ASignalReachesOnlyARunningChild) {
    QProcess never;
    EXPECT_FALSE(test::SignalChild(never, SIGTERM));  // pid 0 would be our own process group
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForFinished(5000));
    EXPECT_FALSE(test::SignalChild(ended, SIGTERM));
    QProcess running;
    running.start("sleep", {"30"});
    ASSERT_TRUE(running.waitForStarted(5000));
    EXPECT_TRUE(test::SignalChild(running, SIGTERM));
    EXPECT_TRUE(running.waitForFinished(5000));
}

TEST(HarnessTest, AChildDiesWithTheProcessThatStartedIt) {
    QProcess starter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OLVANE_TEST_START_CHILD", "1");
    starter.setProcessEnvironment(env);
    starter.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(starter.waitForFinished(10000));
    const qint64 child = starter.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(child, 0);
    QDeadlineTimer deadline(5000);
    while (RestartLock::ProcessAlive(child) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(RestartLock::ProcessAlive(child));
    if (RestartLock::ProcessAlive(child)) ::kill(static_cast<pid_t>(child), SIGKILL);
}

TEST(HarnessTest, ABusThatIsNotThereFailsCleanly) {
    test::PanelClient client(QString(), "harness-no-bus");
    EXPECT_FALSE(client.WaitForPanel(200));
    EXPECT_EQ(client.Request(0), -9999);
}

TEST(HarnessTest, CoreTestsTalkOnTheirOwnBus) {
    const QByteArray own = qgetenv("OLVANE_TEST_PRIVATE_BUS");
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), own);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    // Nobody else is on it: only the bus itself and this process.
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names)
        EXPECT_TRUE(name == "org.freedesktop.DBus" || name == bus.baseService() ||
                    name.startsWith("org.olvane"))
            << name.toStdString();
}

}  // namespace
}  // namespace olvane
