/*
 * Stands in for the Windows profile registry calls with a file whose path comes from a registry
 * key path. Each value is stored with its type: "dword:" followed by eight hex digits, or "sz:"
 * followed by UTF-8 text. The readers return the caller's default whenever a value is missing or
 * has the other type. SetRegistryBase must run before any read or write so that the file has its
 * path.
 */
#include "CustomWinApp.h"

#include "SingleLine.h"

#include <QDir>
#include <QFileInfo>

namespace olvane {

namespace {
const QByteArray kDword = "dword:";
const QByteArray kString = "sz:";
}  // namespace

// The first part "Software" is dropped, ignoring case, and an empty path becomes "Default":
// configDir "/c" with "Software\ZZ9VXN\Olvane" gives "/c/ZZ9VXN/Olvane.reg", and "" gives
// "/c/Default.reg".
QString CMyCustomWinApp::FileForKey(const QString& configDir, const QString& basePath) {
    QStringList parts = basePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare("Software", Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty()) parts << QStringLiteral("Default");
    const QString name = parts.takeLast();
    QString dir = configDir;
    for (const QString& part : parts) dir += QLatin1Char('/') + part;
    return dir + QLatin1Char('/') + name + QStringLiteral(".reg");
}

void CMyCustomWinApp::SetRegistryBase(const QString& configDir, const QString& basePath) {
    file_.setPath(FileForKey(configDir, basePath));
}

int CMyCustomWinApp::GetProfileInt(const QString& section, const QString& key,
                                   int defaultValue) const {
    auto value = file_.value(section.toUtf8(), key.toUtf8());
    // A string value read as a number gives the default, just like a missing value.
    if (!value || !value->startsWith(kDword)) return defaultValue;
    bool ok = false;
    // The hex digits are read as unsigned and then cast, so "dword:ffffffff" reads back as -1.
    const uint number = value->mid(kDword.size()).toUInt(&ok, 16);
    return ok ? static_cast<int>(number) : defaultValue;
}

QString CMyCustomWinApp::GetProfileString(const QString& section, const QString& key,
                                          const QString& defaultText) const {
    auto value = file_.value(section.toUtf8(), key.toUtf8());
    if (!value || !value->startsWith(kString)) return defaultText;
    QString text = QString::fromUtf8(value->mid(kString.size()));
    // The text is cut at its first NUL character.
    const qsizetype zero = text.indexOf(QChar(0));
    return zero >= 0 ? text.left(zero) : text;
}

bool CMyCustomWinApp::WriteProfileInt(const QString& section, const QString& key, int value) {
    // The file's folder is created before the write; the result of mkpath is not checked.
    QDir().mkpath(QFileInfo(file_.path()).absolutePath());
    // Negative numbers are stored as their unsigned hex form, zero-padded to eight digits: 10
    // gives "dword:0000000a" and -1 gives "dword:ffffffff".
    const QByteArray text =
        kDword + QByteArray::number(static_cast<uint>(value), 16).rightJustified(8, '0');
    return file_.write(section.toUtf8(), key.toUtf8(), text);
}

bool CMyCustomWinApp::WriteProfileString(const QString& section, const QString& key,
                                         const QString& text) {
    QDir().mkpath(QFileInfo(file_.path()).absolutePath());
    return file_.write(section.toUtf8(), key.toUtf8(), kString + singleLine(text).toUtf8());
}

// Deleting needs no folder, so none is created here.
bool CMyCustomWinApp::DeleteProfileValue(const QString& section, const QString& key) {
    return file_.remove(section.toUtf8(), key.toUtf8());
}

}  // namespace olvane
