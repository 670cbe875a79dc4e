#pragma once
// The Prompt the running program uses: a message box with the style's icon and buttons.

#include "app/Prompt.h"

namespace olvane {

class MessageBoxPrompt : public Prompt {
public:
    int Ask(const PromptRequest& request) override;
};

}  // namespace olvane
