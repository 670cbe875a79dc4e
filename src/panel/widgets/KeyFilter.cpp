#include "KeyFilter.h"

#include <QKeyEvent>

#include "panel/Panel.h"

namespace olvane {

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An unused key event travels up the parent chain and passes here once per widget:
        // act on it the first time only.
        const Seen seen{key, key->timestamp(), type};
        if (seen == last_) return false;
        last_ = seen;
        if (key->isAutoRepeat()) return false;
        return panel_.OnKey(key->key(), type == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace olvane
