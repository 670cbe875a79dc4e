#include "RestartLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>

namespace olvane {

namespace {
constexpr int kPollMs = 50;
}

QString RestartLock::DefaultPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("OLVANE-RESTART.lock"));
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

qint64 RestartLock::TakeWaiting(const std::function<void(int ms)>& wait) {
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // a live holder may take as long as it needs
    qint64 holder = 0;
    while (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) break;  // no lock can be made here
        qint64 pid = 0;
        QString host, app;
        if (lock_->getLockInfo(&pid, &host, &app) && pid != QCoreApplication::applicationPid()) {
            if (ProcessAlive(pid))
                holder = pid;
            else
                lock_->removeStaleLockFile();
        }
        wait(kPollMs);
    }
    return holder;
}

void RestartLock::WaitForPredecessor(const std::function<void(int ms)>& wait) {
    const qint64 holder = TakeWaiting(wait);
    Release();
    while (holder > 0 && ProcessAlive(holder)) wait(kPollMs);
}

bool RestartLock::AcquireForSuccessor(const std::function<void(int ms)>& wait) {
    if (Held()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    // Free or left by a crashed instance: keep it. Held by a live instance: let it finish.
    if (TakeWaiting(wait) == 0) return true;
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
