#include "StaleTemporaries.h"

#include <QDir>
#include <QFile>

namespace olvane {

namespace {

constexpr qsizetype kRandomPart = 6;

// Six ASCII letters, not all of them small.
bool isRandomPart(QStringView text) {
    if (text.size() != kRandomPart) return false;
    bool capital = false;
    for (QChar c : text) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            capital = true;
        else if (c.unicode() < 'a' || c.unicode() > 'z')
            return false;
    }
    return capital;
}

}  // namespace

int RemoveStaleTemporaries(const QString& folder, const QStringList& names) {
    const QDir dir(folder);
    int removed = 0;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString& name : names) {
            if (entry.size() != name.size() + 1 + kRandomPart || !entry.startsWith(name) ||
                entry[name.size()] != QLatin1Char('.') ||
                !isRandomPart(QStringView(entry).mid(name.size() + 1)))
                continue;
            if (QFile::remove(dir.filePath(entry))) ++removed;
            break;
        }
    }
    const QString staging = QStringLiteral(".restore-");
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.size() != staging.size() + kRandomPart || !entry.startsWith(staging)) continue;
        if (QDir(dir.filePath(entry)).removeRecursively()) ++removed;
    }
    return removed;
}

}  // namespace olvane
