#pragma once
// The language table: English texts and their translations, loaded from a "*.lng" file, and the
// one lookup (Translate) through which every text the program shows passes.
// Owned by the application object; the language dialog and start-up load it.

#include <QString>
#include <QStringList>
#include <array>

namespace olvane {

class LanguageTable {
public:
    // The text a language file's first line must contain.
    static constexpr const char* kMarker = "OLVANE LANGUAGE FILE";
    // Results of LoadLanguage besides 0 (read) and 1 (no marker); they follow the cause codes
    // of a file error.
    enum LoadError { kNotFound = 2, kBadPath = 3, kAccessDenied = 5 };

    LanguageTable() { Clear(); }

    // 0 when the file was read, 1 when its first line lacks the marker, otherwise the cause of
    // the file error. With the help flag, a "HELP=" line sets HelpFile() to programFolder + name.
    int LoadLanguage(const QString& path, bool helpFlag, const QString& programFolder = {});
    QString Translate(const QString& text) const;

    bool IsActive() const { return active_; }
    const QString& Path() const { return path_; }
    const QString& HelpFile() const { return helpFile_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }
    const QStringList& Keys() const { return keys_; }

    // True when the first line of the file at path holds the marker.
    static bool IsLanguageFile(const QString& path);
    // The unescaping of keys and translations.
    static QString Unescape(const QString& text);

private:
    void Clear();

    QStringList keys_;
    QStringList translations_;
    std::array<int, 256> runStart_{};
    std::array<int, 256> runEnd_{};
    bool active_ = false;
    QString path_;
    QString helpFile_;
};

}  // namespace olvane
