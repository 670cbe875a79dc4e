#pragma once
// Waits during which events keep being handled (timers tick, requests arrive, windows repaint),
// and the count of such waits open on the window thread. Work that must not start inside another
// operation (a poll, a queued request, the shutdown) checks NestedWaitDepth() first: a nested
// event loop is the only way it could run in the middle of something else.

namespace olvane {

// A wait of some milliseconds; it ends early when the given flag turns true (the program is
// closing).
void WaitProcessingEvents(int ms, const bool* endEarly = nullptr);

// How many event waits, radio waits, questions and modal dialogs are open on this thread.
int NestedWaitDepth();
// How many of them wait for a person (a question or a modal dialog): they end only when someone
// answers, which may be never.
int PersonWaitDepth();

// Marks a nested event loop for as long as it lives.
class NestedWait {
public:
    enum Kind { kTimed, kPerson };
    explicit NestedWait(Kind kind = kTimed);
    ~NestedWait();
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

private:
    Kind kind_;
};

}  // namespace olvane
