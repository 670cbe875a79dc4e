/*
 * Looks for a module file folder by folder, loads it with dlopen and fetches one symbol; each
 * failure is logged on the modules category and the search moves on.
 */
#include "Modules.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "LogCategories.h"

namespace olvane::Modules {

QStringList Folders() {
    // cleanPath folds the "..", so a program in /usr/bin gives /usr/lib/olvane/modules.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../lib/olvane/modules"))};
}

void* Entry(const QString& fileName, const char* entry, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo(path).isFile()) continue;
        // Loading a module twice gives the same handle; it is never unloaded.
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            qCWarning(lcModules, "the module %s cannot be loaded: %s", qPrintable(path),
                      ::dlerror());
            continue;
        }
        // A module that loads but lacks the entry is passed over; a later folder may still hold
        // one that has it.
        if (void* function = ::dlsym(module, entry)) return function;
        qCWarning(lcModules, "the module %s has no %s", qPrintable(path), entry);
    }
    qCWarning(lcModules, "no module %s in %s", qPrintable(fileName),
              qPrintable(folders.join(QStringLiteral(", "))));
    return nullptr;
}

}  // namespace olvane::Modules
