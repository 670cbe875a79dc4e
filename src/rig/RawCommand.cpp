#include "RawCommand.h"

namespace olvane {

std::optional<QByteArray> RawCommand::FromHex(const QString& text) {
    const qsizetype n = text.size();
    if (n < 2 || n > kMaxCharacters || n % 2 != 0) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(n / 2);
    for (qsizetype i = 0; i < n; i += 2) {
        bool ok = false;
        const uint value = text.mid(i, 2).toUInt(&ok, 16);
        // Only plain hexadecimal digits: no sign, blank or "0x" slips through.
        if (!ok || !text[i].isLetterOrNumber() || !text[i + 1].isLetterOrNumber())
            return std::nullopt;
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

}  // namespace olvane
