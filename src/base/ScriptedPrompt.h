#pragma once
// A Prompt that answers from a script instead of showing anything: tests queue the answers
// they want and read back every text that was asked. An unscripted question gets the default
// button's answer and is remembered as unexpected.

#include <QList>
#include <QString>
#include <deque>

#include "Prompt.h"

namespace olvane {

class ScriptedPrompt : public Prompt {
public:
    void Answer(int answer) { answers_.push_back(answer); }
    // Log every question and its answer (category olvane.script, info level).
    void SetEcho(bool echo) { echo_ = echo; }
    int Ask(const PromptRequest& request) override;

    const QList<PromptRequest>& Asked() const { return asked_; }
    int Unexpected() const { return unexpected_; }
    bool AskedText(const QString& fragment) const;
    void Clear();

private:
    std::deque<int> answers_;
    QList<PromptRequest> asked_;
    int unexpected_ = 0;
    bool echo_ = false;
};

}  // namespace olvane
