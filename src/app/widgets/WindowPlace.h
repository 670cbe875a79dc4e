#pragma once
// The places of the tool windows (custom keys, audio recorder). A stored place is the window's
// inner rectangle, without the frame the window manager draws around it: that is what every
// window manager puts back exactly where it was, while a frame's size is known only once a
// window is shown (and differs between window managers), so a place taken with the frame
// wanders by the frame's height from one start to the next. A window is put on a screen with
// its frame, moved the least it takes to lie whole on one.

#include <QMargins>
#include <QPoint>

class QWidget;

namespace olvane {

// The frame the window manager draws around a shown window (none before it was shown).
QMargins FrameMargins(const QWidget* window);
// Puts window's inner top-left at place, kept (frame included) on a screen.
void PutWindow(QWidget* window, const QPoint& place, const QMargins& frame);

}  // namespace olvane
