#pragma once
// Texts of the string table that take their values as "%s" placeholders, filled in order.

#include <QString>
#include <QStringList>

namespace olvane {

inline QString FillIn(QString text, const QStringList& values) {
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace olvane
