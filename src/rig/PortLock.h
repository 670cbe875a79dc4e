#pragma once
// Exclusive use of a serial port, as serial programs on Linux share ports: whoever talks to a
// port holds a BSD lock (flock) on its device while it has it open, and a second program finds
// the port taken instead of mixing its bytes with the first one's. Also who holds a port (the
// kernel's lock table, else the programs that have the device open), and the PTT guards of
// earlier runs that may still be unkeying a radio on it.

#include <QList>
#include <QString>
#include <optional>

namespace olvane {

struct PortHolder {
    qint64 pid = 0;
    QString program;  // the holder's program name; empty when it cannot be found
};

namespace portlock {

// True when path names a device node (a serial port, a pseudo-terminal), which is what is
// locked; a networked rig's host:port or a missing path is not.
bool IsDevice(const QString& path);
// Takes the lock on an open descriptor of the port; false when another holds it.
bool Lock(int fd);
void Unlock(int fd);
// Another process's lock on the device of path, if any.
std::optional<PortHolder> LockedBy(const QString& path);
// Some other process that has the device open (for naming whoever holds it without a lock).
std::optional<PortHolder> OpenedBy(const QString& path);
// PTT guard processes (program guardName) of this user, other than this process's own
// children, whose settings name this port: guards of earlier runs that may still be unkeying.
QList<qint64> GuardsOn(const QString& path, const QString& guardName);
bool ProcessRunning(qint64 pid);

}  // namespace portlock
}  // namespace olvane
