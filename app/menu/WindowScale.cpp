#include "app/menu/WindowScale.h"

#include "board/game/ScaledGeometry.h"
#include "board/view/BoardView.h"
#include "platform/ErrorBox.h"
#include "platform/ScreenFit.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString ScaleValue = QStringLiteral("Масштаб");
constexpr int FirstWindowPercent = 100;
// Far beyond any screen; a larger stored value is damaged.
constexpr int LargestPercent = 10000;
// The size is stored once the player has let go of the window's edge.
constexpr int StoreDelayMs = 500;

// The stored scale, or the first window's for a value that is no whole number
// of percent from 100 up.
int PercentOfText(const QString& text)
{
    bool number = false;
    const int percent = text.trimmed().toInt(&number);
    return number && percent >= FirstWindowPercent && percent <= LargestPercent ? percent : FirstWindowPercent;
}

bool InNormalState(const QWidget& window)
{
    return !(window.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

} // namespace

WindowScale::WindowScale(QMainWindow& window, BoardView& view, QMenu& menu, std::function<void()> recentre)
    : QObject(&window), window_(window), client_(*window.centralWidget()), view_(view), recentre_(std::move(recentre))
{
    menu.addSeparator();
    normalSize_ = menu.addAction(QString());
    normalSize_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    fullScreen_ = menu.addAction(QString());
    fullScreen_->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreen_->setCheckable(true);
    connect(normalSize_, &QAction::triggered, this, Guarded([this] { ShowNormalSize(); }));
    connect(fullScreen_, &QAction::triggered, this, Guarded([this] { ToggleFullScreen(); }));
    RetranslateUi();

    storeTimer_ = new QTimer(this);
    storeTimer_->setSingleShot(true);
    storeTimer_->setInterval(StoreDelayMs);
    connect(storeTimer_, &QTimer::timeout, this, [this] { RunShowingErrors([this] { StoreScale(); }); });

    RunShowingErrors([this] {
        storedPercent_ = PercentOfText(RegReadString(Section, ScaleValue, QString::number(FirstWindowPercent)));
    });
    window_.installEventFilter(this);
    client_.installEventFilter(this);
    // "Выход" ends the program without closing the window first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (storeTimer_->isActive())
            RunShowingErrors([this] { StoreScale(); });
    });
}

void WindowScale::RetranslateUi()
{
    normalSize_->setText(tr("Обычный размер"));
    normalSize_->setStatusTip(tr("Окно и доска первоначального размера"));
    fullScreen_->setText(tr("Во весь экран"));
    fullScreen_->setStatusTip(tr("Доска на весь экран; Esc или F11 — вернуться в окно"));
}

std::pair<QString, QString> WindowScale::FirstWindowValue()
{
    return {ScaleValue, QString::number(FirstWindowPercent)};
}

void WindowScale::FitBoard()
{
    const BoardGeometry design = view_.DesignGeometry();
    client_.setMinimumSize(design.ClientWidth, design.ClientHeight);
    // The window's own minimum follows the new board only once its layout has
    // been recomputed; until then it would hold the window at the old board's size.
    window_.layout()->activate();
    // A hidden window's client area takes its size only when shown; until then
    // the board keeps the size it was given last.
    if (window_.isVisible())
        view_.FitInto(client_.size());
}

void WindowScale::ShowStoredSize()
{
    const BoardGeometry design = view_.DesignGeometry();
    // The client area of a window that fills the screen's free area.
    const QSize room = ScreenOf(window_).availableGeometry().size()
        - QSize(design.WindowWidth - design.ClientWidth, design.WindowHeight - design.ClientHeight);
    Resize(std::min(storedPercent_, ScalePercent(design, room)));
}

void WindowScale::ShowFirstWindow()
{
    storedPercent_ = FirstWindowPercent;
    if (InNormalState(window_)) {
        Resize(FirstWindowPercent);
        return;
    }
    firstWindowPending_ = true;
    FitBoard();
}

void WindowScale::ShowNormalSize()
{
    RegWriteString(Section, ScaleValue, QString::number(FirstWindowPercent));
    storeTimer_->stop();
    storedPercent_ = FirstWindowPercent;
    if (!InNormalState(window_)) {
        firstWindowPending_ = true;
        window_.setWindowState(window_.windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        return;
    }
    Resize(FirstWindowPercent);
    recentre_();
}

void WindowScale::ToggleFullScreen()
{
    window_.setWindowState(window_.windowState() ^ Qt::WindowFullScreen);
}

bool WindowScale::LeaveFullScreen()
{
    if (!window_.isFullScreen())
        return false;
    ToggleFullScreen();
    return true;
}

void WindowScale::Resize(int percent)
{
    const QSize client = ClientAtPercent(view_.DesignGeometry(), percent);
    view_.FitInto(client);
    window_.resize(client.width(),
                   client.height() + window_.menuBar()->sizeHint().height() + window_.statusBar()->sizeHint().height());
}

void WindowScale::StoreScale()
{
    storeTimer_->stop();
    if (!window_.isVisible() || !InNormalState(window_))
        return;
    const int percent = ScalePercent(view_.DesignGeometry(), client_.size());
    if (percent == storedPercent_)
        return;
    // Remembered first, so that a refused write is not tried again at every step.
    storedPercent_ = percent;
    RegWriteString(Section, ScaleValue, QString::number(percent));
}

bool WindowScale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &client_) {
        if (event->type() == QEvent::Resize) {
            view_.FitInto(client_.size());
            if (window_.isVisible() && InNormalState(window_))
                storeTimer_->start();
        }
        return false;
    }
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        fullScreen_->setChecked(window_.isFullScreen());
        if (firstWindowPending_ && InNormalState(window_)) {
            firstWindowPending_ = false;
            RunShowingErrors([this] {
                Resize(FirstWindowPercent);
                recentre_();
            });
        }
        break;
    case QEvent::Close:
        if (storeTimer_->isActive())
            RunShowingErrors([this] { StoreScale(); });
        break;
    default:
        break;
    }
    return false;
}
