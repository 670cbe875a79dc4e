/*
 * Checks RestartLock, the lock file that makes a restarted instance wait for the one that is
 * closing. A Holder runs this test binary again with OLVANE_TEST_HOLD_LOCK set, and the child is
 * expected to hold the lock for the given milliseconds and print "locked". The tests cover a
 * successor that waits for the holder to exit and a lock taken over after a crash or from a
 * garbage file. They also cover refusing a second restart and ending the wait on quit.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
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
        // The value packs the lock path and the hold time, separated by '|'.
        env.insert("OLVANE_TEST_HOLD_LOCK", lockPath + "|" + QString::number(holdMs));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {});
        // Waits up to 10 s for the child's first output; if "locked" never appears, locked stays
        // false.
        process.waitForReadyRead(10000);
        locked = process.readAll().contains("locked");
    }
    // Killing the child here keeps a long hold from outlasting the test.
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
        // Each wait first handles pending events, so Qt timers such as the quit timer below can
        // fire.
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
    // The wait ended only after the holder process was gone.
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
    // The stale file also lets a closing instance take the lock.
    EXPECT_TRUE(closing.AcquireForSuccessor(CountingWait()));
    EXPECT_TRUE(closing.Held());
}

TEST_F(RestartLockTest, NoSecondSuccessorWhileAnotherInstanceIsRestarting) {
    Holder holder(Path(), 400);
    ASSERT_TRUE(holder.locked);
    RestartLock closing(Path());
    // While another process holds the lock, acquiring fails, but only after waiting.
    EXPECT_FALSE(closing.AcquireForSuccessor(CountingWait()));
    EXPECT_FALSE(closing.Held());
    EXPECT_GT(waits, 0);
}

TEST_F(RestartLockTest, AnEmptyOrCorruptLockFileIsStale) {
    for (const QByteArray& content : {QByteArray(), QByteArray("\x01garbage\n\n\n")}) {
        folder.Write("OLVANE-RESTART.lock", content);
        QFile lock(Path());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        // The file's modification time is set a minute back.
        lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                         QFileDevice::FileModificationTime);
        lock.close();
        QElapsedTimer clock;
        clock.start();
        RestartLock(Path()).WaitForPredecessor(CountingWait());
        // Neither content may keep the successor waiting for seconds.
        EXPECT_LT(clock.elapsed(), 5000);
        RestartLock closing(Path());
        EXPECT_TRUE(closing.AcquireForSuccessor(CountingWait()));
    }
}

TEST_F(RestartLockTest, ALockThatCannotBeMadeIsNoSuccess) {
    folder.Write("file", "x");
    // The path runs through a regular file, so no lock file can be created there.
    RestartLock closing(folder.Path("file/OLVANE-RESTART.lock"));
    EXPECT_FALSE(closing.AcquireForSuccessor(CountingWait()));
    EXPECT_FALSE(closing.Held());
}

TEST_F(RestartLockTest, TheLockLivesInAFolderOfThisUser) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR empty, the default folder must not be the shared temp folder. It must
    // belong to this user and give others no read or write access. The variable is restored right
    // after the path is read.
    qputenv("XDG_RUNTIME_DIR", "");
    const QFileInfo folderInfo(QFileInfo(RestartLock::DefaultPath()).absolutePath());
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_NE(folderInfo.absoluteFilePath(), QDir::tempPath());
    EXPECT_EQ(folderInfo.ownerId(), ::getuid());
    EXPECT_FALSE(folderInfo.permissions() & (QFile::ReadOther | QFile::WriteOther));
}

TEST_F(RestartLockTest, AQuitWhileWaitingForThePredecessorEndsTheWait) {
    Holder holder(Path(), 60000);
    ASSERT_TRUE(holder.locked);
    bool quit = false;
    QTimer::singleShot(300, [&] { quit = true; });
    QElapsedTimer clock;
    clock.start();
    // The quit check is called while waiting; once it returns true the wait ends, even though the
    // holder keeps the lock for 60 s.
    RestartLock(Path()).WaitForPredecessor(CountingWait(), [&] { return quit; });
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_LT(waits, 40);  // it waited, it did not spin
}

}  // namespace
}  // namespace olvane
