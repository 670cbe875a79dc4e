#include "Progress.h"

#include <QCoreApplication>

#include "EventWait.h"

namespace olvane {

bool Progress::OpenProgress(const QString& caption) {
    caption_ = caption;
    abort_ = false;
    open_ = true;
    emit Opened();
    return open_;
}

void Progress::SetProgressRange(int lower, int upper, const QString& label) {
    lower_ = lower;
    upper_ = upper;
    label_ = label;
    emit Changed();
}

void Progress::SetProgressStep(int step) {
    step_ = step;
}

void Progress::LetEventsRun() {
    // The sequence is in the middle of its work: what runs now (the timer's tick, the Abort
    // button) sees an operation in progress, so a request from another program waits for the
    // sequence to end instead of running (and closing this window) in the middle of it.
    NestedWait nested;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (hook_) hook_(*this);
}

void Progress::SetProgressPosition(int n) {
    LetEventsRun();
    position_ = n;
    const QString text =
        label_.isEmpty() ? QString::number(n) : QStringLiteral("%1 : %2").arg(label_).arg(n);
    if (text != text_) text_ = text;
    emit Changed();
}

bool Progress::AbortRequested() {
    LetEventsRun();
    const bool requested = abort_;
    abort_ = false;
    return requested;
}

void Progress::CloseProgress() {
    if (!open_) return;
    open_ = false;
    emit Closed();
}

}  // namespace olvane
