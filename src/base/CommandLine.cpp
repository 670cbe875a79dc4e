/*
 * Reads the program's arguments into a CommandLine and writes the folder options back out for a
 * successor process. It also produces the help and version text and resolves the data and
 * configuration folders. For each folder, an explicit option beats the environment, and the
 * environment beats the built-in default.
 */
#include "CommandLine.h"

#include <hamlib/rig.h>

#include <QDir>
#include <QFileInfo>

namespace olvane {

namespace {
// Makes the path absolute against the current directory, cleans it and adds one '/': run from
// /home/u, "data/../x" becomes "/home/u/x/".
QString withSlash(QString path) {
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

// When the variable is empty or unset, HOME is used instead, or Qt's home path when HOME is
// absent, followed by fallback; a HOME that is set but empty gives fallback alone, such as
// "/.config".
QString homeBased(const QProcessEnvironment& env, const char* variable, const char* fallback) {
    const QString value = env.value(QString::fromLatin1(variable));
    if (!value.isEmpty()) return value;
    return env.value(QStringLiteral("HOME"), QDir::homePath()) + QString::fromLatin1(fallback);
}
}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    CommandLine line;
    // Index 0, the program name, is skipped; unknown arguments are ignored, and a repeated option
    // keeps its last value.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--Restart")) {
            line.restart = true;
        } else if (a == QLatin1String("--data-dir") && i + 1 < arguments.size()) {
            line.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // section keeps everything after the first '=', so "--data-dir=a=b" gives "a=b";
            // "--data-dir=" gives an empty value, which counts as not given.
            line.dataDir = a.section(QLatin1Char('='), 1);
        } else if (a == QLatin1String("--config-dir") && i + 1 < arguments.size()) {
            line.configDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--config-dir="))) {
            line.configDir = a.section(QLatin1Char('='), 1);
        } else if (a == QLatin1String("--version")) {
            line.version = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            line.help = true;
        }
    }
    return line;
}

QStringList CommandLine::FolderArguments() const {
    QStringList arguments;
    // The two-argument form is written, which Parse reads back to the same folders.
    if (!dataDir.isEmpty()) arguments << QStringLiteral("--data-dir") << dataDir;
    if (!configDir.isEmpty()) arguments << QStringLiteral("--config-dir") << configDir;
    return arguments;
}

QString CommandLine::InformationText() const {
    // Help wins when both help and version were asked for.
    if (help) {
        return QStringLiteral(
            "Usage: olvane [--data-dir DIR] [--config-dir DIR]\n"
            "       olvane --version | --help\n"
            "\n"
            "Controls a transceiver over its CAT link through hamlib.\n"
            "\n"
            "  --data-dir DIR    the data folder: Olvane.ini, the lists, recordings and the trace\n"
            "                    (default $OLVANE_HOME, else the program's folder when it holds\n"
            "                    Olvane.ini, else $XDG_DATA_HOME/olvane)\n"
            "  --config-dir DIR  the folder of the per-user profile ZZ9VXN/Olvane.reg\n"
            "                    (default $XDG_CONFIG_HOME, else ~/.config)\n"
            "  --version         print the version and exit\n"
            "  -h, --help        print this help and exit\n"
            "\n"
            "Messages on standard error: QT_LOGGING_RULES=\"olvane.*=true\" shows them all.\n"
            "Folders, ports, signals and environment: see olvane(1).\n");
    }
    if (version) {
        return QStringLiteral("olvane " OLVANE_VERSION "\n") + QString::fromLatin1(hamlib_version) +
               QLatin1Char('\n');
    }
    return {};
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
    // The result of mkpath is not checked; the folder is returned even when it could not be
    // created.
    QDir().mkpath(folder);
    return folder;
}

// Unlike the data folder, this folder gets no trailing '/' and is not created here.
QString ResolveConfigFolder(const CommandLine& line, const QProcessEnvironment& env) {
    if (!line.configDir.isEmpty())
        return QDir::cleanPath(QFileInfo(line.configDir).absoluteFilePath());
    return QDir::cleanPath(homeBased(env, "XDG_CONFIG_HOME", "/.config"));
}

}  // namespace olvane
