#pragma once

#include "board/BoardModel.h"
#include "board/LineDrag.h"
#include "board/Move.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

class QPainter;
class QTimer;

// The paint area of the main window: the picture cut into N×N tiles, drawn with a
// 1-pixel gap between tiles and a 22-pixel margin round them on the window's green,
// inside a raised frame. A press anywhere is reported; the window hit-tests it.
class BoardView : public QWidget {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // Cuts the picture into boardSize×boardSize tiles (entry c = picture cell c) and
    // fixes the paint area at W+N+44 × H+N+44. Throws AppError for a size outside
    // 1..14 and leaves the view as it was.
    void Rebuild(int boardSize);
    // Moves the tile entries exactly as BoardState::Shift moves the board values.
    // A shift of the line drawn away from its cells leaves the screen as it was:
    // that line's offset takes the shift up, and a slide can start from there.
    void ShiftTiles(int kind, int col, int row);
    // Lays the tiles out as `board` holds them (board[c] the home cell of the
    // tile in cell c) at once, every line in its cells: a replay jumping to any
    // point of a game.
    void ArrangeTiles(const std::array<int, BoardCells>& board);
    const QImage& Tile(int cell) const { return tiles_.at(cell); }
    int TileCount() const { return int(tiles_.size()); }
    const BoardGeometry& Geometry() const { return geometry_; }
    int BoardSize() const { return boardSize_; }

    // Draws every tile at once.
    void ReDraw();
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
    std::optional<int> CursorCell() const { return cursorCell_; }

    // Lights the margin band where a press makes `move`, with an arrow its way,
    // for about 1.5 s; nothing hides it at once.
    void ShowHint(std::optional<Move> move);
    const std::optional<Move>& Hint() const { return hint_; }

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    // The tiles were cut again: no line is moved and no cursor shown.
    void Rebuilt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    int boardSize_ = 0;
    BoardGeometry geometry_;
    QList<QImage> tiles_;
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

    QRect CellRect(int cell) const;
    bool InMovedLine(int cell) const;
    void UpdateCell(std::optional<int> cell);
    void PaintMovedLine(QPainter& painter) const;
    const QImage& RingOf(LineAxis axis, int line) const;
    void DropRing(LineAxis axis, int line);
    void PrepareRings();
    std::optional<Move> hint_;
    QTimer* hintTimer_ = nullptr;
};
