#pragma once

#include <QString>

#include <optional>

// The two languages the game speaks. Russian is the game's own: its texts are
// the source texts, and it is what a system without a language setting gets.
enum class Language { Russian, English };

// The language of the system's locale variables: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG decides. Russian for a Russian locale ("ru", "ru_RU.UTF-8",
// "ru_UA@...") and for none at all ("", "C", "POSIX", "C.UTF-8"); English for
// every other language.
Language LanguageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang);

// LanguageOfLocale of this process's environment.
Language SystemLanguage();

// The settings store's spelling of a language: "ru" or "en".
QString LanguageCode(Language language);

// The language a stored code names; none for an empty or unknown code.
std::optional<Language> LanguageFromCode(const QString& code);

// The language the windows speak now (Russian until one is applied); what the help
// and other non-translated content such as pages choose their language by.
Language CurrentLanguage();
void SetCurrentLanguage(Language language);
