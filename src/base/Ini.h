#pragma once
// CIni: the program's INI file "Olvane.ini" with the conversions every caller relies on.
// Texts are stored as Windows-1252; integers as "%d"; truth values as 1/0; 8-byte stamps as
// 16 upper-case hexadecimal digits. There is no cache: reads see the file, writes go to disk.

#include <QString>
#include <array>
#include <cstdint>

#include "ProfileFile.h"

namespace olvane {

class CIni {
public:
    CIni() = default;
    explicit CIni(const QString& path) : file_(path) {}

    void SetPathName(const QString& path) { file_.setPath(path); }
    QString GetPathName() const { return file_.path(); }

    QString GetString(const QString& section, const QString& key,
                      const QString& defaultText = {}) const;
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    bool GetBool(const QString& section, const QString& key) const;
    // Bytes of the hexadecimal text of key in "Setup": the count (at most 8), 0 when the text is
    // shorter than 2 characters or holds a non-hexadecimal character (destination untouched).
    int GetHexBytes(const QString& key, uint8_t* destination) const;

    bool WriteString(const QString& section, const QString& key, const QString& text);
    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool flag);
    bool WriteHexBytes(const QString& key, const std::array<uint8_t, 8>& bytes);
    bool DeleteKey(const QString& section, const QString& key);

    bool HasKey(const QString& section, const QString& key) const;

    // The integer conversion of GetInt: leading blanks, an optional sign, decimal digits, taken
    // modulo 2^32 as an unsigned number and returned as a signed one.
    static int ParseInt(const QByteArray& text);

private:
    ProfileFile file_;
};

}  // namespace olvane
