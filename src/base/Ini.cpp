/*
 * Reads and writes typed values through a ProfileFile, converting section, key and value texts to
 * and from Windows-1252 on each call. Every write goes through WriteString, so its null check and
 * singleLine apply to integers, flags and hex stamps alike.
 */
#include "Ini.h"

#include <cctype>
#include <cstdint>

#include "Cp1252.h"
#include "SingleLine.h"

namespace olvane {

namespace {
constexpr qsizetype kIntBuffer = 64;  // GetInt looks at most at 63 characters
}

int CIni::ParseInt(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Past UINT32_MAX the value stays clamped and the sign is ignored, so "99999999999" and
        // "-99999999999" both give -1.
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    auto result = static_cast<uint32_t>(value);
    // "-5" becomes 0u - 5 = 4294967291, which as an int is -5.
    if (negative && !overflow) result = 0u - result;
    return static_cast<int>(result);
}

QString CIni::GetString(const QString& section, const QString& key,
                        const QString& defaultText) const {
    auto value = file_.value(toCp1252(section), toCp1252(key));
    return value ? fromCp1252(*value) : defaultText;
}

int CIni::GetInt(const QString& section, const QString& key, int defaultValue) const {
    auto value = file_.value(toCp1252(section), toCp1252(key));
    // Only a missing or empty value gives the default; "abc" parses to 0.
    if (!value || value->isEmpty()) return defaultValue;
    return ParseInt(value->left(kIntBuffer - 1));
}

bool CIni::GetBool(const QString& section, const QString& key) const {
    auto value = file_.value(toCp1252(section), toCp1252(key));
    if (!value) return false;
    const QByteArray lower = value->toLower();
    // The words match in any case; "on" or "no" fall through to ParseInt and give false, while "2"
    // gives true.
    if (lower == "true" || lower == "yes") return true;
    return ParseInt(*value) != 0;
}

int CIni::GetHexBytes(const QString& key, uint8_t* destination) const {
    auto value = file_.value("Setup", toCp1252(key));
    if (!value || value->size() < 2) return 0;
    for (char c : *value)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    // An odd last digit is dropped and the count caps at 8: "ABCDE" gives 2 bytes, and 20 digits
    // give 8.
    const int count = static_cast<int>(std::min<qsizetype>(value->size() / 2, 8));
    if (destination) {
        for (int i = 0; i < count; ++i)
            destination[i] = static_cast<uint8_t>(value->mid(i * 2, 2).toUInt(nullptr, 16));
    }
    return count;
}

bool CIni::WriteString(const QString& section, const QString& key, const QString& text) {
    // A null section or key is refused; an empty but non-null one is written.
    if (section.isNull() || key.isNull()) return false;
    return file_.write(toCp1252(section), toCp1252(key), toCp1252(singleLine(text)));
}

bool CIni::WriteInt(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool CIni::WriteBool(const QString& section, const QString& key, bool flag) {
    return WriteString(section, key, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

bool CIni::WriteHexBytes(const QString& key, const std::array<uint8_t, 8>& bytes) {
    QString text;
    // Each byte takes two upper-case digits, so 0x0a is "0A" and the text always has 16 digits.
    for (uint8_t b : bytes) text += QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper();
    return WriteString(QStringLiteral("Setup"), key, text);
}

bool CIni::DeleteKey(const QString& section, const QString& key) {
    return file_.remove(toCp1252(section), toCp1252(key));
}

bool CIni::HasKey(const QString& section, const QString& key) const {
    return file_.value(toCp1252(section), toCp1252(key)).has_value();
}

}  // namespace olvane
