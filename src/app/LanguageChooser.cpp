/*
 * Collects the readable ".lng" files in the program folder that LanguageTable accepts, sorted
 * without regard to case. Accept loads the selected file, applies its locale and stores its file
 * name as "Language" of "Setup". A failed load shows kLoadFailed and stores nothing.
 */
#include "LanguageChooser.h"

#include <QDir>

#include "Application.h"
#include "base/LanguageLocale.h"

namespace olvane {

LanguageChooser::LanguageChooser(COlvaneApp& app) : app_(app) {
    const QDir folder(app.ProgramFolder());
    QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive)) continue;
        if (!LanguageTable::IsLanguageFile(folder.filePath(name))) continue;
        // files_ and entries_ grow in step, so one index names both. For example, "Deutsch.LNG"
        // becomes the entry "Deutsch".
        files_ << name;
        entries_ << name.chopped(4);
    }
    // This is -1 when no file qualified, so Accept refuses at once.
    selected_ = entries_.isEmpty() ? -1 : 0;
}

bool LanguageChooser::Accept() {
    if (selected_ < 0 || selected_ >= entries_.size()) {
        app_.ShowMessage(QString::fromLatin1(kLoadFailed), mb::kIconError);
        return false;
    }
    const QString& fileName = files_[selected_];
    if (app_.Language().LoadLanguage(app_.ProgramFolder() + fileName, true, app_.ProgramFolder()) !=
        0) {
        app_.ShowMessage(QString::fromLatin1(kLoadFailed), mb::kIconError);
        return false;
    }
    LanguageLocale::Apply(fileName);
    app_.Ini().WriteString(QStringLiteral("Setup"), QStringLiteral("Language"), fileName);
    return true;
}

}  // namespace olvane
