#pragma once
// The locale that goes with the program's language: Qt's own texts (the Yes, No, OK and Cancel
// buttons of message boxes and dialogs, the file and colour windows) come from Qt's translations
// for it, and dates are written its way. A language file is known by its name, the language's
// own name or its English one ("Italiano.lng", "Italian.lng"); English, and a name no language
// has, keep the system's locale and Qt's English texts.

#include <QLocale>
#include <QString>

namespace olvane {

class LanguageLocale {
public:
    // The language a language file is named after; QLocale::AnyLanguage when none.
    static QLocale::Language Of(const QString& languageFile);
    // Puts the language of the file in force for Qt's texts and for dates (the default locale).
    // True when Qt has translations for it (or it needs none).
    static bool Apply(const QString& languageFile);
};

}  // namespace olvane
