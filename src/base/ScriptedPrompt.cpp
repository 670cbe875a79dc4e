/*
 * Answers each question from a queue filled beforehand and records every request so tests can
 * check what was asked; Clear resets queue, record and count.
 */
#include "ScriptedPrompt.h"

#include "LogCategories.h"

namespace olvane {

int ScriptedPrompt::Ask(const PromptRequest& request) {
    asked_.append(request);
    // An empty queue falls back to the default button's answer and counts the question as
    // unexpected.
    int answer = DefaultAnswer(request.style);
    if (answers_.empty()) {
        ++unexpected_;
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (echo_) {
        qCInfo(lcScript, "prompt (style 0x%x, answer %d): %s", request.style, answer,
               request.text.toLocal8Bit().constData());
    }
    return answer;
}

bool ScriptedPrompt::AskedText(const QString& fragment) const {
    for (const PromptRequest& request : asked_)
        if (request.text.contains(fragment)) return true;
    return false;
}

void ScriptedPrompt::Clear() {
    answers_.clear();
    asked_.clear();
    unexpected_ = 0;
}

}  // namespace olvane
