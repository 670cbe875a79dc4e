/*
 * Checks and completes typed audio file names, builds the timestamped automatic name, numbering it
 * when that file already exists, and joins a folder and a name into a path.
 */
#include "AudioFileName.h"

#include <QFileInfo>

namespace olvane::AudioFileName {

bool IsAuto(const QString& name) {
    return name.compare(QLatin1String(kAuto), Qt::CaseInsensitive) == 0;
}

QString Apply(const QString& typed) {
    if (typed.isEmpty() || IsAuto(typed)) return QString::fromLatin1(kAuto);
    // The spelling is checked anywhere in the name, so "take.wav.bak" stays as typed.
    if (typed.contains(QLatin1String(".wav")) || typed.contains(QLatin1String(".WAV")))
        return typed;
    return typed + QStringLiteral(".WAV");
}

QString Automatic(const QDateTime& local) {
    return QStringLiteral("VXN") + local.toString(QStringLiteral("yyMMddHHmmss")) +
           QStringLiteral(".WAV");
}

QString UniqueAutomatic(const QString& folder, const QDateTime& local) {
    const QString name = Automatic(local);
    if (!QFileInfo::exists(Path(folder, name))) return name;
    // chopped(4) drops ".WAV". The loop has no upper bound and returns the first of "-1", "-2" ...
    // that is free in the folder.
    const QString stem = name.chopped(4);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1-%2.WAV").arg(stem).arg(n);
        if (!QFileInfo::exists(Path(folder, candidate))) return candidate;
    }
}

QString Folder(const QString& stored, const QString& dataFolder) {
    return stored.isEmpty() ? dataFolder : stored;
}

QString Path(const QString& folder, const QString& name) {
    // An empty folder gives the bare name, which is then a relative path.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

}  // namespace olvane::AudioFileName
