#include "InputGate.h"

#include <QKeyEvent>

#include "KeyFilter.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
// The tuning keys add up their steps; the PTT key always keys.
bool passesThrough(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return (key >= Qt::Key_F2 && key <= Qt::Key_F9) || KeyFilter::VirtualKeyOf(key) != 0;
}
}  // namespace

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    if (!watched->isWidgetType() || !panel_.Requests().Busy()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!guarded_ || widget->window() != guarded_) return false;
    if (always_ && (widget == always_ || always_->isAncestorOf(widget))) return false;
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && passesThrough(event)) return false;
    return true;
}

}  // namespace olvane
