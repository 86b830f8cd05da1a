#include "platform/help/HelpPages.h"

#include "platform/Language.h"

#include <QFile>
#include <QString>

namespace {

// The Russian pages are the help's own; the English ones mirror them page by page
// under "en/", with the same names and topic numbers.
QString PageFolder(Language language)
{
    return language == Language::English ? QStringLiteral(":/help/en/") : QStringLiteral(":/help/");
}

QString TopicName(int context)
{
    return QStringLiteral("topic%1.html").arg(context);
}

QUrl PageUrl(const QString& resource)
{
    return QUrl(QStringLiteral("qrc") + resource);
}

// A topic not yet written in English is shown in Russian rather than not at all.
QString TopicResource(int context)
{
    QString page = PageFolder(CurrentLanguage()) + TopicName(context);
    if (QFile::exists(page))
        return page;
    return PageFolder(Language::Russian) + TopicName(context);
}

} // namespace

QUrl HelpContentsUrl()
{
    return PageUrl(PageFolder(CurrentLanguage()) + QStringLiteral("contents.html"));
}

QUrl HelpTopicUrl(int context)
{
    return PageUrl(TopicResource(context));
}

bool HelpTopicExists(int context)
{
    return context > 0 && QFile::exists(TopicResource(context));
}

QUrl HelpPageInCurrentLanguage(const QUrl& page)
{
    if (page.scheme() != QLatin1String("qrc"))
        return {};
    const QString path = page.path();
    const QString name = path.section(u'/', -1);
    if (path != QStringLiteral("/help/") + name && path != QStringLiteral("/help/en/") + name)
        return {};
    const QString translated = PageFolder(CurrentLanguage()) + name;
    return QFile::exists(translated) ? PageUrl(translated) : page;
}
