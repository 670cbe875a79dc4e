#pragma once
// The files a running process has mapped (its program, libraries, plug-ins, fonts), from
// /proc/PID/maps: which libraries it has loaded so far.

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace olvane::test {

inline QStringList MappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QSet<QString> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0) files.insert(QString::fromLocal8Bit(line.mid(slash)));
    }
    return QStringList(files.begin(), files.end());
}

// The mapped files whose path contains any of the parts.
inline QStringList MappedAmong(qint64 pid, const QStringList& parts) {
    QStringList found;
    for (const QString& file : MappedFiles(pid))
        for (const QString& part : parts)
            if (file.contains(part)) found << file;
    return found;
}

}  // namespace olvane::test
