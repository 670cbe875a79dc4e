/*
 * Builds the manual-entry state from the preset value, three button labels and the upper limit,
 * and parses a label back into its number.
 */
#include "ManualInput.h"

#include <algorithm>

namespace olvane {

ManualInput::ManualInput(int v, const QString& lower, const QString& middle, const QString& upper,
                         int upperLimit)
    : value(v),
      digits(static_cast<int>(QString::number(std::max(upperLimit, 1)).size())),
      buttons{lower, middle, upper} {
    limitsText = lower + QStringLiteral(" - ") + upper;
}

int ManualInput::ValueOfButtonText(const QString& text) {
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    // Text with no blank is parsed whole; text that is not a number gives 0.
    return (blank < 0 ? text : text.left(blank)).trimmed().toInt();
}

}  // namespace olvane
