#pragma once

#include "board/game/BoardModel.h"
#include "board/game/LineDrag.h"
#include "board/game/Move.h"
#include "board/view/BoardAccessSource.h"
#include "board/view/SpokenNotice.h"
#include "board/view/TileNumberPaint.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

class QPainter;
class QTimer;

// The paint area of the main window: the picture cut into N×N tiles, drawn with a
// 1-pixel gap between tiles and a 22-pixel margin round them on the window's green,
// inside a raised frame. Fitted into a client area, it grows with it (tiles, gaps
// and margins alike) and places itself there. A press anywhere is reported; the
// window hit-tests it in Geometry(), the geometry the view is drawn in.
class BoardView : public QWidget, public BoardAccessSource {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);

    // The picture shown as `size` pixels on the board's first window (its own
    // size when none is given); `pixels` may hold more, for a larger board and
    // for screens with more device pixels than logical ones.
    void SetPicture(const QImage& pixels, QSize size = QSize());
    const QImage& Picture() const { return picture_; }
    QSize PictureSize() const { return pictureSize_; }

    // Cuts the picture into boardSize×boardSize tiles (entry c = picture cell c) and
    // fixes the paint area at W+N+44 × H+N+44, or as large as the client area it
    // was last fitted into allows. Throws AppError for a size outside 1..14 and
    // leaves the view as it was.
    void Rebuild(int boardSize);
    // Fits the board into a client area of that size (FitGeometry) and places the
    // view there. When that changes the geometry, the tiles are cut again, as by
    // Rebuild, and every line is back in its cells.
    void FitInto(const QSize& client);
    // Moves the tile entries exactly as BoardState::Shift moves the board values.
    // A shift of the line drawn away from its cells leaves the screen as it was:
    // that line's offset takes the shift up, and a slide can start from there.
    void ShiftTiles(int kind, int col, int row);
    // Lays the tiles out as `board` holds them (board[c] the home cell of the
    // tile in cell c) at once, every line in its cells: a replay jumping to any
    // point of a game.
    void ArrangeTiles(const std::array<int, BoardCells>& board);
    const QImage& Tile(int cell) const { return tiles_.at(cell); }
    // The home (0-based, row by row) of the tile now in `cell`.
    int HomeOf(int cell) const override { return tileHomes_.at(cell); }
    int TileCount() const override { return int(tiles_.size()); }
    const BoardGeometry& Geometry() const override { return geometry_; }
    // The board of the first window, whatever size it is shown at.
    BoardGeometry DesignGeometry() const;
    int BoardSize() const override { return boardSize_; }

    // Draws every tile at once. The bands round them never change with a move:
    // only the tiles and the gaps between them are drawn.
    void ReDraw();
    // The tiles with the gaps after them.
    QRect TilesRect() const;
    // Everything the paint area shows, drawn with its top-left corner at the
    // painter's origin.
    void Paint(QPainter& painter) const;
    // The same, only as far as needed to cover `area`.
    void Paint(QPainter& painter, const QRect& area) const;

    // One row or column drawn `offset` pixels away from its cells (right or down
    // when positive), wrapping round; every other line stays in its cells.
    struct LineOffset {
        LineAxis axis;
        int line;
        int offset;
    };
    void SetLineOffset(LineAxis axis, int line, int offset);
    // Every line in its cells again.
    void ClearLineOffset();
    const std::optional<LineOffset>& MovedLine() const { return movedLine_; }
    // The rectangle of a line's tiles and the gaps between them.
    QRect LineRect(LineAxis axis, int line) const;
    // A drag may start from the tile in `cell`: the rings of its row and column
    // are drawn at the next idle moment, before the pointer has gone far enough to
    // lock either, so that the drag's first step only copies, as every later one.
    void PrepareDragFrom(int cell);

    // The keyboard cursor's frame round the tile in `cell`, or none.
    void SetCursorCell(std::optional<int> cell);
    std::optional<int> CursorCell() const override { return cursorCell_; }

    // Every tile shows its home number, 1 to N², in its top-left corner.
    void SetTileNumbers(bool on);
    bool TileNumbers() const { return tileNumbers_; }

    // The rectangle of the tile in `cell`, in paint-area pixels.
    QRect CellRect(int cell) const override;

    // What a screen reader hears and does. A move of a line as a margin press
    // makes it, asked for from outside the mouse (an accessible action): passed
    // on as MoveRequested, unless a modal window blocks the board.
    void RequestMove(const Move& move) override;
    // Tells a screen reader of the cells whose tiles changed since the last call
    // (or since the tiles were cut), and speaks `status` (the move count, a hint)
    // after them unless it is empty, wherever the reader's focus is. The
    // cursor's cell is told whenever it changes, a move's included: the cursor
    // follows its tile.
    void Announce(const QString& status);
    // Speaks `line` to a screen reader at once, wherever its focus is; the
    // board's status stays as it was.
    void Speak(const QString& line);
    // The last status announced, as the board's accessible description.
    const QString& Status() const override { return status_; }

    // Lights the margin band where a press makes `move`, with an arrow its way,
    // for about 1.5 s, and tells a screen reader the move; nothing hides it at once.
    void ShowHint(std::optional<Move> move);
    const std::optional<Move>& Hint() const { return hint_; }

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    // The tiles were cut again, for a new board or a new size: no line is moved
    // and no cursor shown.
    void Rebuilt();
    void MoveRequested(const Move& move);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QSize pictureSize_;
    std::optional<QSize> client_;
    // The device pixels per logical pixel that the tiles were cut for.
    qreal tileRatio_ = 1;
    int boardSize_ = 0;
    BoardGeometry geometry_;
    QList<QImage> tiles_;
    // The home of the tile in each cell, moved with the tiles, so the tiles can be
    // cut again in place; and as last told to a screen reader.
    QList<int> tileHomes_;
    QList<int> announcedHomes_;
    QString status_;
    // The move counts, hints and ends of games, spoken as they come.
    Announcer announcer_{this};
    bool tileNumbers_ = false;
    TileNumberPaint numberPaint_;
    QList<QPoint> cellCorners_;
    QList<QRect> greenRects_;
    std::optional<LineOffset> movedLine_;
    std::optional<int> cursorCell_;
    // A line's tiles and gaps drawn once as a ring (PaintWrappedLine), kept until
    // its tiles or the cursor change.
    struct LineRing {
        LineAxis axis;
        int line;
        QImage image;
    };
    // The moved line's ring and those of the lines a drag from `dragFrom_` may move.
    mutable QList<LineRing> rings_;
    int dragFrom_ = 0;
    QTimer* ringTimer_ = nullptr;

    void Layout();
    void CutTiles();
    QImage CutTile(const BoardGeometry& design, int cell) const;
    bool InMovedLine(int cell) const;
    void UpdateCell(std::optional<int> cell);
    void PaintNumbersOnRing(QPainter& painter, LineAxis axis, int line) const;
    void PaintMovedLine(QPainter& painter) const;
    const QImage& RingOf(LineAxis axis, int line) const;
    void DropRing(LineAxis axis, int line);
    void PrepareRings();
    std::optional<Move> hint_;
    QTimer* hintTimer_ = nullptr;
};
