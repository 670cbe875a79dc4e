#include "CompanionProcess.h"

#include <signal.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/Companion.h"
#include "base/EventWait.h"

namespace olvane {

namespace {
// The state letter and the start time of a process, from /proc/<pid>/stat; empty when there is
// no such process. The command name in parentheses may hold blanks: fields count after it.
QList<QByteArray> statusOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return {};
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state), fields[19] field 22 (the start time)
    if (fields.size() < 20) return {};
    return {fields[0], fields[19]};
}
}  // namespace

bool CompanionProcess::Start(const QString& programFolder, const QString& name,
                             const QStringList& arguments, QString* error) {
    qint64 pid = 0;
    if (!StartCompanion(programFolder, name, arguments, error, &pid)) return false;
    const QList<QByteArray> status = statusOf(pid);
    pid_ = pid;
    startTime_ = status.isEmpty() ? QByteArray() : status[1];
    return true;
}

bool CompanionProcess::Running() const {
    if (pid_ <= 0 || startTime_.isEmpty()) return false;
    const QList<QByteArray> status = statusOf(pid_);
    return !status.isEmpty() && status[1] == startTime_ && status[0] != "Z" && status[0] != "X";
}

bool CompanionProcess::Close(int waitMs) {
    if (!Running()) return true;
    QElapsedTimer since;
    since.start();
    ::kill(static_cast<pid_t>(pid_), SIGTERM);
    while (Running()) {
        if (since.elapsed() > waitMs) return false;
        WaitProcessingEvents(100);
    }
    return true;
}

}  // namespace olvane
