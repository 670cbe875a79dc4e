/*
 * Fill replaces the %s and %d placeholders in order with the given values, and Format translates
 * the text before filling it. Example: "%d of %s" with {"3", "5"} gives "3 of 5".
 */
#include "AudioText.h"

#include <QRegularExpression>

#include "base/Services.h"

namespace olvane::AudioText {

QString Fill(QString text, const QStringList& values) {
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    qsizetype from = 0;
    for (const QString& value : values) {
        const QRegularExpressionMatch m = placeholder.match(text, from);
        if (!m.hasMatch()) break;
        // The search resumes after the inserted value, so a value containing "%s" is never
        // replaced itself; surplus values are ignored, surplus placeholders stay.
        text.replace(m.capturedStart(), 2, value);
        from = m.capturedStart() + value.size();
    }
    return text;
}

QString Format(const Services& app, const char* text, const QStringList& values) {
    return Fill(app.Translate(QString::fromUtf8(text)), values);
}

QString Format(const Services& app, const char* text, int value) {
    return Format(app, text, QStringList{QString::number(value)});
}

}  // namespace olvane::AudioText
