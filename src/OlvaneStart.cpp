// OlvaneStart: lists the hamlib libraries it finds (the system's and those built by the user
// under "<data folder>/hamlib/*/" or /usr/local/lib), lets the user choose one, records the
// choice in "HamLibD" and starts olvane with that library first on the library path.
//
//   OlvaneStart [--data-dir DIR] [--config-dir DIR]

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QProcess>

#include "base/CommandLine.h"
#include "base/Ini.h"
#include "base/LogCategories.h"
#include "base/widgets/ProgramIcon.h"
#include "starter/HamlibVersions.h"

using namespace olvane;

// The data folder comes from the command line, the environment, or the starter's own folder, and
// both the library search and the settings file depend on it.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OlvaneStart"));
    ApplyProgramIcon();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const CommandLine line = CommandLine::Parse(QApplication::arguments());
    const QString starterFolder = QApplication::applicationDirPath();
    const QString dataFolder = ResolveDataFolder(line, env, starterFolder);

    const QList<HamlibLibrary> libraries = HamlibVersions::Find(dataFolder);
    CIni ini(QDir(dataFolder).filePath(QStringLiteral("Olvane.ini")));
    QStringList items;
    // Items are built in the list's order, so an item's index is the index of its library in
    // libraries.
    for (int i = 0; i < libraries.size(); ++i) {
        const HamlibLibrary& library = libraries[i];
        const QString version = library.version.isEmpty() ? QStringLiteral("?") : library.version;
        // An empty path marks the system's library; an empty version is shown as "?".
        items << (library.path.isEmpty()
                      ? QStringLiteral("System: ") + version
                      : version + QStringLiteral("  (") + library.path + QLatin1Char(')'));
    }
    int chosen = HamlibVersions::Recorded(ini, static_cast<int>(libraries.size()));
    bool ok = false;
    const QString item =
        QInputDialog::getItem(nullptr, QStringLiteral("Olvane"), QStringLiteral("HamLib library:"),
                              items, chosen, false, &ok);
    // When the dialog is cancelled, ok stays false and the recorded choice is used unchanged,
    // without being written again.
    if (ok) {
        chosen = static_cast<int>(items.indexOf(item));
        HamlibVersions::Record(ini, chosen);
    }

    // Without olvane's executable nothing is started and the starter exits with 1.
    const QString program = HamlibVersions::ProgramPath(starterFolder, dataFolder);
    if (program.isEmpty()) {
        qCCritical(lcStart, "olvane was not found beside %s or in %s", qPrintable(starterFolder),
                   qPrintable(dataFolder));
        return 1;
    }
    QProcess olvane;
    olvane.setProcessEnvironment(HamlibVersions::Environment(libraries[chosen], env));
    olvane.setProgram(program);
    olvane.setArguments(HamlibVersions::Arguments(dataFolder, line.configDir));
    olvane.setWorkingDirectory(dataFolder);
    // The starter does not wait: it exits with 0 once olvane is running, and with 1 if the process
    // could not be started.
    return olvane.startDetached() ? 0 : 1;
}
