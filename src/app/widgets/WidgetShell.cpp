#include "WidgetShell.h"

#include "CDlgLng.h"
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
    window.exec();
}

}  // namespace olvane
