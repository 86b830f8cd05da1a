/*
 * Holds the board's rules: its pixel geometry, the mapping from a press to a shift, and the
 * permutation of tiles. ComputeGeometry's result feeds CellLeft, CellTop and HitTest, and the
 * first two need the board size it was computed for. Putanica only draws random shifts and leaves
 * applying them to its callback.
 */
#include "board/game/BoardModel.h"

#include "platform/AppError.h"

#include <QCoreApplication>

void CheckBoardSize(int boardSize)
{
    if (boardSize < MinBoardSize || boardSize > MaxBoardSize)
        throw AppError(QCoreApplication::translate("BoardModel", "Недопустимый размер поля: %1").arg(boardSize));
}

BoardGeometry ComputeGeometry(int pictureWidth, int pictureHeight, int boardSize)
{
    const int n = boardSize;
    BoardGeometry g;
    // Integer division drops the remainder: 500 pixels at n = 3 give 166-pixel tiles. Ex is then
    // 22 + 3 * 167 = 523 while PaintWidth is 547, so the right band is 24 pixels wide, not 22.
    g.TileWidth = pictureWidth / n;
    g.TileHeight = pictureHeight / n;
    g.PaintWidth = pictureWidth + n + 2 * Margin;
    g.PaintHeight = pictureHeight + n + 2 * Margin;
    g.Ex = Margin + n * (g.TileWidth + 1);
    g.Ey = Margin + n * (g.TileHeight + 1);
    g.WindowWidth = g.PaintWidth + n + 14;
    g.WindowHeight = g.PaintHeight + n + 85;
    // A 4-pixel border on each side, a 23-pixel caption, a 19-pixel menu and a
    // 19-pixel status bar.
    g.ClientWidth = g.WindowWidth - 2 * 4;
    g.ClientHeight = g.WindowHeight - 2 * 4 - 23 - 19 - 19;
    return g;
}

int CellLeft(const BoardGeometry& g, int boardSize, int cell)
{
    return g.Margin + (cell % boardSize) * (g.TileWidth + g.Gap);
}

int CellTop(const BoardGeometry& g, int boardSize, int cell)
{
    return g.Margin + (cell / boardSize) * (g.TileHeight + g.Gap);
}

std::optional<MarginHit> HitTest(const BoardGeometry& g, int x, int y)
{
    // C++ division truncates toward zero, so presses left of or above the bands
    // give index 0 or a negative index that their kind never uses.
    const int margin = g.Margin;
    // The divisor includes the gap, so a press level with a gap counts for the tile before it.
    const int col = (x - margin) / (g.TileWidth + g.Gap);
    const int row = (y - margin) / (g.TileHeight + g.Gap);
    const bool inColumns = margin <= x && x < g.Ex;
    const bool inRows = margin <= y && y < g.Ey;
    if (y < margin && inColumns)
        return MarginHit{ColumnUp, col, row};
    if (y > g.Ey && inColumns)
        return MarginHit{ColumnDown, col, row};
    if (x < margin && inRows)
        return MarginHit{RowLeft, col, row};
    if (x > g.Ex && inRows)
        return MarginHit{RowRight, col, row};
    return std::nullopt;
}

void BoardState::Reset(int boardSize)
{
    CheckBoardSize(boardSize);
    BoardSize = boardSize;
    LastCell = boardSize * boardSize - 1;
    // Fills the whole array, so cells past LastCell hold their own index too.
    for (int c = 0; c < BoardCells; ++c)
        Board[c] = c;
}

void BoardState::Shift(int kind, int col, int row)
{
    ShiftCells(Board, BoardSize, kind, col, row);
}

bool BoardState::IsSolved() const
{
    for (int c = 0; c <= LastCell; ++c) {
        if (Board[c] != c)
            return false;
    }
    return true;
}

void Putanica(int boardSize, RandomSource& random, const std::function<void(int kind, int col, int row)>& apply)
{
    // Kind weights 20 %, 10 %, 30 %, 40 % for ColumnUp, ColumnDown, RowLeft, RowRight.
    static constexpr std::array<int, 10> kindOf{ColumnUp, ColumnUp, RowLeft,  RowLeft,  RowLeft,
                                                RowRight, RowRight, RowRight, RowRight, ColumnDown};
    random.Reseed();
    for (int step = 0; step < 10 * boardSize; ++step) {
        const int r = random.Below(10);
        // A source that returns a value outside 0..9 gives kind -1, which ShiftCells ignores; the
        // column and row are still drawn, so later steps read the same places in the sequence.
        const int kind = (r >= 0 && r < 10) ? kindOf[r] : -1;
        // Drawn in separate statements because C++ leaves the evaluation order of call arguments
        // open, and a seed must give the same column and row everywhere.
        const int col = random.Below(boardSize);
        const int row = random.Below(boardSize);
        apply(kind, col, row);
    }
}
