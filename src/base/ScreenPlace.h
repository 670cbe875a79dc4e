#pragma once
// Where a window restored from the profile goes: a stored place may lie on a screen that is no
// longer there, or let a window that has grown run off the screen's edge. The window is moved
// the least it takes to lie whole on a screen.

#include <QList>
#include <QPoint>
#include <QRect>

namespace olvane {

// The top-left corner for window (its frame included) so that it lies on one of the screens'
// usable areas: the place as it is when it does; otherwise moved into the screen it overlaps
// most (the first screen when it overlaps none). A window larger than the screen keeps its
// top-left corner on it. No screens: the place as it is.
QPoint KeptOnScreen(const QRect& window, const QList<QRect>& screens);

}  // namespace olvane
