#pragma once
// The places of the tool windows (custom keys, audio recorder), kept as the rest of the program
// keeps its windows': the frame's rectangle, put back with the frame at the same place. A
// window is put on a screen with its frame, moved the least it takes to lie whole on one; a
// frame not drawn yet is reckoned as the panel's, or else as a usual title bar and border.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace olvane {

// The frame the window manager draws around a shown window; an estimate before it has one.
QMargins FrameMargins(const QWidget* window);
// The usable areas of the screens (without panels and docks).
QList<QRect> ScreenAreas();
// Puts window's frame at place, kept (frame included) on a screen.
void PutWindow(QWidget* window, const QPoint& place, const QMargins& frame);
// From a window's showEvent: once it has taken its size, it is kept whole on a screen.
void KeepOnScreenOnceShown(QWidget* window);

}  // namespace olvane
