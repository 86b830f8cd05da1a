#pragma once

#include "board/game/KeyboardCursor.h"
#include "board/game/LineDrag.h"
#include "board/game/Move.h"
#include "board/game/TimedMove.h"

#include <QObject>

#include <functional>
#include <optional>

class BoardView;
class LineSlide;
class QAction;
class QKeyEvent;
class QMouseEvent;

// Keyboard and drag play on the game window, and the slides of the moves: the
// keyboard cursor, a drag in progress and the running slide are the window's
// own state, never the board's. Every shift made here goes to the game through
// the move maker the window hands it, with what made it.
class PlayInput : public QObject {
    Q_OBJECT

public:
    // Watches the board view and the game's windows; the item "Анимация" switches
    // the slides (stored in the settings store, on by default).
    using MoveMaker = std::function<void(const Move& move, MoveSource source)>;
    PlayInput(QWidget& window, BoardView& view, MoveMaker makeMove, QAction& animationItem, QWidget* bannerWindow);
    ~PlayInput() override;

    const KeyboardCursor& Cursor() const { return cursor_; }
    bool Dragging() const { return drag_.has_value(); }
    bool Animation() const;
    void SetAnimation(bool on);
    LineSlide& Slide() { return *slide_; }

    // "Старт": the cursor goes to the top-left tile.
    void GameStarted();
    // Around every move of the window: a drag in progress ends uncounted (the
    // board it was dragged on is changing under it), the running slide ends and
    // the move's line is held where the screen shows it; after the move the cursor
    // follows its tile and the line slides in, at once when the move solved the
    // game, so the whole picture shows before the end-of-game message.
    void BeforeMove(const Move& move);
    void AfterMove(const Move& move, bool solved);

    // A key of the game: true when it was one.
    bool GameKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BoardMouse(QEvent* event);
    void WindowEvent(const QObject* watched, const QEvent& event);
    void DragStart(const QMouseEvent& press);
    void DragTo(const QMouseEvent& motion);
    void DragRelease();
    void CancelDrag();
    void ShowCursor();
    void NewBoard();

    QWidget& window_;
    BoardView& view_;
    MoveMaker makeMove_;
    QAction& animationItem_;
    QWidget* bannerWindow_;
    LineSlide* slide_;
    KeyboardCursor cursor_;
    std::optional<LineDrag> drag_;
};
