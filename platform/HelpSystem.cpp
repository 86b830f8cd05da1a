#include "platform/HelpSystem.h"

#include "platform/HelpWindow.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringList>

namespace {

QPointer<HelpWindow>& WindowSlot()
{
    static QPointer<HelpWindow> window;
    return window;
}

HelpWindow& ShownHelpWindow()
{
    QPointer<HelpWindow>& window = WindowSlot();
    if (!window) {
        window = new HelpWindow;
        // The window has no owner; without this it would outlive the event loop.
        static const bool releasedAtQuit = QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, qApp, [] { QuitHelp(); });
        Q_UNUSED(releasedAtQuit);
    }
    window->bringToFront();
    return *window;
}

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

void ShowHelpContents()
{
    ShownHelpWindow().showPage(HelpContentsUrl());
}

void ShowHelpTopic(int context)
{
    const bool known = context > 0 && QFile::exists(TopicResource(context));
    ShownHelpWindow().showPage(known ? HelpTopicUrl(context) : HelpContentsUrl());
}

void RunHelpCommand(const QString& macro)
{
    const QStringList macros = macro.split(QLatin1Char(';'));
    for (const QString& one : macros) {
        QString call = one.simplified();
        call.remove(QLatin1Char(' '));
        if (call.compare(QLatin1String("Contents()"), Qt::CaseInsensitive) == 0)
            ShowHelpContents();
    }
}

HelpWindow* CurrentHelpWindow()
{
    return WindowSlot().data();
}

void QuitHelp()
{
    delete WindowSlot().data();
}
