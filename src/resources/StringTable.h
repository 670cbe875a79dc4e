#pragma once
// The program's numbered texts, in English. Every message and caption that the program refers
// to by number is here; the language file translates them when they are shown.

#include <QString>

namespace olvane {

// The English text of a number, or an empty text when the table has no such number.
QString StringTableText(int number);
bool StringTableHas(int number);
// Every number of the table, in increasing order.
QList<int> StringTableNumbers();

}  // namespace olvane
