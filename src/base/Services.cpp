/*
 * Text and font services of the shared Services object. A numbered text is taken from the string
 * table and passed through the language table; a message goes to the prompt while a NestedWait is
 * held. FormatText builds on LoadText and fills in "%1" and "%2". The two fonts are read from the
 * profile section "CurrentSet".
 */
#include "Services.h"

#include "EventWait.h"
#include "resources/StringTable.h"

namespace olvane {

Services::Services(const QString& executablePath, Prompt& prompt)
    : executablePath_(executablePath), prompt_(prompt) {}

Services::~Services() = default;

QString Services::ProgramTitle() {
    return QStringLiteral("Olvane");
}

QString Services::ProgramVersion() {
    return QStringLiteral(OLVANE_VERSION);
}

QString Services::LoadText(int number) const {
    return language_.Translate(StringTableText(number));
}

// The result is whatever the prompt's Ask returns for the translated text and the given style.
int Services::ShowText(int number, unsigned style) {
    NestedWait nested(NestedWait::kPerson);  // a message box runs its own event loop
    return prompt_.Ask({LoadText(number), style});
}

int Services::ShowMessage(const QString& text, unsigned style) {
    NestedWait nested(NestedWait::kPerson);
    return prompt_.Ask({language_.Translate(text), style});
}

// One pass from left to right, and inserted text is never scanned again, so a "%1" inside first
// stays as it is. A "%" before any other character, or at the very end, is copied unchanged.
// Example: "%1 of %2%" with "COM3" and "5" gives "COM3 of 5%".
QString Services::FormatPlaceholders(const QString& text, const QString& first,
                                     const QString& second) {
    QString out;
    // Only a capacity hint: the result may be shorter (each placeholder drops two characters) or
    // longer (a value used twice).
    out.reserve(text.size() + first.size() + second.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('1') || next == QLatin1Char('2')) {
                out += next == QLatin1Char('1') ? first : second;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString Services::FormatText(int number, const QString& first, const QString& second) const {
    return FormatPlaceholders(LoadText(number), first, second);
}

// "Arial" and 9 are the fallbacks passed to the profile reads; OtherFont below uses the same ones.
FontSetting Services::MainFont() const {
    return {GetProfileString(QStringLiteral("CurrentSet"), QStringLiteral("FontMain"),
                             QStringLiteral("Arial")),
            GetProfileInt(QStringLiteral("CurrentSet"), QStringLiteral("FontSizeMain"), 9)};
}

FontSetting Services::OtherFont() const {
    return {GetProfileString(QStringLiteral("CurrentSet"), QStringLiteral("FontOther"),
                             QStringLiteral("Arial")),
            GetProfileInt(QStringLiteral("CurrentSet"), QStringLiteral("FontSizeOther"), 9)};
}

}  // namespace olvane
