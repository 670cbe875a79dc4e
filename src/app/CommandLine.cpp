/*
 * Parses the few options the program takes and resolves the data and configuration folders from
 * them, the environment and the executable's location. Parse fills CommandLine, FolderArguments
 * turns it back into arguments for a successor, and the two Resolve functions pick a folder in a
 * fixed order of precedence.
 */
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace olvane {

namespace {
QString withSlash(QString path) {
    // cleanPath drops a trailing slash, so one is added back: "data/" and "data" both give an
    // absolute path ending in "/data/".
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QString homeBased(const QProcessEnvironment& env, const char* variable, const char* fallback) {
    const QString value = env.value(QString::fromLatin1(variable));
    // An empty variable counts as unset; then HOME, or Qt's home path when HOME is missing, gets
    // the fallback appended, e.g. "/home/op" + "/.config".
    if (!value.isEmpty()) return value;
    return env.value(QStringLiteral("HOME"), QDir::homePath()) + QString::fromLatin1(fallback);
}
}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    CommandLine line;
    // Starts at 1 to skip the program name; unknown arguments are ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--Restart")) {
            line.restart = true;
        } else if (a == QLatin1String("--data-dir") && i + 1 < arguments.size()) {
            line.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // section keeps everything after the first '=', so "--data-dir=/a=b" gives "/a=b".
            line.dataDir = a.section(QLatin1Char('='), 1);
        } else if (a == QLatin1String("--config-dir") && i + 1 < arguments.size()) {
            line.configDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--config-dir="))) {
            line.configDir = a.section(QLatin1Char('='), 1);
        }
    }
    return line;
}

QStringList CommandLine::FolderArguments() const {
    QStringList arguments;
    // Name and value as separate arguments, a form Parse reads back.
    if (!dataDir.isEmpty()) arguments << QStringLiteral("--data-dir") << dataDir;
    if (!configDir.isEmpty()) arguments << QStringLiteral("--config-dir") << configDir;
    return arguments;
}

QString ResolveDataFolder(const CommandLine& line, const QProcessEnvironment& env,
                          const QString& executableFolder) {
    QString folder;
    if (!line.dataDir.isEmpty()) {
        folder = line.dataDir;
    } else if (!env.value(QStringLiteral("OLVANE_HOME")).isEmpty()) {
        folder = env.value(QStringLiteral("OLVANE_HOME"));
    } else if (!executableFolder.isEmpty() &&
               QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("Olvane.ini")))) {
        folder = executableFolder;
    } else {
        folder = homeBased(env, "XDG_DATA_HOME", "/.local/share") + QStringLiteral("/olvane");
    }
    folder = withSlash(folder);
    // Made before returning so later steps can create files in it.
    QDir().mkpath(folder);
    return folder;
}

QString ResolveConfigFolder(const CommandLine& line, const QProcessEnvironment& env) {
    if (!line.configDir.isEmpty())
        return QDir::cleanPath(QFileInfo(line.configDir).absoluteFilePath());
    return QDir::cleanPath(homeBased(env, "XDG_CONFIG_HOME", "/.config"));
}

}  // namespace olvane
