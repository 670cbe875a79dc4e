/*
 * Measures the frame a window manager has drawn around a shown window and places a window so that
 * the window and its frame lie on a screen, while the point it is given stays the inner top-left
 * corner.
 */
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "app/ScreenPlace.h"

namespace olvane {

QMargins FrameMargins(const QWidget* window) {
    if (!window || !window->isVisible()) return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void PutWindow(QWidget* window, const QPoint& place, const QMargins& frame) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    // The screens are checked against the outer rectangle. For example, place (100,50), size
    // 300x200 and frame 5,30,5,5 give an outer rectangle at (95,20) of 310x235. Adding the frame's
    // left and top back puts the inner corner at place.
    const QRect outer = QRect(place, window->size()).marginsAdded(frame);
    const QPoint at = KeptOnScreen(outer, screens) + QPoint(frame.left(), frame.top());
    window->setGeometry(QRect(at, window->size()));
}

}  // namespace olvane
