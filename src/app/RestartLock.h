#pragma once
// The restart hand-over between an instance and the successor it starts. The closing instance
// holds a lock file until its process ends; a successor started with "--Restart" waits for the
// lock and then for the old process to be really gone, so two instances never drive the radio
// at once. A lock left by a crashed instance, or an empty or unreadable lock file, is taken over.

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace olvane {

class RestartLock {
public:
    // The lock file "OLVANE-RESTART.lock" in $XDG_RUNTIME_DIR, else in a folder of this user's
    // own (never a name in a shared folder that another user could hold).
    static QString DefaultPath();
    // The per-user folder used when there is no $XDG_RUNTIME_DIR.
    static QString PrivateTemporaryFolder();

    explicit RestartLock(QString path = DefaultPath());
    ~RestartLock();

    // Successor side: waits (keeping the event loop alive through wait) until no other process
    // holds the lock and the process that held it has exited, or until stop() turns true (the
    // program was asked to quit meanwhile).
    void WaitForPredecessor(const std::function<void(int ms)>& wait,
                            const std::function<bool()>& stop = {});

    // Closing side: takes the lock and keeps it until Release() or destruction (the end of the
    // process). Returns false when another instance holds it (then this waits until it is
    // released, lets it go again and no successor may be started) or when no lock can be made.
    bool AcquireForSuccessor(const std::function<void(int ms)>& wait);
    void Release();
    bool Held() const;

    // True while the process exists and is not a zombie.
    static bool ProcessAlive(qint64 pid);

private:
    // Takes the lock, waiting as long as a live process holds it. Returns the pid of a live
    // holder seen while waiting (0 when the lock was free or stale), -1 when no lock can be made
    // or stop() turned true.
    qint64 TakeWaiting(const std::function<void(int ms)>& wait, const std::function<bool()>& stop);

    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace olvane
