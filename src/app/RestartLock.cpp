#include "RestartLock.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace olvane {

namespace {
constexpr int kPollMs = 50;
// A lock file whose holder cannot be read is being written by its creator for at most this
// long; older, it is a leftover (empty after a crash or a full disk, or corrupt).
constexpr int kUnreadableStaleMs = 2000;
}  // namespace

QString RestartLock::DefaultPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = PrivateTemporaryFolder();
    return QDir(dir).filePath(QStringLiteral("OLVANE-RESTART.lock"));
}

QString RestartLock::PrivateTemporaryFolder() {
    // "olvane-<uid>" in the temporary folder, made with mode 0700. One that another user made
    // first (or opened to others) is not used: then a folder of a random name is taken.
    const uint uid = ::getuid();
    const QString dir = QDir(QDir::tempPath()).filePath(QStringLiteral("olvane-%1").arg(uid));
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    struct stat info = {};
    if (::lstat(QFile::encodeName(dir).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == uid && (info.st_mode & 077) == 0)
        return dir;
    QByteArray fallback = QFile::encodeName(
        QDir(QDir::tempPath()).filePath(QStringLiteral("olvane-%1-XXXXXX").arg(uid)));
    if (::mkdtemp(fallback.data())) return QFile::decodeName(fallback);
    return QDir::homePath();
}

RestartLock::RestartLock(QString path) : path_(std::move(path)) {}

RestartLock::~RestartLock() {
    Release();
}

bool RestartLock::ProcessAlive(qint64 pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    // A process that has exited but was not yet reaped by its parent still answers kill().
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && close + 2 < text.size() &&
            (text[close + 2] == 'Z' || text[close + 2] == 'X'))
            return false;
    }
    return true;
}

qint64 RestartLock::TakeWaiting(const std::function<void(int ms)>& wait,
                                const std::function<bool()>& stop) {
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // a live holder may take as long as it needs
    qint64 holder = 0;
    while (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) return -1;  // no lock can be made here
        if (stop && stop()) return -1;
        qint64 pid = 0;
        QString host, app;
        if (lock_->getLockInfo(&pid, &host, &app)) {
            if (pid != QCoreApplication::applicationPid()) {
                if (ProcessAlive(pid))
                    holder = pid;
                else
                    lock_->removeStaleLockFile();
            }
        } else if (QFileInfo(path_).lastModified().msecsTo(QDateTime::currentDateTime()) >
                   kUnreadableStaleMs) {
            QFile::remove(path_);  // empty or corrupt: nobody can be named as its holder
        }
        wait(kPollMs);
    }
    return holder;
}

void RestartLock::WaitForPredecessor(const std::function<void(int ms)>& wait,
                                     const std::function<bool()>& stop) {
    const qint64 holder = TakeWaiting(wait, stop);
    Release();
    while (holder > 0 && ProcessAlive(holder) && !(stop && stop())) wait(kPollMs);
}

bool RestartLock::AcquireForSuccessor(const std::function<void(int ms)>& wait) {
    if (Held()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    // Free or left by a crashed instance: keep it. Held by a live instance: let it finish.
    if (TakeWaiting(wait, {}) == 0) return true;
    Release();
    return false;
}

void RestartLock::Release() {
    if (lock_ && lock_->isLocked()) lock_->unlock();
    lock_.reset();
}

bool RestartLock::Held() const {
    return lock_ && lock_->isLocked();
}

}  // namespace olvane
