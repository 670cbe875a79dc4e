/*
 * Removes the temporary files and restore folders that an interrupted run leaves in a folder.
 * Files must match one of the given names followed by a random suffix, and folders must match the
 * staging prefix.
 */
#include "StaleTemporaries.h"

#include <QDir>
#include <QFile>

namespace olvane {

namespace {

constexpr qsizetype kRandomPart = 6;

// Six ASCII letters or digits, not all of them small letters.
bool isRandomPart(QStringView text) {
    // Upper-case letters and digits set notSmall, and lower-case letters are allowed. Any other
    // character rejects the text, so "AbCdEf" passes and "backup" fails.
    if (text.size() != kRandomPart) return false;
    bool notSmall = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            notSmall = true;
        else if (u < 'a' || u > 'z')
            return false;
    }
    return notSmall;
}

}  // namespace

int RemoveStaleTemporaries(const QString& folder, const QStringList& names) {
    const QDir dir(folder);
    int removed = 0;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString& name : names) {
            // For the name "Olvane.ini", only a 17-character entry passes: 10 characters of the
            // name, the dot, and 6 random ones.
            if (entry.size() != name.size() + 1 + kRandomPart || !entry.startsWith(name) ||
                entry[name.size()] != QLatin1Char('.') ||
                !isRandomPart(QStringView(entry).mid(name.size() + 1)))
                continue;
            if (QFile::remove(dir.filePath(entry))) ++removed;
            // Stops at the first name that matches, whether or not the removal worked, so no entry
            // is tried twice.
            break;
        }
    }
    const QString staging = QStringLiteral(".restore-");
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Staging folders are matched only by their prefix and length, not by the characters of
        // the suffix.
        if (entry.size() != staging.size() + kRandomPart || !entry.startsWith(staging)) continue;
        if (QDir(dir.filePath(entry)).removeRecursively()) ++removed;
    }
    return removed;
}

}  // namespace olvane
