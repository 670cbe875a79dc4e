#include "ShippedLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/Cp1252.h"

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

void InstallMissingLanguageFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : ShippedLanguageFiles()) {
        if (QFileInfo::exists(dir.filePath(name))) continue;
        QSaveFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly)) continue;
        out.write(ShippedLanguageBytes(name));
        out.commit();
    }
}

}  // namespace olvane
