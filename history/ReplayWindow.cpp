/*
 * Plays a recorded game back on its own board. The position is the pair done_, the moves shown,
 * and timeMs_, the game's time, and the two change together. Playback and single steps go through
 * Slide, which animates one move from the board as it stands, while seeking and jumps go through
 * ShowPoint, which lays the whole board out anew. Both paths end in ShowPosition, which brings the
 * slider and the labels into line. The timer runs just while playing, so it also serves as the
 * playing flag.
 */
#include "history/ReplayWindow.h"

#include "board/game/GameClock.h"
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "platform/ScreenFit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// About the screen's refresh: moves come within a frame of their time.
constexpr int TickMs = 16;

QPushButton* MediaButton(QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    // The keys belong to the window: Space must not press a focused button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

const QList<double>& ReplayWindow::Speeds()
{
    static const QList<double> speeds = {0.25, 0.5, 1, 2, 4, 8};
    return speeds;
}

ReplayWindow::ReplayWindow(const JournalGame& game, const QImage& picture, const QString& note, QWidget* parent)
    : QWidget(parent, Qt::Window), replay_(game), view_(new BoardView(this)), slide_(new LineSlide(*view_, this)),
      timer_(new QTimer(this))
{
    // Moves are counted in cells: one that pushes three tiles at once adds 3. The sum does not
    // change during playback, so it is taken once.
    for (int index = 0; index < replay_.MoveCount(); ++index)
        totalCounted_ += replay_.MoveAt(index).move.cells;
    view_->SetPicture(picture);
    view_->Rebuild(replay_.Size());

    startButton_ = MediaButton(QStyle::SP_MediaSkipBackward, this);
    backButton_ = MediaButton(QStyle::SP_MediaSeekBackward, this);
    playButton_ = MediaButton(QStyle::SP_MediaPlay, this);
    forwardButton_ = MediaButton(QStyle::SP_MediaSeekForward, this);
    endButton_ = MediaButton(QStyle::SP_MediaSkipForward, this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setFocusPolicy(Qt::NoFocus);
    // The slider counts milliseconds of the game in an int, so the range stops at INT32_MAX, a
    // little under 25 days.
    slider_->setRange(0, int(std::min<std::int64_t>(replay_.DurationMs(), INT32_MAX)));
    slider_->setPageStep(5000);
    speedLabel_ = new QLabel(this);
    speedBox_ = new QComboBox(this);
    speedBox_->setFocusPolicy(Qt::NoFocus);
    // The speed itself travels as item data, because the text is written in the player's locale
    // and is not parsed back.
    for (const double speed : Speeds())
        speedBox_->addItem(QLocale().toString(speed) + QStringLiteral("×"), speed);
    // Set before the signal is connected; speed_ already starts at 1.0, so the two agree.
    speedBox_->setCurrentIndex(int(Speeds().indexOf(1.0)));
    moveLabel_ = new QLabel(this);
    timeLabel_ = new QLabel(this);
    note_ = new QLabel(note, this);
    note_->setWordWrap(true);
    note_->setVisible(!note.isEmpty());

    auto* controls = new QHBoxLayout;
    for (QPushButton* button : {startButton_, backButton_, playButton_, forwardButton_, endButton_})
        controls->addWidget(button);
    controls->addSpacing(12);
    controls->addWidget(speedLabel_);
    controls->addWidget(speedBox_);
    controls->addStretch();
    controls->addWidget(moveLabel_);
    controls->addSpacing(12);
    controls->addWidget(timeLabel_);
    // The board on the game window's green, as the game shows it.
    auto* boardArea = new QWidget(this);
    QPalette green = boardArea->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    boardArea->setPalette(green);
    boardArea->setAutoFillBackground(true);
    auto* boardLayout = new QHBoxLayout(boardArea);
    boardLayout->setContentsMargins(5, 5, 5, 5);
    boardLayout->addWidget(view_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boardArea, 0, Qt::AlignHCenter);
    layout->addWidget(note_);
    layout->addWidget(slider_);
    layout->addLayout(controls);

    connect(startButton_, &QPushButton::clicked, this, &ReplayWindow::ToStart);
    connect(backButton_, &QPushButton::clicked, this, &ReplayWindow::StepBack);
    connect(playButton_, &QPushButton::clicked, this, &ReplayWindow::TogglePlay);
    connect(forwardButton_, &QPushButton::clicked, this, &ReplayWindow::StepForward);
    connect(endButton_, &QPushButton::clicked, this, &ReplayWindow::ToEnd);
    // Reached when the player moves the slider, since ShowPosition blocks the signal for its own
    // updates. Playback is not paused: it goes on from the new point.
    connect(slider_, &QSlider::valueChanged, this, [this](int ms) { SeekTo(ms); });
    connect(speedBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSpeed(speedBox_->itemData(index).toDouble()); });
    timer_->setInterval(TickMs);
    // restart() gives the real time since the last tick, so a late tick moves the game on by as
    // much as was missed.
    connect(timer_, &QTimer::timeout, this, [this] { Advance(sinceTick_.restart()); });

    // Both calls write to the labels and the slider, so they come after all the widgets exist.
    RetranslateUi();
    ShowPoint(0, 0);
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::RetranslateUi()
{
    setWindowTitle(tr("Повтор игры"));
    startButton_->setToolTip(tr("К началу (Home)"));
    backButton_->setToolTip(tr("Ход назад (←)"));
    playButton_->setToolTip(tr("Воспроизведение и пауза (пробел)"));
    forwardButton_->setToolTip(tr("Ход вперед (→)"));
    endButton_->setToolTip(tr("К концу (End)"));
    speedLabel_->setText(tr("Скорость:"));
    ShowPosition();
}

void ReplayWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore from minimized; the
    // fitting is for the first show alone, so that a later one keeps the player's size.
    if (event->spontaneous() || shownOnce_)
        return;
    shownOnce_ = true;
    // The picture may be as large as the game's own window leaves room for, and
    // this window's controls take more than the game's menu and status bar: the
    // board gives up what the window lacks of the screen.
    const QSize over = (sizeHint() - RoomOnScreen(*this)).expandedTo(QSize(0, 0));
    // With a hint of 900 × 1100 and room for 1200 × 1000 the difference is -300 × 100, which
    // becomes 0 × 100: the board has to give up height alone.
    if (over.width() > 0 || over.height() > 0) {
        view_->FitInto(view_->size() - over);
        // The board's green frame, then the window, take the smaller board now.
        view_->parentWidget()->layout()->activate();
        layout()->activate();
    }
    // The hint is asked for again, as the layouts activated above may have made it smaller.
    FitWithinScreen(*this, sizeHint());
}

void ReplayWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

bool ReplayWindow::Playing() const
{
    return timer_->isActive();
}

void ReplayWindow::TogglePlay()
{
    if (Playing()) {
        Pause();
        return;
    }
    // Play at the end starts the game over from its first position.
    if (timeMs_ >= replay_.DurationMs())
        ShowPoint(0, 0);
    // The clock starts afresh, or the first tick would add the whole pause to the game's time.
    sinceTick_.start();
    timer_->start();
    playButton_->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
}

void ReplayWindow::Pause()
{
    timer_->stop();
    playButton_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
}

void ReplayWindow::Advance(std::int64_t realMs)
{
    if (!Playing())
        return;
    // A tick of 16 ms moves the game on by 4 ms at 0.25× and by 128 ms at 8×, but not past its
    // end.
    timeMs_ = std::min(replay_.DurationMs(), timeMs_ + std::int64_t(double(realMs) * speed_));
    // Several moves may fall due in one tick, above all at high speed. Each is slid in turn, and a
    // move due exactly now is included.
    while (done_ < replay_.MoveCount() && replay_.MoveAt(done_).atMs <= timeMs_)
        Slide(replay_.MoveAt(done_++).move);
    if (timeMs_ >= replay_.DurationMs())
        Pause();
    ShowPosition();
}

void ReplayWindow::StepForward()
{
    Pause();
    if (done_ == replay_.MoveCount())
        return;
    Slide(replay_.MoveAt(done_).move);
    // The game's time jumps to that of the move just made, so that play resumes from there without
    // waiting for it.
    timeMs_ = replay_.MoveAt(done_++).atMs;
    ShowPosition();
}

void ReplayWindow::StepBack()
{
    Pause();
    if (done_ == 0)
        return;
    // done_ is lowered first, so that it names the move to undo. With moves at 1000 and 2500 ms
    // and both shown, the second is slid back and the time becomes 1000; with one shown it becomes
    // 0.
    Slide(Inverse(replay_.MoveAt(--done_).move));
    timeMs_ = done_ > 0 ? replay_.MoveAt(done_ - 1).atMs : 0;
    ShowPosition();
}

void ReplayWindow::ToStart()
{
    Pause();
    ShowPoint(0, 0);
}

void ReplayWindow::ToEnd()
{
    Pause();
    ShowPoint(replay_.MoveCount(), replay_.DurationMs());
}

void ReplayWindow::SeekTo(std::int64_t ms)
{
    // Clamped first, so that a time before the start or past the end still names a real position.
    ms = std::clamp<std::int64_t>(ms, 0, replay_.DurationMs());
    ShowPoint(replay_.MovesDoneAt(ms), ms);
}

void ReplayWindow::SetSpeed(double speed)
{
    speed_ = speed;
    const int index = int(Speeds().indexOf(speed));
    // Changing the index calls this method again through the box's signal; by then the index
    // matches and it stops. A speed not in the list is still used, with the box left as it was.
    if (index >= 0 && speedBox_->currentIndex() != index)
        speedBox_->setCurrentIndex(index);
}

void ReplayWindow::ShowPoint(int done, std::int64_t ms)
{
    // A slide still running belongs to the old position, so it is ended before the tiles are laid
    // out.
    slide_->Finish();
    done_ = done;
    timeMs_ = ms;
    view_->ArrangeTiles(replay_.BoardAfter(done).Board);
    ShowPosition();
}

void ReplayWindow::Slide(const Move& move)
{
    // The slide before is ended first, so that this one starts from settled tiles. The line is
    // then held, the tiles shifted once for each cell of the move, and one run shows the whole
    // shift.
    slide_->Finish();
    slide_->Hold(AxisOf(move.kind), move.line);
    for (int cell = 0; cell < move.cells; ++cell)
        view_->ShiftTiles(move.kind, move.line, move.line);
    slide_->Run();
}

void ReplayWindow::ShowPosition()
{
    // Without the blocker setValue would lead to SeekTo and ShowPoint, which would end the slide
    // just started and lay the board out again on every tick.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(std::min<std::int64_t>(timeMs_, INT32_MAX)));
    moveLabel_->setText(MoveText());
    timeLabel_->setText(TimeText());
}

QString ReplayWindow::MoveText() const
{
    // With moves of 1, 3 and 2 cells and two of them shown, this gives 4 of 6.
    int counted = 0;
    for (int index = 0; index < done_; ++index)
        counted += replay_.MoveAt(index).move.cells;
    return tr("Ход: %1 из %2").arg(counted).arg(totalCounted_);
}

QString ReplayWindow::TimeText() const
{
    return tr("Время: %1").arg(FormatClockTime(timeMs_ / 1000));
}

QString ReplayWindow::Note() const
{
    return note_->text();
}

void ReplayWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        TogglePlay();
        return;
    case Qt::Key_Left:
        StepBack();
        return;
    case Qt::Key_Right:
        StepForward();
        return;
    case Qt::Key_Home:
        ToStart();
        return;
    case Qt::Key_End:
        ToEnd();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
