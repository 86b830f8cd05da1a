#include "settings/LanguageChoice.h"

#include "platform/AppError.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <optional>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString LanguageValue = QStringLiteral("Язык");

// The game's texts are written in Russian: English needs the game's whole
// translation, Russian only the forms of its texts with a count. Qt's own texts
// are written in English, so only Russian needs Qt's.
QTranslator& GameTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator& QtTranslator()
{
    static QTranslator translator;
    return translator;
}

} // namespace

Language StartLanguage()
{
    // A settings file that cannot be read is set aside and reported by the game
    // window, in the language chosen here; reporting it now too would tell twice.
    std::optional<Language> stored;
    try {
        stored = LanguageFromCode(RegReadString(Section, LanguageValue, QString()));
    } catch (const AppError&) {
    }
    return stored.value_or(SystemLanguage());
}

void ApplyLanguage(Language language)
{
    SetCurrentLanguage(language);
    QCoreApplication::removeTranslator(&GameTranslator());
    QCoreApplication::removeTranslator(&QtTranslator());
    const QString gameTranslation = language == Language::English ? QStringLiteral(":/i18n/pelmora_en.qm")
                                                                  : QStringLiteral(":/i18n/pelmora_ru.qm");
    if (GameTranslator().load(gameTranslation))
        QCoreApplication::installTranslator(&GameTranslator());
    if (language == Language::Russian
        && QtTranslator().load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&QtTranslator());
    }
}

void ChooseLanguage(Language language)
{
    ApplyLanguage(language);
    RegWriteString(Section, LanguageValue, LanguageCode(language));
}
