/*
 * Checks how the language is chosen from the locale settings and how it is written as a stored
 * code. LanguageOfLocale is given the three settings as text, so most rules are tested without
 * touching the environment; one test then sets the real variables to see that SystemLanguage reads
 * them. The first setting that isn't empty decides: C, POSIX and nothing at all mean Russian, as
 * does the language ru, and other languages mean English.
 */
#include "platform/Language.h"

#include <QTest>

Q_DECLARE_METATYPE(Language)

namespace {

void Row(const char* name, const char* lcAll, const char* lcMessages, const char* lang, Language language)
{
    QTest::newRow(name) << QString::fromLatin1(lcAll) << QString::fromLatin1(lcMessages) << QString::fromLatin1(lang)
                        << language;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void languageOfLocale_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<Language>("language");
        const auto ru = Language::Russian;
        const auto en = Language::English;
        Row("nothing set", "", "", "", ru);
        Row("LANG=C", "", "", "C", ru);
        Row("LANG=POSIX", "", "", "POSIX", ru);
        Row("LANG=C.UTF-8", "", "", "C.UTF-8", ru);
        Row("LANG=ru", "", "", "ru", ru);
        Row("LANG=ru_RU.UTF-8", "", "", "ru_RU.UTF-8", ru);
        // Only the part before the underscore, full stop or @ counts, so neither the country nor
        // the encoding changes the result.
        Row("LANG=ru_UA.KOI8-U", "", "", "ru_UA.KOI8-U", ru);
        Row("LANG=ru@euro", "", "", "ru@euro", ru);
        Row("LANG=en_US.UTF-8", "", "", "en_US.UTF-8", en);
        Row("LANG=de_DE.UTF-8", "", "", "de_DE.UTF-8", en);
        Row("LANG=uk_UA.UTF-8", "", "", "uk_UA.UTF-8", en);
        // The language must be ru as a whole: rw differs, and run merely begins with the same
        // letters.
        Row("LANG=rw_RW (not ru)", "", "", "rw_RW", en);
        Row("LANG=run (not ru)", "", "", "run", en);
        Row("LC_MESSAGES before LANG", "", "en_GB.UTF-8", "ru_RU.UTF-8", en);
        Row("LC_MESSAGES=ru over English LANG", "", "ru_RU.UTF-8", "en_US.UTF-8", ru);
        // C is a real setting and not an empty one, so it decides here and LANG is not looked at.
        Row("LC_MESSAGES=C over English LANG", "", "C", "en_US.UTF-8", ru);
        // English although both later settings say Russian: fr_FR in LC_ALL decides alone.
        Row("LC_ALL before both", "fr_FR.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", en);
        Row("LC_ALL=ru over English", "ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ru);
        Row("LC_ALL=POSIX over English", "POSIX", "", "en_US.UTF-8", ru);
        Row("empty LC_ALL is skipped", "", "", "en_US.UTF-8", en);
    }

    void languageOfLocale()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(Language, language);
        QCOMPARE(LanguageOfLocale(lcAll, lcMessages, lang), language);
    }

    void systemLanguageReadsTheEnvironment()
    {
        qunsetenv("LC_ALL");
        // Set but empty must count as not set, so LANG is the one that decides.
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(SystemLanguage(), Language::English);
        qputenv("LC_ALL", "ru_RU.UTF-8");
        QCOMPARE(SystemLanguage(), Language::Russian);
        qunsetenv("LC_ALL");
        qunsetenv("LANG");
        // LC_MESSAGES is still empty and the other two are gone, which leaves the default.
        QCOMPARE(SystemLanguage(), Language::Russian);
    }

    void storedCodes()
    {
        QCOMPARE(LanguageCode(Language::Russian), QStringLiteral("ru"));
        QCOMPARE(LanguageCode(Language::English), QStringLiteral("en"));
        QCOMPARE(LanguageFromCode(QStringLiteral("ru")), std::optional(Language::Russian));
        QCOMPARE(LanguageFromCode(QStringLiteral("en")), std::optional(Language::English));
        // A code has to match exactly: other case, a country or a leading blank gives no language
        // rather than a guess.
        for (const char* code : {"", "EN", "de", "ru_RU", " en"})
            QVERIFY2(!LanguageFromCode(QString::fromLatin1(code)), code);
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
