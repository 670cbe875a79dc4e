#pragma once
// The windows start-up runs: the language dialog and the panel, shown for real.

#include "app/ShellUi.h"

namespace olvane {

class COlvaneApp;

class WidgetShell : public ShellUi {
public:
    explicit WidgetShell(COlvaneApp& app) : app_(app) {}
    bool RunLanguageDialog(LanguageChooser& chooser) override;
    void RunPanel(Panel& panel, PanelLinks& links, Station* station) override;

private:
    COlvaneApp& app_;
};

}  // namespace olvane
