#pragma once
// A window of a feature that lives beside the panel window (the custom keys, the audio
// recorder). The panel window tells it where the panel is and what happened to it; the window
// decides by its own rules whether it shows.

#include <QMargins>
#include <QRect>

namespace olvane {

class PanelToolWindow {
public:
    virtual ~PanelToolWindow() = default;
    // The panel window has its place (or the strip opened or closed): show or hide as wanted.
    // panelFrame is the panel window's frame, frame its window frame's margins; reduced: the
    // strip stands in for the panel; minimized: the panel window is minimised.
    virtual void FollowPanel(const QRect& panelFrame, const QMargins& frame, bool reduced,
                             bool minimized) = 0;
    // The panel window was minimised.
    virtual void PanelMinimized() = 0;
    // The radio is reconfigured or the program closes: hidden, keeping its place.
    virtual void HideWithPanel() = 0;
};

}  // namespace olvane
