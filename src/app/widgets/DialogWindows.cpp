/*
 * Connects the core's dialog models to their Qt windows. Each handler registered on the app's
 * DialogHost builds the matching window over the model, parents it to the active window, runs it
 * modally with exec() and returns the result. A repeating timer, started first, watches for a quit
 * request and closes open questions and modal dialogs. Audio windows are registered at the end by
 * RegisterAudioWindows.
 */
#include "DialogWindows.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "CComSet.h"
#include "CDlgLng.h"
#include "CFolderChooser.h"
#include "COlvaneSetup.h"
#include "MessageBoxPrompt.h"
#include "app/Application.h"
#include "app/ComSetDialog.h"
#include "app/LanguageChooser.h"
#include "app/SetupDialog.h"
#include "audio/widgets/AudioWindows.h"
#include "audio/widgets/CPTTSet.h"
#include "base/FolderChoice.h"
#include "base/widgets/Translation.h"
#include "customkeys/CustomKeys.h"
#include "customkeys/widgets/CCustomKeyEdit.h"
#include "links/PlugInManager.h"
#include "links/widgets/CPlugInGest.h"
#include "lists/BandStacking.h"
#include "lists/LimitsDialog.h"
#include "lists/StartupDialog.h"
#include "lists/widgets/CBandStacking.h"
#include "lists/widgets/CLimiti.h"
#include "lists/widgets/CStartup.h"
#include "panel/ManualInput.h"
#include "panel/PttSetDialog.h"
#include "panel/RigConnection.h"
#include "panel/VfoChoice.h"
#include "panel/widgets/CManualInput.h"
#include "panel/widgets/CSceltaVFO.h"
#include "rig/NoPortWarning.h"
#include "rig/widgets/CNoPort.h"
#include "skeds/SkedRangeDeletion.h"
#include "skeds/SkedRecurrence.h"
#include "skeds/widgets/CSkedRicorsivo.h"
#include "skeds/widgets/CSkedsCancella.h"

namespace olvane {

namespace {
// Polling period for the quit request, so a dialog closes at most about this long after the
// request.
constexpr int kQuitWatchMs = 100;
}

void RegisterDialogWindows(COlvaneApp& app) {
    // A quit request from outside (a termination signal) ends every question and modal
    // dialog, whatever the program is doing, so that nothing holds its orderly end; one opened
    // after it closes as well.
    auto* quitWatch = new QTimer(qApp);
    quitWatch->setInterval(kQuitWatchMs);
    QObject::connect(quitWatch, &QTimer::timeout, quitWatch, [&app] {
        if (!app.QuitRequested()) return;
        // Message boxes are dismissed first, so each returns its Escape answer and later questions
        // return at once. Then every modal dialog still visible is rejected.
        MessageBoxPrompt::DismissAll();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window);
                dialog && dialog->isVisible() && dialog->isModal())
                dialog->reject();
    });
    quitWatch->start();
    DialogHost& host = app.Dialogs();
    // Windows are stack objects, destroyed when the handler returns. The captured app must outlive
    // these registrations and the timer.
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
        // CSceltaVFO is not given the app, so its translation is applied here.
        TranslateWindow(&window, app.Language());
        return window.exec();
    });
    host.On<BandStackingChoice>([&app](BandStackingChoice& choice) {
        CBandStacking window(choice, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<LimitsDialog>([&app](LimitsDialog& model) {
        CLimiti window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<ConfigurationRequest>([&app](ConfigurationRequest& request) {
        // A fresh SetupDialog is built for each request and seeded with the caller's restart
        // request. The model's restart request is copied back whatever exec returns, so a change
        // made before Cancel still reaches the caller.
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
    host.On<StartupDialog>([&app](StartupDialog& model) {
        CStartup window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<PlugInManager>([&app](PlugInManager& model) {
        CPlugInGest window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<SkedRangeDeletion>([&app](SkedRangeDeletion& model) {
        CSkedsCancella window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<SkedRecurrence>([&app](SkedRecurrence& model) {
        CSkedRicorsivo window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<FolderChoice>([&app](FolderChoice& choice) {
        CFolderChooser window(choice, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<PttSetDialog>([&app](PttSetDialog& model) {
        CPTTSet window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<NoPortWarning>([&app](NoPortWarning& warning) {
        CNoPort window(warning, app, QApplication::activeWindow());
        // The result here is the window's own choice, not exec()'s return value.
        window.exec();
        return window.Choice();
    });
    host.On<CustomKeyEditor>([&app](CustomKeyEditor& model) {
        CCustomKeyEdit window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    RegisterAudioWindows(app);
}

}  // namespace olvane
