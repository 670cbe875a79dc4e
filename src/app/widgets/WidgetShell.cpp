#include "WidgetShell.h"

#include <QEventLoop>

#include "CDlgLng.h"
#include "PanelWindow.h"
#include "app/Application.h"
#include "panel/Panel.h"
#include "panel/widgets/COlvaneDlg.h"

namespace olvane {

bool WidgetShell::RunLanguageDialog(LanguageChooser& chooser) {
    CDlgLng dialog(chooser, app_);
    return dialog.exec() == QDialog::Accepted;
}

void WidgetShell::RunPanel(Panel& panel, PanelLinks& links, Station* station) {
    PanelWindow shell(panel, links, station);
    COlvaneDlg& window = shell.Window();
    // The panel window is an ordinary top-level window, not an application-modal one: the
    // windows beside it (PTT, custom keys, recorder) are its children and a window manager keeps
    // them above it, which it does not do for a modal window's own group.
    // The panel is on screen as soon as the radio is connected; the opening's synchronisation
    // (its settling pause and its reads) then runs with its progress window over the panel.
    bool shownEarly = false;
    const QMetaObject::Connection showEarly =
        QObject::connect(&panel, &Panel::SchemeChanged, &window, [&window, &shownEarly] {
            if (shownEarly) return;
            shownEarly = true;
            window.ShowPanelState();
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
    // A panel the reduced interface hid during the opening stays hidden until the strip gives
    // way. The run lasts until the shutdown.
    if (!shownEarly) window.show();
    QObject::connect(&window, &COlvaneDlg::StripClosed, &window, [&window, &panel] {
        if (panel.Running()) window.show();
    });
    QEventLoop run;
    QObject::connect(&panel, &Panel::EndModal, &run, &QEventLoop::quit);
    if (panel.Running()) run.exec();
}

}  // namespace olvane
