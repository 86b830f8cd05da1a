/*
 * Builds the game's web and mail addresses from values in the settings store, each with a fallback
 * compiled into the program.
 */
#include "app/WebLinks.h"

#include "app/Settings.h"

namespace {

QString Setting(const QString& name, const char* builtIn)
{
    const QString fallback = QString::fromUtf8(builtIn);
    // Trimmed before the test for empty, so a stored value of blanks alone also gives the
    // fallback.
    const QString stored = RegReadString(QStringLiteral("Pelmora"), name, fallback).trimmed();
    return stored.isEmpty() ? fallback : stored;
}

} // namespace

QString HomePageAddress()
{
    return QStringLiteral("http://") + Setting(HomeHostValue, PELMORA_HOME_HOST)
           + QStringLiteral("/pelmora.html");
}

QString AuthorMailLink()
{
    return QStringLiteral("mailto:") + Setting(AuthorMailValue, PELMORA_AUTHOR_MAIL)
           + QStringLiteral("?subject=Пельмора");
}

QString BannerSiteRoot()
{
    // A root with or without its final slash gives the same result.
    QString root = Setting(BannerSiteValue, PELMORA_BANNER_SITE);
    // Banner addresses are built by appending to the root.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}
