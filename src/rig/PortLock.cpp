/*
 * Locks ports with flock and finds their holders by reading /proc. /proc/locks gives lock holders,
 * each process's fd links give the programs that have a device open, and cmdline names the guard
 * processes. Processes are the numeric entries of /proc. When a file cannot be read, for example
 * because the process has ended meanwhile, the helpers give an empty result.
 */
#include "PortLock.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace olvane::portlock {

namespace {

// comm ends with a newline, which trimming removes; the result is empty when the file is
// unreadable.
QString programOf(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// Only numeric names are processes; entries such as "self" are skipped.
QStringList processes() {
    QStringList pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& e : entries) {
        bool number = false;
        e.toLongLong(&number);
        if (number) pids << e;
    }
    return pids;
}

// The fields of /proc/PID/stat after the program's name: state, parent, ...
QList<QByteArray> statusOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    // "pid (comm) state ppid ...": the name may hold spaces and brackets, the last ')' ends it.
    const QByteArray text = stat.readAll();
    // For "42 (a) b) S 1 ..." the last ')' ends the name, and skipping ") " leaves "S 1 ...", so
    // field 0 is the state and field 1 the parent.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>{} : text.mid(close + 2).split(' ');
}

qint64 parentOf(const QString& pid) {
    const QList<QByteArray> fields = statusOf(pid);
    // -1 when the stat file is unreadable or too short.
    return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

}  // namespace

bool IsDevice(const QString& path) {
    // stat follows symbolic links, so a link that points to a character device counts as a device.
    struct stat info {};
    return !path.isEmpty() && ::stat(path.toLocal8Bit().constData(), &info) == 0 &&
           S_ISCHR(info.st_mode);
}

bool Lock(int fd) {
    // LOCK_NB makes the call fail at once instead of waiting for the holder.
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void Unlock(int fd) {
    if (fd >= 0) ::flock(fd, LOCK_UN);
}

bool ProcessRunning(qint64 pid) {
    // A process that has ended but was not yet reaped (a zombie) does not run any more.
    const QList<QByteArray> fields = statusOf(QString::number(pid));
    // States Z and X count as ended; a pid of 0 or less never runs.
    return pid > 0 && !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

std::optional<PortHolder> LockedBy(const QString& path) {
    struct stat info {};
    // The device node's own file system and inode are what /proc/locks lists for it.
    if (::stat(path.toLocal8Bit().constData(), &info) != 0) return std::nullopt;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:88 0 EOF": the holder's pid, then the file as
    // major:minor (hexadecimal) of its file system and its inode; "->" marks a waiter.
    const QByteArray self = QByteArray::number(::getpid());
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Lines with fewer than six fields are skipped, and so are waiter lines, whose fields are
        // shifted by "->".
        if (f.size() < 6 || f[1] == "->") continue;
        const QList<QByteArray> file = f[5].split(':');
        if (file.size() != 3) continue;
        bool ok = false;
        const unsigned major = file[0].toUInt(&ok, 16);
        const unsigned minor = file[1].toUInt(&ok, 16);
        // Locks held by this process are skipped.
        if (major != ::major(info.st_dev) || minor != ::minor(info.st_dev) ||
            file[2].toULongLong() != info.st_ino || f[4] == self)
            continue;
        const qint64 pid = f[4].toLongLong();
        // The first matching holder is returned; a pid field that is not positive gives pid 0 and
        // no program name.
        return PortHolder{pid > 0 ? pid : 0, pid > 0 ? programOf(pid) : QString()};
    }
    return std::nullopt;
}

std::optional<PortHolder> OpenedBy(const QString& path) {
    // Symbolic links are resolved, so the descriptor link targets can be compared with the real
    // device; a missing path gives no holder.
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty()) return std::nullopt;
    const QString self = QString::number(::getpid());
    for (const QString& pid : processes()) {
        if (pid == self) continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // The first descriptor pointing at the device names its process; directories that cannot
        // be read give no entries.
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == device)
                return PortHolder{pid.toLongLong(), programOf(pid.toLongLong())};
    }
    return std::nullopt;
}

QList<qint64> GuardsOn(const QString& path, const QString& guardName) {
    QList<qint64> guards;
    if (path.isEmpty()) return guards;
    // The guard must carry exactly "rig_pathname=<path>" as one of its NUL-separated arguments.
    const QByteArray wanted = "rig_pathname=" + path.toLocal8Bit();
    const qint64 self = ::getpid();
    for (const QString& pid : processes()) {
        if (programOf(pid.toLongLong()) != guardName) continue;
        struct stat owner {};
        // Processes of other users, and guards whose parent is this process, are passed over.
        if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &owner) != 0 ||
            owner.st_uid != ::getuid() || parentOf(pid) == self)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        if (cmdline.readAll().split('\0').contains(wanted)) guards << pid.toLongLong();
    }
    return guards;
}

}  // namespace olvane::portlock
