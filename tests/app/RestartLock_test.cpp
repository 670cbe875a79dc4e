#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "app/RestartLock.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

// Another process holding the restart lock, as a closing instance does.
class Holder {
public:
    Holder(const QString& lockPath, int holdMs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OLVANE_TEST_HOLD_LOCK", lockPath + "|" + QString::number(holdMs));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {});
        process.waitForReadyRead(10000);
        locked = process.readAll().contains("locked");
    }
    ~Holder() {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    bool locked = false;
};

class RestartLockTest : public ::testing::Test {
protected:
    QString Path() const { return folder.Path("OLVANE-RESTART.lock"); }
    // Waits as the program does, counting how often it had to.
    std::function<void(int)> CountingWait() {
        return [this](int ms) {
            ++waits;
            QCoreApplication::processEvents();
            QThread::msleep(ms);
        };
    }
    test::TestFolder folder;
    int waits = 0;
};

TEST_F(RestartLockTest, ASuccessorProceedsAtOnceWhenNobodyHoldsTheLock) {
    RestartLock(Path()).WaitForPredecessor(CountingWait());
    EXPECT_EQ(waits, 0);
}

TEST_F(RestartLockTest, ASuccessorWaitsUntilTheOldInstanceHasExited) {
    Holder holder(Path(), 600);
    ASSERT_TRUE(holder.locked);
    const qint64 pid = holder.process.processId();
    RestartLock(Path()).WaitForPredecessor(CountingWait());
    EXPECT_GT(waits, 0);
    EXPECT_FALSE(RestartLock::ProcessAlive(pid));
}

TEST_F(RestartLockTest, ALockLeftByACrashedInstanceIsTakenOver) {
    {
        Holder holder(Path(), 60000);
        ASSERT_TRUE(holder.locked);
        ::kill(static_cast<pid_t>(holder.process.processId()), SIGKILL);
        holder.process.waitForFinished();
    }
    ASSERT_TRUE(QFile::exists(Path()));
    RestartLock(Path()).WaitForPredecessor(CountingWait());  // returns instead of hanging
    RestartLock closing(Path());
    EXPECT_TRUE(closing.AcquireForSuccessor(CountingWait()));
    EXPECT_TRUE(closing.Held());
}

TEST_F(RestartLockTest, NoSecondSuccessorWhileAnotherInstanceIsRestarting) {
    Holder holder(Path(), 400);
    ASSERT_TRUE(holder.locked);
    RestartLock closing(Path());
    EXPECT_FALSE(closing.AcquireForSuccessor(CountingWait()));
    EXPECT_FALSE(closing.Held());
    EXPECT_GT(waits, 0);
}

}  // namespace
}  // namespace olvane
