#pragma once
// Raw transceiver commands written as hexadecimal text ("FEFE94E003FD"), as the custom keys and
// other programs give them.

#include <QByteArray>
#include <QString>
#include <optional>

namespace olvane {

struct RawCommand {
    static constexpr int kMaxCharacters = 254;
    // The bytes of a text of 2..254 hexadecimal digits, an even count; nothing otherwise.
    static std::optional<QByteArray> FromHex(const QString& text);
};

}  // namespace olvane
