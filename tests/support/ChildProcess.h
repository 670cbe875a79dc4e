#pragma once
// How tests start and signal the programs they run: a child dies with the test (so a test that
// crashes or is killed leaves no server behind), and a signal goes only to a child that runs,
// never to process id 0 or below (the test's own process group, or every process).

#include <sys/prctl.h>
#include <QProcess>
#include <csignal>

namespace olvane::test {

inline void DieWithTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// False when the process is not running (nothing is signalled).
inline bool SignalChild(const QProcess& process, int signal) {
    const qint64 pid = process.processId();
    if (process.state() != QProcess::Running || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

}  // namespace olvane::test
