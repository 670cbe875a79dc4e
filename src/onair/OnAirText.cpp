/*
 * Builds the report text and converts the upload code between its plain and stored forms; both
 * conversions filter to printable ASCII and share one exclusive-or pass.
 */
#include "OnAirText.h"

#include <array>

namespace olvane {

namespace {
constexpr std::array<unsigned char, 8> kKey = {0x93, 0x8E, 0x9A, 0x85, 0x97, 0x8C, 0x81, 0x9D};

// Byte i is combined with key byte i mod 8, so byte 9 uses the second key byte; a second pass
// restores the input.
QByteArray combine(QByteArray bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^
                                     kKey[static_cast<size_t>(i) % kKey.size()]);
    return bytes;
}
}  // namespace

QString OnAirReportText(int frequency, const QString& mode, const QString& radio,
                        const QString& call, const QString& code) {
    return QStringLiteral("HrdLog;%1;%2;%3;%4;%5;Olvane")
        .arg(QString::number(frequency), mode, radio, call, code);
}

QString PlainUploadCode(const QString& code) {
    QString plain;
    for (QChar c : code)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E) plain += c;
    return plain;
}

QString ScrambleUploadCode(const QString& code) {
    return QString::fromLatin1(combine(PlainUploadCode(code).toLatin1()));
}

QString UnscrambleUploadCode(const QString& stored) {
    // Filtering after the pass drops any byte that does not come back printable.
    return PlainUploadCode(QString::fromLatin1(combine(stored.toLatin1())));
}

}  // namespace olvane
