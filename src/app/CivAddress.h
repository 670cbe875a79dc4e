#pragma once
// The CI-V address as the configuration dialog shows it (hexadecimal text) and as the settings
// keep it ("Indirizzo", decimal, 1 to 255; 0 means the model's own address).

#include <QString>

namespace olvane {

// The stored value as the dialog shows it: "%x" ("94" for 148); "0" outside 1..255.
QString CivAddressText(int address);

// hamlib's decimal text of a model's address ("148") as hexadecimal ("94"); "0" when the model
// has none or the text is not a number.
QString CivAddressTextOfDecimal(const QString& decimal);

// The typed text as stored: lower-cased, prefixed with "0" when shorter than 2 characters, the
// hexadecimal digits among its first two characters read as a byte (reading stops at the first
// character that is not one); a result outside 1..255 is 0. "7" -> 7, "a0" -> 160, "zz" -> 0,
// "1FF" -> 31.
int CivAddressOfText(const QString& text);

}  // namespace olvane
