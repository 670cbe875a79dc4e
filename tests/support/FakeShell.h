#pragma once
// A ShellUi for tests: it answers the language dialog as told and runs the panel without a
// window (opening, an optional action, then "Exit").

#include <functional>

#include "app/LanguageChooser.h"
#include "app/ShellUi.h"
#include "panel/Panel.h"

namespace olvane::test {

class FakeShell : public ShellUi {
public:
    QString chooseLanguage;  // entry to choose; empty: "Abort"
    bool languageDialogShown = false;
    QStringList languageEntries;
    bool panelRan = false;
    bool panelOpened = false;
    std::function<void(Panel&)> whilePanelRuns;

    bool RunLanguageDialog(LanguageChooser& chooser) override {
        languageDialogShown = true;
        languageEntries = chooser.Entries();
        if (chooseLanguage.isEmpty()) return false;
        chooser.Select(static_cast<int>(chooser.Entries().indexOf(chooseLanguage)));
        return chooser.Accept();
    }

    void RunPanel(Panel& panel, PanelLinks& /*links*/, Station* /*station*/) override {
        panelRan = true;
        panelOpened = panel.OnInitDialog();
        if (!panelOpened) return;
        if (whilePanelRuns) whilePanelRuns(panel);
        panel.Exit();
    }
};

}  // namespace olvane::test
