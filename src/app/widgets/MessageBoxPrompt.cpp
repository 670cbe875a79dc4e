/*
 * Turns a PromptRequest into a QMessageBox. The style's icon bits and button bits pick the icon
 * and the standard buttons, and the clicked button maps back to its IDOK-style answer. Open boxes
 * are tracked so DismissAll can reject them; after that, Ask shows no more boxes.
 */
#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "app/Application.h"

namespace olvane {

namespace {

// Icon bits that match no case give no icon.
QMessageBox::Icon iconOf(unsigned style) {
    switch (style & mb::kIconMask) {
        case mb::kIconError:
            return QMessageBox::Critical;
        case mb::kIconQuestion:
            return QMessageBox::Question;
        case mb::kIconWarning:
            return QMessageBox::Warning;
        case mb::kIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

// Button bits that match no case give a single OK button.
QList<Choice> choicesOf(unsigned style) {
    switch (style & mb::kButtonMask) {
        case mb::kOkCancel:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case mb::kYesNoCancel:
            return {{QMessageBox::Yes, IDYES},
                    {QMessageBox::No, IDNO},
                    {QMessageBox::Cancel, IDCANCEL}};
        case mb::kYesNo:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

}  // namespace

int MessageBoxPrompt::Ask(const PromptRequest& request) {
    if (dismissed_) {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        return EscapeAnswer(request.style);
    }
    QMessageBox box(iconOf(request.style), COlvaneApp::ProgramTitle(), request.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<Choice> choices = choicesOf(request.style);
    for (const Choice& c : choices) box.addButton(c.button);
    const int defaultAnswer = DefaultAnswer(request.style);
    const int escapeAnswer = EscapeAnswer(request.style);
    // Default and Escape are set only when the style's answers are among the buttons shown.
    for (const Choice& c : choices) {
        if (c.answer == defaultAnswer) box.setDefaultButton(c.button);
        if (c.answer == escapeAnswer) box.setEscapeButton(box.button(c.button));
    }
    Open().append(&box);
    box.exec();
    Open().removeAll(&box);
    // A box closed without a listed button, such as one rejected by DismissAll, finds no match and
    // falls through to the Escape answer.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == clicked) return c.answer;
    return escapeAnswer;
}

bool MessageBoxPrompt::dismissed_ = false;

QList<QPointer<QMessageBox>>& MessageBoxPrompt::Open() {
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

void MessageBoxPrompt::DismissAll() {
    dismissed_ = true;
    // Closed from the innermost out; each returns its Escape answer.
    const QList<QPointer<QMessageBox>> boxes = Open();
    for (qsizetype i = boxes.size() - 1; i >= 0; --i)
        if (boxes[i]) boxes[i]->reject();
}

}  // namespace olvane
