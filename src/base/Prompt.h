#pragma once
// The one door through which every message box and question reaches the user. The core asks a
// Prompt; the window layer shows a message box, tests answer from a script (ScriptedPrompt).
// Styles and answers use the message-box values the program's texts were written for.

#include <QString>

namespace olvane {

namespace mb {
// Buttons
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kButtonMask = 0xF;
// Icons
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kIconMask = 0xF0;
// Default button (the first one unless given)
constexpr unsigned kDefaultButton2 = 0x100;
constexpr unsigned kDefaultButton3 = 0x200;
constexpr unsigned kDefaultMask = 0xF00;
}  // namespace mb

// Answers
enum PromptAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct PromptRequest {
    QString text;    // already translated
    unsigned style;  // buttons | icon | default button
};

class Prompt {
public:
    virtual ~Prompt() = default;
    // Shows the text with the style's icon and buttons and returns the answer.
    virtual int Ask(const PromptRequest& request) = 0;

    // The answer that the default button gives (also when the box is closed with Return).
    static int DefaultAnswer(unsigned style);
    // The answer of closing the box with Escape or its close box.
    static int EscapeAnswer(unsigned style);
};

}  // namespace olvane
