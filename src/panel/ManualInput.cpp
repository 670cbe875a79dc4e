#include "ManualInput.h"

namespace olvane {

ManualInput::ManualInput(int v, const QString& lower, const QString& middle, const QString& upper)
    : value(v), buttons{lower, middle, upper} {
    limitsText = lower + QStringLiteral(" - ") + upper;
}

int ManualInput::ValueOfButtonText(const QString& text) {
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    return (blank < 0 ? text : text.left(blank)).trimmed().toInt();
}

}  // namespace olvane
