#pragma once
// The audio windows' texts with values: the program's own "%s" / "%d" texts, translated first
// and then filled in order, so a value holding "%" stays as it is.

#include <QString>
#include <QStringList>

namespace olvane {

class Services;

namespace AudioText {

QString Fill(QString text, const QStringList& values);
// The text translated, then filled.
QString Format(const Services& app, const char* text, const QStringList& values);
// "Error %d from audio device" and the like: the text with one number.
QString Format(const Services& app, const char* text, int value);

}  // namespace AudioText
}  // namespace olvane
