/*
 * A help viewer that can change language while open. The constructor makes the buttons without
 * texts; RetranslateUi fills them in, then and again at each language change, which also swaps the
 * page for its counterpart. Navigation goes through the browser's source, whose signals update the
 * buttons and the caption. The first show fits the window to its screen.
 */
#include "platform/help/HelpWindow.h"

#include "platform/ScreenFit.h"
#include "platform/help/HelpPages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShowEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* NewButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void SetTexts(QToolButton* button, const QString& text, const QString& tip)
{
    button->setText(text);
    button->setToolTip(tip);
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Without this, a help window left open would keep the program running after the last other
    // window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));
    resize(600, 520);

    ContentsButton = NewButton(this);
    BackButton = NewButton(this);
    ForwardButton = NewButton(this);
    BackButton->setShortcut(QKeySequence::Back);
    ForwardButton->setShortcut(QKeySequence::Forward);
    // Nothing has been visited yet; the browser's availability signals take over from here.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);

    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ContentsButton);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(Browser, 1);

    connect(ContentsButton, &QToolButton::clicked, this, [this] { showPage(HelpContentsUrl()); });
    connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    // Comes last because it writes to all three buttons and reads the browser's title, so these
    // must exist.
    RetranslateUi();
}

// tr() looks a text up at the moment of the call, so the texts follow a new language only when
// they are set again.
void HelpWindow::RetranslateUi()
{
    SetTexts(ContentsButton, tr("Содержание"), tr("Перейти к содержанию справки"));
    SetTexts(BackButton, tr("Назад"), tr("Вернуться к предыдущей странице"));
    SetTexts(ForwardButton, tr("Вперед"), tr("Снова перейти к следующей странице"));
    UpdateTitle();
}

void HelpWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimized
    // window. These and later shows leave the size and place the player chose.
    if (event->spontaneous() || shownOnce_)
        return;
    shownOnce_ = true;
    // On an 800 by 480 free area with no frame drawn yet, 48 pixels of height are set aside for
    // the usual frame, so 600 by 520 becomes 600 by 432.
    FitWithinScreen(*this, size());
}

void HelpWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This renews the caption with the old page's title; if the page is replaced below,
    // sourceChanged renews it again.
    RetranslateUi();
    // The same page in the new language; the way back led through the old one.
    const QUrl page = HelpPageInCurrentLanguage(currentPage());
    // The page is empty when none is shown or it is not a help page, and unchanged when it has no
    // translation or is already in this language; the history then stays. The choice reads
    // CurrentLanguage(), so that must be set before this event arrives.
    if (!page.isEmpty() && page != currentPage()) {
        Browser->setSource(page);
        // Clearing the history keeps the current page and makes the browser report both directions
        // unavailable, which disables the two buttons.
        Browser->clearHistory();
    }
}

void HelpWindow::showPage(const QUrl& page)
{
    // Asking again for the page already shown must not add a step to the history.
    if (Browser->source() != page)
        Browser->setSource(page);
}

void HelpWindow::bringToFront()
{
    // Drops the minimized state but keeps others, such as maximized.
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
    setWindowTitle(page.isEmpty() ? tr("Справка: Пельмора") : tr("Справка: Пельмора - %1").arg(page));
}
