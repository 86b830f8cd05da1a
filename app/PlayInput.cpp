#include "app/PlayInput.h"

#include "board/game/PlayKeys.h"
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "platform/ErrorBox.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString AnimationValue = QStringLiteral("Анимация");

} // namespace

PlayInput::PlayInput(QWidget& window, BoardView& view, MoveMaker makeMove, QAction& animationItem,
                     QWidget* bannerWindow)
    : QObject(&window), window_(window), view_(view), makeMove_(std::move(makeMove)), animationItem_(animationItem),
      bannerWindow_(bannerWindow), slide_(new LineSlide(view, this))
{
    window_.installEventFilter(this);
    view_.installEventFilter(this);
    // A drag whose release went to another window ends as soon as the pointer
    // comes back over the board with the button up, not only at the next press.
    view_.setMouseTracking(true);
    // The banner window takes the activation whenever it shows a banner; a key
    // pressed then still belongs to the game.
    if (bannerWindow)
        bannerWindow->installEventFilter(this);
    connect(&view_, &BoardView::Rebuilt, this, [this] { NewBoard(); });

    animationItem_.setCheckable(true);
    bool on = true;
    RunShowingErrors([&] { on = RegReadString(Section, AnimationValue, QStringLiteral("1")) != u"0"; });
    animationItem_.setChecked(on);
    slide_->SetDuration(on ? LineSlide::DefaultDurationMs : 0);
    connect(&animationItem_, &QAction::triggered, this, Guarded([this](bool checked) { SetAnimation(checked); }));
}

PlayInput::~PlayInput() = default;

bool PlayInput::Animation() const
{
    return slide_->Duration() > 0;
}

void PlayInput::SetAnimation(bool on)
{
    animationItem_.setChecked(on);
    slide_->Finish();
    slide_->SetDuration(on ? LineSlide::DefaultDurationMs : 0);
    RegWriteString(Section, AnimationValue, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void PlayInput::GameStarted()
{
    cursor_.col = 0;
    cursor_.row = 0;
    ShowCursor();
}

void PlayInput::BeforeMove(const Move& move)
{
    if (drag_)
        CancelDrag();
    slide_->Finish();
    slide_->Hold(AxisOf(move.kind), move.line);
}

void PlayInput::AfterMove(const Move& move, bool solved)
{
    cursor_.Follow(move, view_.BoardSize());
    ShowCursor();
    slide_->Run();
    if (solved) {
        slide_->Finish();
        view_.repaint();
    }
}

bool PlayInput::GameKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (drag_) {
        // The drag has the board until it ends; of the keys only Escape ends it early.
        if (key == Qt::Key_Escape)
            CancelDrag();
        return key == Qt::Key_Escape || ActionForKey(key, modifiers).has_value();
    }
    const std::optional<KeyAction> action = ActionForKey(key, modifiers);
    if (!action)
        return false;
    const int n = view_.BoardSize();
    if (!cursor_.visible) {
        // The first key only shows where the keys act.
        cursor_.visible = true;
        ShowCursor();
        return true;
    }
    if (action->push) {
        makeMove_(PushMove(cursor_, *action->push), MoveSource::Key);
    } else {
        cursor_.Step(action->dx, action->dy, n);
        ShowCursor();
    }
    return true;
}

bool PlayInput::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        RunShowingErrors([&] { handled = GameKey(key->key(), key->modifiers()); });
        if (handled && watched != &window_)
            window_.activateWindow();
    } else if (watched == &view_) {
        RunShowingErrors([&] { handled = BoardMouse(event); });
    } else {
        RunShowingErrors([&] { WindowEvent(watched, *event); });
    }
    return handled || QObject::eventFilter(watched, event);
}

void PlayInput::WindowEvent(const QObject* watched, const QEvent& event)
{
    if (!drag_)
        return;
    // Whatever takes the mouse from the game window (a question, any window that
    // comes up, the window going away) takes the drag's release with it: the
    // drag ends now rather than at some later release that was never meant for it.
    switch (event.type()) {
    case QEvent::WindowBlocked:
    case QEvent::Hide:
        if (watched == &window_)
            CancelDrag();
        break;
    case QEvent::WindowDeactivate: {
        // The banner window taking the activation leaves the mouse with the game.
        const QWidget* active = QApplication::activeWindow();
        if (active != &window_ && active != bannerWindow_)
            CancelDrag();
        break;
    }
    default:
        break;
    }
}

bool PlayInput::BoardMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const bool leftRelease = type == QEvent::MouseButtonRelease && mouse.button() == Qt::LeftButton;
    if (drag_
        && ((press && mouse.button() == Qt::LeftButton)
            || (!leftRelease && !mouse.buttons().testFlag(Qt::LeftButton)))) {
        // The left button came up where the board did not see it: the drag is
        // over, uncounted, and this event is the player's next one.
        CancelDrag();
    }
    if (press) {
        if (drag_) {
            // Another button while dragging puts the line back; the press does nothing else.
            if (mouse.button() == Qt::RightButton)
                CancelDrag();
            return true;
        }
        DragStart(mouse);
        return false;
    }
    if (!drag_)
        return false;
    if (leftRelease)
        DragRelease();
    else if (type == QEvent::MouseMove)
        DragTo(mouse);
    return true;
}

void PlayInput::DragStart(const QMouseEvent& press)
{
    slide_->Finish();
    const QPoint p = press.position().toPoint();
    const BoardGeometry& g = view_.Geometry();
    if (HitTest(g, p.x(), p.y())) {
        // A margin press moves a line that the cursor cannot see coming.
        cursor_.visible = false;
        ShowCursor();
        return;
    }
    if (press.button() != Qt::LeftButton)
        return;
    if (const std::optional<TileHit> tile = TileAt(g, view_.BoardSize(), p.x(), p.y())) {
        drag_.emplace(*tile, p.x(), p.y());
        view_.PrepareDragFrom(tile->row * view_.BoardSize() + tile->col);
    }
}

void PlayInput::DragTo(const QMouseEvent& motion)
{
    const QPoint p = motion.position().toPoint();
    drag_->PointerAt(p.x(), p.y());
    if (drag_->Locked())
        view_.SetLineOffset(drag_->Axis(), drag_->Line(), drag_->Offset());
}

void PlayInput::DragRelease()
{
    const LineDrag drag = *drag_;
    drag_.reset();
    if (!drag.Locked())
        return;
    const int cells = SnapCells(drag.Offset(), CellPitch(view_.Geometry(), drag.Axis()));
    if (const std::optional<Move> move = MoveOfCells(drag.Axis(), drag.Line(), cells))
        makeMove_(*move, MoveSource::Drag);
    else
        slide_->Run();
}

void PlayInput::CancelDrag()
{
    drag_.reset();
    slide_->Run();
}

void PlayInput::ShowCursor()
{
    view_.SetCursorCell(cursor_.visible ? std::optional<int>(cursor_.Cell(view_.BoardSize())) : std::nullopt);
}

void PlayInput::NewBoard()
{
    drag_.reset();
    cursor_.StayOnBoard(view_.BoardSize());
    ShowCursor();
}
