#pragma once
// The Prompt the running program uses: a message box with the style's icon and buttons. Once
// dismissed (the program is ending), a question is written to standard error instead.

#include <QList>
#include <QPointer>

#include "app/Prompt.h"

class QMessageBox;

namespace olvane {

class MessageBoxPrompt : public Prompt {
public:
    int Ask(const PromptRequest& request) override;
    void Dismiss() override;

private:
    QList<QPointer<QMessageBox>> open_;  // the boxes shown now, the innermost last
    bool dismissed_ = false;
};

}  // namespace olvane
