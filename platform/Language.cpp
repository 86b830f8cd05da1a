/*
 * Chooses between the two languages from locale names and holds the one in use in a single
 * variable for the whole process. SystemLanguage only reports what the environment asks for; it
 * takes effect when a caller passes it to SetCurrentLanguage.
 */
#include "platform/Language.h"

#include <QtGlobal>

namespace {

// There is no lock, so setting it while another thread reads it would be a data race.
Language current = Language::Russian;

bool IsPlainCLocale(const QString& name)
{
    return name == QLatin1String("C") || name == QLatin1String("POSIX") || name.startsWith(QLatin1String("C."));
}

// "ru" alone or followed by a territory, code set or modifier.
bool IsRussianLocale(const QString& name)
{
    if (!name.startsWith(QLatin1String("ru")))
        return false;
    // The third character keeps out longer codes that merely begin with "ru", such as "run_BI".
    // The size test comes first so that at(2) is in range.
    return name.size() == 2 || name.at(2) == u'_' || name.at(2) == u'.' || name.at(2) == u'@';
}

} // namespace

Language LanguageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang)
{
    for (const QString& name : {lcAll, lcMessages, lang}) {
        if (name.isEmpty())
            continue;
        // The first non-empty name settles it and later ones are not looked at: "de_DE" then
        // "ru_RU" gives English.
        return IsPlainCLocale(name) || IsRussianLocale(name) ? Language::Russian : Language::English;
    }
    return Language::Russian;
}

Language SystemLanguage()
{
    return LanguageOfLocale(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                            qEnvironmentVariable("LANG"));
}

QString LanguageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

std::optional<Language> LanguageFromCode(const QString& code)
{
    if (code == QLatin1String("ru"))
        return Language::Russian;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language CurrentLanguage()
{
    return current;
}

void SetCurrentLanguage(Language language)
{
    current = language;
}
