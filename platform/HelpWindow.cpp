/*
 * Shows help pages in a text browser under a row of three buttons, in a top-level window of its
 * own. Page changes go through the browser's source, and the browser's signals then enable or
 * disable the back and forward buttons and refresh the caption, so the window keeps no history of
 * its own. Button texts are fixed when the window is built.
 */
#include "platform/HelpWindow.h"

#include "platform/HelpSystem.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* NewButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Qt ends the program once the last window with this attribute closes; cleared here, an open
    // help window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));
    resize(600, 520);

    ContentsButton = NewButton(QStringLiteral("Содержание"),
                               QStringLiteral("Перейти к содержанию справки"), this);
    BackButton = NewButton(QStringLiteral("Назад"),
                           QStringLiteral("Вернуться к предыдущей странице"), this);
    ForwardButton = NewButton(QStringLiteral("Вперед"),
                              QStringLiteral("Снова перейти к следующей странице"), this);
    BackButton->setShortcut(QKeySequence::Back);
    ForwardButton->setShortcut(QKeySequence::Forward);
    // The history starts empty, so both buttons start disabled; the browser's availability signals
    // connected below switch them from then on.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);

    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ContentsButton);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch(1);

    // Built with the window as parent, this layout becomes the window's own, and addLayout hands
    // it the button row, so neither needs deleting.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(Browser, 1);

    connect(ContentsButton, &QToolButton::clicked, this,
            [this] { showPage(HelpContentsUrl()); });
    connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
    // The signal comes after the new page is loaded, so the title read from the document is
    // already that page's.
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
}

void HelpWindow::showPage(const QUrl& page)
{
    // Asking again for the page already shown must not add a step to the history.
    if (Browser->source() != page)
        Browser->setSource(page);
}

void HelpWindow::bringToFront()
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized. show() alone
    // would leave a minimized window minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::currentPage() const
{
    return Browser->source();
}

QString HelpWindow::currentTitle() const
{
    return Browser->documentTitle();
}

void HelpWindow::UpdateTitle()
{
    const QString page = currentTitle();
    // A page without a title gives the bare caption, with no dash left hanging at its end.
    setWindowTitle(page.isEmpty() ? QStringLiteral("Справка: Пельмора")
                                  : QStringLiteral("Справка: Пельмора - ") + page);
}
