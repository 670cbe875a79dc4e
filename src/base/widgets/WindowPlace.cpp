/*
 * Works out a window's frame and moves windows so the frame lies on a screen, handing the frame
 * rectangle and every screen's available area to KeptOnScreen.
 */
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "base/ScreenPlace.h"

namespace olvane {

QMargins FrameMargins(const QWidget* window) {
    const QMargins estimate(2, 30, 2, 2);
    if (!window || !window->isVisible()) return estimate;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // geometry() is the client area and frameGeometry() includes the decoration; when the two
    // coincide the margins are all zero and the estimate is used instead.
    return frame.isNull() ? estimate : frame;
}

QList<QRect> ScreenAreas() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    return screens;
}

void PutWindow(QWidget* window, const QPoint& place, const QMargins& frame) {
    const QRect outer(place, window->size().grownBy(frame));
    window->move(KeptOnScreen(outer, ScreenAreas()));
}

void KeepOnScreenOnceShown(QWidget* window) {
    // Its layout settles as it shows (it may grow): looked at again once that is done.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible()) return;
        const QRect outer(window->pos(), window->size().grownBy(FrameMargins(window)));
        const QPoint at = KeptOnScreen(outer, ScreenAreas());
        if (at != outer.topLeft()) window->move(at);
    });
}

}  // namespace olvane
