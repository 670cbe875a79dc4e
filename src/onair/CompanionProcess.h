#pragma once
// A companion program started from the data folder that the program may have to end later
// (the HRDLog CAT interface): it remembers the process it started by id and start time, so that
// only that process is ever asked to close, never another one that took over its id.

#include <QString>
#include <QStringList>

namespace olvane {

class CompanionProcess {
public:
    // Starts programFolder + name detached, with the arguments (no shell); false when it is
    // missing, not executable or did not start, with why in error (when given).
    bool Start(const QString& programFolder, const QString& name, const QStringList& arguments,
               QString* error = nullptr);
    // The process this object started is still running.
    bool Running() const;
    // Asks it to close (SIGTERM) and waits up to waitMs for it to end, with events flowing.
    // True when it is gone (or was never started); a process that does not end is left running.
    bool Close(int waitMs);
    qint64 Pid() const { return pid_; }

private:
    qint64 pid_ = 0;
    QByteArray startTime_;  // field 22 of /proc/<pid>/stat when it was started
};

}  // namespace olvane
