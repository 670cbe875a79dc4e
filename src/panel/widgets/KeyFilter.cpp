#include "KeyFilter.h"

#include <QKeyEvent>

#include "panel/Panel.h"

namespace olvane {

int KeyFilter::VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Control:
            return PttControl::kKeyControl;
        case Qt::Key_AltGr:
            return PttControl::kKeyAltGr;
        case Qt::Key_F11:
            return PttControl::kKeyF11;
        case Qt::Key_F12:
            return PttControl::kKeyF12;
        default:
            return 0;
    }
}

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
        // The PTT key comes first and is swallowed.
        if (const int virtualKey = VirtualKeyOf(key->key());
            virtualKey != 0 && panel_.Ptt().OnKey(virtualKey, type == QEvent::KeyPress))
            return true;
        return panel_.OnKey(key->key(), type == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace olvane
