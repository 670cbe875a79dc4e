#include "DialogWindows.h"

#include <QApplication>

#include "CDlgLng.h"
#include "app/Application.h"
#include "app/LanguageChooser.h"
#include "rig/NoPortWarning.h"
#include "rig/widgets/CNoPort.h"

namespace olvane {

void RegisterDialogWindows(COlvaneApp& app) {
    DialogHost& host = app.Dialogs();
    host.On<LanguageChooser>([&app](LanguageChooser& chooser) {
        CDlgLng window(chooser, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<NoPortWarning>([&app](NoPortWarning& warning) {
        CNoPort window(warning, app, QApplication::activeWindow());
        window.exec();
        return window.Choice();
    });
}

}  // namespace olvane
