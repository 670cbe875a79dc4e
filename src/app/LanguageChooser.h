#pragma once
// What the language dialog does: it lists the language files of the data folder, loads the
// chosen one and remembers it as "Language" of "Setup". The window only shows the list.

#include <QString>
#include <QStringList>

namespace olvane {

class COlvaneApp;

class LanguageChooser {
public:
    static constexpr const char* kCaption = "Olvane - Select Language";
    static constexpr const char* kLoadFailed = "Error in the language file.\n\nPlease try again.";

    explicit LanguageChooser(COlvaneApp& app);

    // Names (file name without folder and ".lng") of the language files, sorted.
    const QStringList& Entries() const { return entries_; }
    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index; }

    // "Ok": true when the chosen file loaded and was stored; false after telling the user.
    bool Accept();

private:
    COlvaneApp& app_;
    QStringList entries_;
    QStringList files_;
    int selected_ = 0;
};

}  // namespace olvane
