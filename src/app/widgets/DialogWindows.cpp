#include "DialogWindows.h"

#include <QApplication>

#include "CComSet.h"
#include "CDlgLng.h"
#include "COlvaneSetup.h"
#include "Translation.h"
#include "app/Application.h"
#include "app/ComSetDialog.h"
#include "app/LanguageChooser.h"
#include "app/SetupDialog.h"
#include "audio/widgets/AudioWindows.h"
#include "lists/LimitsDialog.h"
#include "lists/widgets/CLimiti.h"
#include "panel/ManualInput.h"
#include "panel/VfoChoice.h"
#include "panel/widgets/CManualInput.h"
#include "panel/widgets/CSceltaVFO.h"
#include "rig/NoPortWarning.h"
#include "rig/RigConnection.h"
#include "rig/widgets/CNoPort.h"

namespace olvane {

void RegisterDialogWindows(COlvaneApp& app) {
    DialogHost& host = app.Dialogs();
    host.On<LanguageChooser>([&app](LanguageChooser& chooser) {
        CDlgLng window(chooser, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<ManualInput>([](ManualInput& input) {
        CManualInput window(input, QApplication::activeWindow());
        return window.exec();
    });
    host.On<VfoChoice>([&app](VfoChoice& choice) {
        CSceltaVFO window(choice, QApplication::activeWindow());
        TranslateWindow(&window, app.Language());
        return window.exec();
    });
    host.On<LimitsDialog>([&app](LimitsDialog& model) {
        CLimiti window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<ConfigurationRequest>([&app](ConfigurationRequest& request) {
        SetupDialog model(app, SetupDialog::ModelsOf(app), request.restartRequest);
        COlvaneSetup window(model, app, QApplication::activeWindow());
        const int result = window.exec();
        request.restartRequest = model.RestartRequest();
        return result;
    });
    host.On<ComSetDialog>([&app](ComSetDialog& model) {
        CComSet window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<NoPortWarning>([&app](NoPortWarning& warning) {
        CNoPort window(warning, app, QApplication::activeWindow());
        window.exec();
        return window.Choice();
    });
    RegisterAudioWindows(app);
}

}  // namespace olvane
