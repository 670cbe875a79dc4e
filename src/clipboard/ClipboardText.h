#pragma once
// What a new clipboard text asks of the panel: key or unkey the transmitter (the text begins
// with a PTT text), tune to a frequency (a number that, times the factor, lies within the
// tuning limits), or nothing. Pure; ClipboardHook acts on the answer.

#include <QString>

namespace olvane {

struct ClipboardRules {
    double factor = 1000;  // the number times the factor is hertz
    char decimal = '.';    // the character that separates the decimals in the text
    QString pttOn;         // a text beginning with this keys (empty: no text keys)
    QString pttOff;
    int lower = 30000;  // tuning limits, both included
    int upper = 469999999;
};

struct ClipboardAction {
    enum Kind { kNothing, kKey, kUnkey, kTune };
    Kind kind = kNothing;
    int hertz = 0;  // kTune
    bool operator==(const ClipboardAction& o) const { return kind == o.kind && hertz == o.hertz; }
};

ClipboardAction ReadClipboardText(const QString& text, const ClipboardRules& rules);

// The number at the start of text as the standard string-to-double conversion reads it:
// leading white space, an optional sign, digits, an optional "." with decimals and an optional
// exponent; 0 when there is none. Never depends on the locale.
double LeadingNumber(const QString& text);

}  // namespace olvane
