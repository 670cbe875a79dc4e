#pragma once
// The texts of the on-air reports: the report handed to the "OnAir" program, and the scrambled
// form in which the settings keep the HRDLog upload code.

#include <QByteArray>
#include <QString>

namespace olvane {

// "HrdLog;" frequency ";" mode ";" radio ";" call ";" code ";Olvane"
QString OnAirReportText(int frequency, const QString& mode, const QString& radio,
                        const QString& call, const QString& code);

// The code as it may be kept: printable ASCII characters only (others are dropped), so that its
// scrambled form never holds a control character (NUL, CR or LF) and reads back the same.
QString PlainUploadCode(const QString& code);
// The stored form: each byte combined by exclusive-or with a fixed 8-byte key; every key byte
// lies in 0x80..0x9F, so a printable ASCII character becomes one of 0xA0..0xFF. Empty stays
// empty. Scramble and Unscramble are each other's inverse.
QString ScrambleUploadCode(const QString& code);
QString UnscrambleUploadCode(const QString& stored);

}  // namespace olvane
