/*
 * Checks whether the other program's profile says it serves the LAN protocol on this program's
 * port, and at first start takes that over. RunFirstStartNetInterfaceCheck drives it:
 * NetInterfaceConflict reads the profile, then RemoveNetInterfaceStartup rewrites the startup
 * file, dropping each line that IsNetInterfaceProgram matches. The "CheckNetInterface" flag makes
 * the check run once, unless the rewrite fails.
 */
#include "NetInterfaceCheck.h"

#include <QFile>
#include <QFileInfo>

#include "base/Ini.h"
#include "base/Services.h"
#include "base/TextLines.h"
#include "lists/StartupPrograms.h"

namespace olvane::lan {

namespace {
constexpr const char* kNetInterfaceKey = "Software\\ZZ9VXN\\VxnNetInterface";
constexpr int kProtocolPort = 52002;
}  // namespace

std::optional<int> NetInterfaceConflict(const QString& configFolder) {
    const CMyCustomWinApp key(configFolder, QString::fromLatin1(kNetInterfaceKey));
    // A missing "CAT" value reads as 1, so a profile without it never counts as a conflict.
    if (key.GetProfileInt({}, QStringLiteral("CAT"), 1) != 0) return std::nullopt;
    const QString port = key.GetProfileString({}, QStringLiteral("Port"));
    // Any other port means both programs can listen side by side, so there is no conflict.
    if (CIni::ParseInt(port.toLatin1()) != kProtocolPort) return std::nullopt;
    return kProtocolPort;
}

bool IsNetInterfaceProgram(const QString& path) {
    QString name = path.trimmed();
    // Backslashes become slashes so QFileInfo finds the file name on any platform:
    // "C:\Vxn\VXNNETINTERFACE.exe" gives "VXNNETINTERFACE.exe", which matches because the
    // comparison ignores case.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    return name.compare(QLatin1String("VxnNetInterface.exe"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("VxnNetInterface"), Qt::CaseInsensitive) == 0;
}

QString RemoveNetInterfaceStartup(const QString& programFolder) {
    const QString name = programFolder + QLatin1String(kStartupFile);
    const FileBytes read = ReadFileBytes(name, kSmallFileLimit);
    // A missing startup file has nothing to remove, so this counts as done.
    if (read.outcome == FileBytes::kMissing) return {};
    if (read.outcome != FileBytes::kRead)
        return read.error.isEmpty() ? QStringLiteral("not read") : read.error;
    const QByteArray& content = read.bytes;

    QByteArray kept;
    bool removed = false;
    for (qsizetype start = 0; start < content.size();) {
        const qsizetype newline = content.indexOf('\n', start);
        // Each kept line keeps its own line ending; a last line without a newline runs to the end
        // of the content.
        const qsizetype end = newline < 0 ? content.size() : newline + 1;
        const QByteArray line = content.sliced(start, end - start);
        start = end;
        QByteArray text = line;
        while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
        const auto entry = ParseStartupLine(DecodeText(text));
        if (entry && IsNetInterfaceProgram(entry->path)) {
            removed = true;
            continue;
        }
        kept += line;
    }
    // When no line matched, the file is not rewritten at all.
    if (!removed) return {};
    return ReplaceFileContents(name, kept);
}

void RunFirstStartNetInterfaceCheck(Services& app) {
    CIni& ini = app.Ini();
    const QString currentSet = QStringLiteral("CurrentSet");
    const QString done = QStringLiteral("CheckNetInterface");
    if (ini.GetInt(currentSet, done, 0) != 0) return;
    if (const auto port = NetInterfaceConflict(app.ConfigFolder())) {
        const QString setup = QStringLiteral("Setup");
        ini.WriteInt(setup, QStringLiteral("LanProtocolEnable"), 1);
        ini.WriteInt(setup, QStringLiteral("LanProtocolPort"), *port);
        // The "Setup" values stay written, but the flag is not set, so the next start repeats the
        // whole check.
        if (!RemoveNetInterfaceStartup(app.ProgramFolder()).isEmpty()) return;
    }
    ini.WriteInt(currentSet, done, 1);
}

}  // namespace olvane::lan
