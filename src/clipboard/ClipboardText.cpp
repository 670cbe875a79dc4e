#include "ClipboardText.h"

#include <cmath>

namespace olvane {

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}  // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') ||
                     (text.at(i) >= QLatin1Char('\t') && text.at(i) <= QLatin1Char('\r'))))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text.at(i))) ++i, ++digits;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text.at(i))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) ++i;
        if (i < n && isDigit(text.at(i))) {
            while (i < n && isDigit(text.at(i))) ++i;
            end = i;
        }
    }
    return text.mid(start, end - start).toLatin1().toDouble();
}

ClipboardAction ReadClipboardText(const QString& text, const ClipboardRules& rules) {
    // The PTT texts come before any number, so a PTT text that begins with digits never tunes.
    // An empty PTT text matches nothing (every text would begin with it).
    if (!rules.pttOn.isEmpty() && text.startsWith(rules.pttOn, Qt::CaseSensitive))
        return {ClipboardAction::kKey};
    if (!rules.pttOff.isEmpty() && text.startsWith(rules.pttOff, Qt::CaseSensitive))
        return {ClipboardAction::kUnkey};

    double value = 0;
    if (rules.decimal == '.') {
        value = LeadingNumber(text);
    } else {
        // Only digits and the decimal character count; everything else (blanks, signs, points,
        // letters, group separators) is dropped.
        QString number;
        const ushort decimal = static_cast<unsigned char>(rules.decimal);
        for (QChar c : text) {
            if (c.unicode() == decimal)
                number += QLatin1Char('.');
            else if (isDigit(c))
                number += c;
        }
        value = LeadingNumber(number);
    }
    const double x = rules.factor * value;
    if (!std::isfinite(x) || x < rules.lower || x > rules.upper) return {};
    return {ClipboardAction::kTune, static_cast<int>(std::trunc(x))};
}

}  // namespace olvane
