#pragma once
// The Prompt the running program uses: a message box with the style's icon and buttons.

#include <QList>
#include <QPointer>

#include "base/Prompt.h"

class QMessageBox;

namespace olvane {

class MessageBoxPrompt : public Prompt {
public:
    int Ask(const PromptRequest& request) override;
    // The program is ending on a request from outside (a termination signal): the boxes that
    // are open close with the answer of their Escape key, and a later question gets that
    // answer at once (written to standard error) instead of waiting for a user who may not be
    // there.
    static void DismissAll();

private:
    static QList<QPointer<QMessageBox>>& Open();  // the boxes shown now, the innermost last
    static bool dismissed_;
};

}  // namespace olvane
