#pragma once
// What the program takes from its command line and environment: the restart hand-over flag and
// the folders that stand for the Windows program folder and the registry profile.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace olvane {

struct CommandLine {
    bool restart = false;  // "--Restart" anywhere, case-sensitive
    QString dataDir;       // --data-dir DIR
    QString configDir;     // --config-dir DIR

    static CommandLine Parse(const QStringList& arguments);
    // The arguments that hand the same folders on to a successor.
    QStringList FolderArguments() const;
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
