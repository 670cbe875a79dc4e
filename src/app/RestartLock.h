#pragma once
// The restart hand-over between an instance and the successor it starts. The closing instance
// holds a lock file until its process ends; a successor started with "--Restart" waits for the
// lock and then for the old process to be really gone, so two instances never drive the radio
// at once. A lock left by a crashed instance is taken over.

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace olvane {

class RestartLock {
public:
    // The lock file: "OLVANE-RESTART.lock" in $XDG_RUNTIME_DIR, else in the temporary folder.
    static QString DefaultPath();

    explicit RestartLock(QString path = DefaultPath());
    ~RestartLock();

    // Successor side: waits (without time limit, keeping the event loop alive through wait)
    // until no other process holds the lock and the process that held it has exited.
    void WaitForPredecessor(const std::function<void(int ms)>& wait);

    // Closing side: takes the lock and keeps it until Release() or destruction (the end of the
    // process). Returns false when another instance holds it; then this waits until it is
    // released, lets it go again and no successor may be started.
    bool AcquireForSuccessor(const std::function<void(int ms)>& wait);
    void Release();
    bool Held() const;

    // True while the process exists and is not a zombie.
    static bool ProcessAlive(qint64 pid);

private:
    // Takes the lock, waiting as long as a live process holds it; returns the pid of a live
    // holder seen while waiting (0 when the lock was free or stale).
    qint64 TakeWaiting(const std::function<void(int ms)>& wait);

    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace olvane
