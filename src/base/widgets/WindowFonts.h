#pragma once
// The two fonts of the "Setup" dialog: the main one for the panel, the other for the windows
// beside it (the PTT window, the audio recorder, the reduced interface, the custom keys).

#include <QFont>
#include <QWidget>

#include "base/Services.h"

namespace olvane {

inline QFont FontOf(const FontSetting& setting) {
    return QFont(setting.face, setting.size);
}

inline void UseMainFont(QWidget* window, const Services& app) {
    window->setFont(FontOf(app.MainFont()));
}

inline void UseOtherFont(QWidget* window, const Services& app) {
    window->setFont(FontOf(app.OtherFont()));
}

}  // namespace olvane
