#include "ScreenPlace.h"

#include <algorithm>

namespace olvane {

namespace {
qint64 area(const QRect& r) {
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}

// The start of a span of length inside [low, low + room): moved the least, its start kept in.
int into(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}
}  // namespace

QPoint KeptOnScreen(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty()) return window.topLeft();
    const QRect* best = &screens.first();
    qint64 overlap = -1;
    for (const QRect& screen : screens) {
        if (screen.contains(window)) return window.topLeft();
        const qint64 a = area(screen.intersected(window));
        if (a > overlap) {
            overlap = a;
            best = &screen;
        }
    }
    return {into(window.left(), window.width(), best->left(), best->width()),
            into(window.top(), window.height(), best->top(), best->height())};
}

}  // namespace olvane
