#include "LanguageLocale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace olvane {

namespace {
// Qt's translations in force, replaced at every change of language.
std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

QLocale::Language LanguageLocale::Of(const QString& languageFile) {
    const QString name = QFileInfo(languageFile).completeBaseName().trimmed();
    if (name.isEmpty()) return QLocale::AnyLanguage;
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = static_cast<QLocale::Language>(l);
        // A language without locale data of its own gives the default locale: not its name.
        const QLocale locale(language);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0 ||
            (locale.language() == language &&
             locale.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0))
            return language;
    }
    return QLocale::AnyLanguage;
}

bool LanguageLocale::Apply(const QString& languageFile) {
    const QLocale::Language language = Of(languageFile);
    if (installed() && QCoreApplication::instance())
        QCoreApplication::removeTranslator(installed().get());
    installed().reset();
    const QLocale system = QLocale::system();
    if (language == QLocale::AnyLanguage || language == QLocale::English) {
        QLocale::setDefault(system);
        return true;
    }
    // The system's own regional form when it speaks the same language (Swiss Italian stays so).
    const QLocale locale = system.language() == language ? system : QLocale(language);
    QLocale::setDefault(locale);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

}  // namespace olvane
