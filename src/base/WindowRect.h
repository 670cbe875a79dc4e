#pragma once
// The last reported state of a window, and its rectangle kept in the profile as four keys
// (<prefix>Top, Bottom, Left and Right) while it shows in its normal size.

#include <QRect>
#include <QString>

#include "CustomWinApp.h"

namespace olvane {

struct WindowRect {
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    QRect rect;

    void Set(bool isVisible, bool isMinimized, bool isMaximized, const QRect& r) {
        visible = isVisible;
        minimized = isMinimized;
        maximized = isMaximized;
        rect = r;
    }
    // Nothing is written for a hidden, minimised or maximised window.
    void Save(CMyCustomWinApp& profile, const QString& section, const QString& prefix) const {
        if (!visible || minimized || maximized) return;
        profile.WriteProfileInt(section, prefix + QStringLiteral("Top"), rect.top());
        profile.WriteProfileInt(section, prefix + QStringLiteral("Bottom"),
                                rect.top() + rect.height());
        profile.WriteProfileInt(section, prefix + QStringLiteral("Left"), rect.left());
        profile.WriteProfileInt(section, prefix + QStringLiteral("Right"),
                                rect.left() + rect.width());
    }
};

}  // namespace olvane
