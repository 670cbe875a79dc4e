#include "Companion.h"

#include <QFileInfo>
#include <QProcess>

namespace olvane {

bool StartCompanion(const QString& programFolder, const QString& name,
                    const QStringList& arguments) {
    const QFileInfo program(programFolder + name);
    if (!program.isFile() || !program.isExecutable()) return false;
    return QProcess::startDetached(program.absoluteFilePath(), arguments, programFolder);
}

}  // namespace olvane
