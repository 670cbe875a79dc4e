#pragma once
// The windows that start-up runs before and around the panel. The window layer shows real
// dialogs; tests put in their own answers.

namespace olvane {

class LanguageChooser;
class Panel;
class PanelLinks;
class Station;

class ShellUi {
public:
    virtual ~ShellUi() = default;
    // The language dialog; true when the user chose a language with "Ok".
    virtual bool RunLanguageDialog(LanguageChooser& chooser) = 0;
    // Runs the panel modally with what attaches to it (station: the station functions, when
    // they run); returns when the panel's run has ended.
    virtual void RunPanel(Panel& panel, PanelLinks& links, Station* station) = 0;
};

}  // namespace olvane
