#pragma once
// A value of a profile file lives on one line: a line break inside a text would end the value
// and let the rest be read as further keys, so it is stored as a blank instead.

#include <QString>

namespace olvane {

inline QString singleLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace olvane
