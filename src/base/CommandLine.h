#pragma once
// What the program takes from its command line and environment: the restart hand-over flag,
// the folders that stand for the Windows program folder and the registry profile, and the
// requests for the version and the usage, which are answered before anything else starts.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace olvane {

struct CommandLine {
    bool restart = false;  // "--Restart" anywhere, case-sensitive
    QString dataDir;       // --data-dir DIR
    QString configDir;     // --config-dir DIR
    bool version = false;  // --version
    bool help = false;     // --help or -h

    static CommandLine Parse(const QStringList& arguments);
    // The arguments that hand the same folders on to a successor.
    QStringList FolderArguments() const;
    // What --version or --help prints on standard output; empty when neither was given.
    QString InformationText() const;
};

// The data folder, always with a trailing '/': --data-dir, else OLVANE_HOME, else the
// executable's folder when it holds "Olvane.ini" (a portable install), else
// $XDG_DATA_HOME/olvane (~/.local/share/olvane). The folder is created when missing.
QString ResolveDataFolder(const CommandLine& line, const QProcessEnvironment& env,
                          const QString& executableFolder);
// The folder that holds the registry stand-in ("ZZ9VXN/..."): --config-dir, else
// $XDG_CONFIG_HOME, else ~/.config.
QString ResolveConfigFolder(const CommandLine& line, const QProcessEnvironment& env);

}  // namespace olvane
