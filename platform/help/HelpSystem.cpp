/*
 * Keeps at most one help window and routes each request to show a page through it: the window is
 * created if needed, brought to the front, then given its page. The slot empties itself when the
 * window is deleted, so the next request builds a new one.
 */
#include "platform/help/HelpSystem.h"

#include "platform/help/HelpPages.h"
#include "platform/help/HelpWindow.h"

#include <QCoreApplication>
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
        static const bool releasedAtQuit
            = QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { QuitHelp(); });
        // The static makes the connection only once, however many windows are created during the
        // run.
        Q_UNUSED(releasedAtQuit);
    }
    window->bringToFront();
    return *window;
}

} // namespace

void ShowHelpContents()
{
    ShownHelpWindow().showPage(HelpContentsUrl());
}

void ShowHelpTopic(int context)
{
    ShownHelpWindow().showPage(HelpTopicExists(context) ? HelpTopicUrl(context) : HelpContentsUrl());
}

void RunHelpCommand(const QString& macro)
{
    const QStringList macros = macro.split(QLatin1Char(';'));
    for (const QString& one : macros) {
        // Tabs and line breaks become spaces here and the next line drops them, so " contents ( )
        // " still matches.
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
    // Deleting the window clears the slot; with no window this deletes a null pointer, which does
    // nothing.
    delete WindowSlot().data();
}
