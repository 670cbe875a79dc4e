#include "WidgetShell.h"

#include <QEventLoop>

#include "CDlgLng.h"
#include "app/Application.h"
#include "panel/Panel.h"
#include "panel/widgets/COlvaneDlg.h"

namespace olvane {

bool WidgetShell::RunLanguageDialog(LanguageChooser& chooser) {
    CDlgLng dialog(chooser, app_);
    return dialog.exec() == QDialog::Accepted;
}

void WidgetShell::RunPanel(Panel& panel) {
    COlvaneDlg window(panel);
    // The panel is on screen as soon as the radio is connected; the opening's synchronisation
    // (its settling pause and its reads) then runs with its progress window over the panel.
    bool shownEarly = false;
    const QMetaObject::Connection showEarly =
        QObject::connect(&panel, &Panel::SchemeChanged, &window, [&window, &shownEarly] {
            if (shownEarly) return;
            shownEarly = true;
            window.ShowPanelState();
            // Modal from the start, as its run will be (exec() keeps a shown window's modality).
            window.setAttribute(Qt::WA_ShowModal, true);
            window.show();
        });
    const bool opened = panel.OnInitDialog();
    QObject::disconnect(showEarly);
    if (!opened) return;
    window.ShowPanelState();
    if (app_.QuitRequested()) {
        panel.Exit();  // a termination signal arrived while the panel was opening
        return;
    }
    // A panel the reduced interface hid during the opening waits for it below.
    if (!shownEarly || window.isVisible()) window.exec();
    window.setAttribute(Qt::WA_ShowModal, false);  // hidden now: later runs are exec()'s own
    // The reduced interface hides the panel, which ends its modal run; the run goes on until
    // the shutdown, the panel shown modally again when the strip gives way.
    while (panel.Running()) {
        QEventLoop wait;
        QObject::connect(&panel, &Panel::EndModal, &wait, &QEventLoop::quit);
        QObject::connect(&window, &COlvaneDlg::StripClosed, &wait, &QEventLoop::quit);
        wait.exec();
        if (panel.Running()) window.exec();
    }
}

}  // namespace olvane
