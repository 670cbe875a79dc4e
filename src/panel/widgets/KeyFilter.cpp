#include "KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

#include "panel/Panel.h"

namespace olvane {

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        // Every key event reaches each widget up the parent chain; act on it once, at the
        // window it was sent to.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && static_cast<QWidget*>(watched)->hasFocus())
            return panel_.OnKey(key->key(), type == QEvent::KeyPress);
        if (!key->isAutoRepeat() && static_cast<QWidget*>(watched)->isWindow() &&
            !static_cast<QWidget*>(watched)->focusWidget())
            return panel_.OnKey(key->key(), type == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace olvane
