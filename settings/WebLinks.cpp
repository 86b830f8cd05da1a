#include "settings/WebLinks.h"

#include "settings/Settings.h"
#include "util/PlainAddress.h"

namespace {

// A stored value that is blank or not of the plain form `isPlain` accepts
// counts as none.
QString Setting(const QString& name, const char* builtIn, bool (*isPlain)(const QString&))
{
    const QString fallback = QString::fromUtf8(builtIn);
    const QString stored = RegReadString(QStringLiteral("Pelmora"), name, fallback).trimmed();
    return isPlain(stored) ? stored : fallback;
}

} // namespace

QString HomePageAddress()
{
    return QStringLiteral("http://") + Setting(HomeHostValue, PELMORA_HOME_HOST, IsPlainHostName)
        + QStringLiteral("/pelmora.html");
}

QString AuthorMailLink()
{
    return QStringLiteral("mailto:") + Setting(AuthorMailValue, PELMORA_AUTHOR_MAIL, IsPlainMailAddress)
        + QStringLiteral("?subject=Пельмора");
}

QString BannerSiteRoot()
{
    QString root = Setting(BannerSiteValue, PELMORA_BANNER_SITE, IsPlainWebAddress);
    // Banner addresses are built by appending to the root.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}
