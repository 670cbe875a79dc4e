/*
 * Converts the CI-V address between the dialog's hexadecimal text and the decimal value kept in
 * the settings, giving 0 for anything outside 1 to 255.
 */
#include "CivAddress.h"

namespace olvane {

QString CivAddressText(int address) {
    if (address < 1 || address > 255) return QStringLiteral("0");
    return QString::number(address, 16);
}

QString CivAddressTextOfDecimal(const QString& decimal) {
    bool ok = false;
    const int value = decimal.trimmed().toInt(&ok);
    return ok ? CivAddressText(value) : QStringLiteral("0");
}

int CivAddressOfText(const QString& typed) {
    QString text = typed.trimmed().toLower();
    // A single character gets a leading zero: "7" becomes "07" and reads as 7.
    if (text.size() < 2) text.prepend(QLatin1Char('0'));
    int value = 0;
    for (const QChar c : text.left(2)) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9') digit = u - u'0';
        if (u >= u'a' && u <= u'f') digit = u - u'a' + 10;
        // Reading stops at the first non-hexadecimal character: "0g" gives 0, "9z" gives 9.
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value >= 1 && value <= 255 ? value : 0;
}

}  // namespace olvane
