#include "WidgetShell.h"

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
    if (!panel.OnInitDialog()) return;
    window.ShowPanelState();
    if (app_.QuitRequested()) {
        panel.Exit();  // a termination signal arrived while the panel was opening
        return;
    }
    window.exec();
}

}  // namespace olvane
