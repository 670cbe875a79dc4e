#include "DialogWindows.h"

#include <QApplication>

#include "app/Application.h"
#include "rig/NoPortWarning.h"
#include "rig/widgets/CNoPort.h"

namespace olvane {

void RegisterDialogWindows(COlvaneApp& app) {
    DialogHost& host = app.Dialogs();
    host.On<NoPortWarning>([&app](NoPortWarning& warning) {
        CNoPort window(warning, app, QApplication::activeWindow());
        window.exec();
        return window.Choice();
    });
}

}  // namespace olvane
