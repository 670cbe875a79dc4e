#include "ShippedLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Cp1252.h"
#include "base/FileProblems.h"
#include "base/TextLines.h"

namespace olvane {

namespace {
const QString kResourceFolder = QStringLiteral(":/lang/");
}

QStringList ShippedLanguageFiles() {
    return QDir(kResourceFolder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
}

QByteArray ShippedLanguageBytes(const QString& fileName) {
    QFile file(kResourceFolder + fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The sources are kept in UTF-8 with LF; language files are Windows text files.
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toCp1252(text);
}

bool ShippedLanguageFileWanted(const QString& path, const QByteArray& shipped) {
    const FileBytes read = ReadFileBytes(path, kLanguageFileLimit);
    if (read.outcome == FileBytes::kMissing) return !QFileInfo(path).isSymLink();
    if (read.outcome != FileBytes::kRead) return false;  // not ours to replace
    // Empty, without its header, or the shipped file cut short; one that is there whole, or
    // changed, is the user's (it may hold their own translations).
    return !read.bytes.startsWith(QByteArrayLiteral("[OLVANE LANGUAGE FILE]")) ||
           (read.bytes.size() < shipped.size() && shipped.startsWith(read.bytes));
}

void InstallMissingLanguageFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : ShippedLanguageFiles()) {
        // Missing, empty or cut short (a full disk, a crash): written again, whole or not at all.
        const QString path = dir.filePath(name);
        const QByteArray shipped = ShippedLanguageBytes(name);
        if (!ShippedLanguageFileWanted(path, shipped)) continue;
        const QString error = ReplaceFileContents(path, shipped);
        if (error.isEmpty())
            FileProblems::Instance().Written(path);
        else
            FileProblems::Instance().NotWritten(path, error);
    }
}

}  // namespace olvane
