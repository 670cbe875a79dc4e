// A serial port held by another program (util-linux's flock holding our emulator's pty, as a
// serial program holds its port): who holds it is found, our lock is refused while it holds
// it, and taken once it has let go.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QProcess>
#include <QStandardPaths>

#include "CivEmulator.h"
#include "rig/PortLock.h"
#include <QDeadlineTimer>
#include <QThread>

namespace olvane {
namespace {

TEST(PortLockTest, AnotherProgramsLockIsFoundByNameAndKeepsOursOut) {
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    ASSERT_FALSE(flock.isEmpty()) << "util-linux's flock is missing";
    civemu::CivEmulator radio;
    radio.start();
    const QString path = QString::fromStdString(radio.slavePath());
    EXPECT_TRUE(portlock::IsDevice(path));
    EXPECT_FALSE(portlock::IsDevice(QStringLiteral("127.0.0.1:4532")));
    EXPECT_FALSE(portlock::LockedBy(path).has_value());

    QProcess holder;
    // -o: the lock stays with flock itself, not with the command it runs.
    holder.start(flock, {"-o", path, "sleep", "30"});
    ASSERT_TRUE(holder.waitForStarted());
    QDeadlineTimer deadline(5000);
    while (!portlock::LockedBy(path) && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(portlock::LockedBy(path).has_value());
    const PortHolder found = *portlock::LockedBy(path);
    EXPECT_EQ(found.pid, holder.processId());
    EXPECT_EQ(found.program, "flock");

    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(portlock::Lock(fd));
    const qint64 pid = holder.processId();
    EXPECT_TRUE(portlock::ProcessRunning(pid));
    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(portlock::ProcessRunning(pid));
    EXPECT_TRUE(portlock::Lock(fd));
    EXPECT_FALSE(portlock::LockedBy(path).has_value()) << "our own lock is not another's";
    ::close(fd);
}

}  // namespace
}  // namespace olvane
