#include "PrinterModule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/LogCategories.h"

namespace olvane::PrinterModule {

namespace {
constexpr char kFileName[] = "olvane-print.so";
constexpr char kEntry[] = "olvane_choose_printer";
}  // namespace

QStringList Folders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir::cleanPath(program + QStringLiteral("/../lib/olvane/modules"))};
}

ChooseFunction Load(const QStringList& folders) {
    static ChooseFunction loaded = nullptr;
    if (loaded) return loaded;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QLatin1String(kFileName));
        if (!QFileInfo(path).isFile()) continue;
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            qCWarning(lcModules, "the printer module %s cannot be loaded: %s", qPrintable(path),
                      ::dlerror());
            continue;
        }
        loaded = reinterpret_cast<ChooseFunction>(::dlsym(module, kEntry));
        if (loaded) return loaded;
        qCWarning(lcModules, "the printer module %s has no %s", qPrintable(path), kEntry);
    }
    qCWarning(lcModules, "no printer module (%s) in %s: printing is not available", kFileName,
              qPrintable(folders.join(QStringLiteral(", "))));
    return nullptr;
}

std::unique_ptr<PrintSurface> ChoosePrinter(QWidget* parent) {
    const ChooseFunction choose = Load();
    return std::unique_ptr<PrintSurface>(choose ? choose(parent) : nullptr);
}

}  // namespace olvane::PrinterModule
