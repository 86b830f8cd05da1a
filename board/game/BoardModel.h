#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>

// The four moves of the game: one whole column or row shifted cyclically by one cell.
enum ShiftKind { ColumnUp = 0, ColumnDown = 1, RowLeft = 2, RowRight = 3 };

// Width of the click margin round the tiles, in pixels, on the first window of a
// board; a larger window widens it with the board.
constexpr int Margin = 22;
// Room for a board of up to 14×14; the menu offers 3×3 to 9×9.
constexpr int BoardCells = 201;
constexpr int MinBoardSize = 1;
constexpr int MaxBoardSize = 14;

// Sizes of the tiles, the paint area, the margin bands and the main window (outer
// size) for a picture of W×H pixels cut into N×N tiles. The board may be shown
// larger than that (ScaledGeometry.h): the tiles, the gap after each tile, the
// margin and the paint area's place in the client area are then those shown,
// while the window and client sizes stay those of the board's first window.
struct BoardGeometry {
    int TileWidth = 0;
    int TileHeight = 0;
    int PaintWidth = 0;
    int PaintHeight = 0;
    int Ex = 0; // end of the columns' band: first pixel column right of the last gap
    int Ey = 0; // end of the rows' band
    int WindowWidth = 0;
    int WindowHeight = 0;
    // The client area that window leaves inside its border, caption, menu and
    // status bar.
    int ClientWidth = 0;
    int ClientHeight = 0;
    int Margin = ::Margin;
    int Gap = 1;
    // The paint area's top-left corner in the client area.
    int Left = 5;
    int Top = 5;

    friend bool operator==(const BoardGeometry&, const BoardGeometry&) = default;
};

// Throws AppError for a board size outside 1..14, which would not fit the board's cells.
void CheckBoardSize(int boardSize);

BoardGeometry ComputeGeometry(int pictureWidth, int pictureHeight, int boardSize);

// Top-left corner of cell c in paint-area coordinates.
int CellLeft(const BoardGeometry& g, int boardSize, int cell);
int CellTop(const BoardGeometry& g, int boardSize, int cell);

// A press in one of the four margin bands. Both indices are computed from every
// press; the shift uses only the one its kind needs.
struct MarginHit {
    int Kind;
    int Col;
    int Row;
};

// The shift that a press at (x, y) of the paint area asks for, or nothing for the
// corners, the tiles and gaps and the pixel lines x = Ex and y = Ey.
std::optional<MarginHit> HitTest(const BoardGeometry& g, int x, int y);

// Source of the shuffle's random numbers, so tests can script them.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    // Uniform integer in 0..bound-1.
    virtual int Below(int bound) = 0;
};

// Moves the N×N cells of `cells` (row by row) exactly as one shift moves the tiles.
// The board values and the tile images both go through here, so they cannot drift
// apart. A kind outside 0..3, or a column or row outside 0..N-1, moves nothing.
template <typename Cells>
void ShiftCells(Cells& cells, int boardSize, int kind, int col, int row)
{
    const int n = boardSize;
    const int lastCell = n * n - 1;
    auto take = [&cells](int to, int from) { cells[to] = std::move(cells[from]); };
    switch (kind) {
    case ColumnUp: {
        if (col < 0 || col >= n)
            return;
        auto carried = std::move(cells[col]);
        for (int k = col + n; k <= lastCell; k += n)
            take(k - n, k);
        cells[col + (n - 1) * n] = std::move(carried);
        return;
    }
    case ColumnDown: {
        if (col < 0 || col >= n)
            return;
        const int bottom = col + (n - 1) * n;
        auto carried = std::move(cells[bottom]);
        for (int k = bottom; k > col; k -= n)
            take(k, k - n);
        cells[col] = std::move(carried);
        return;
    }
    case RowLeft: {
        if (row < 0 || row >= n)
            return;
        const int first = row * n;
        auto carried = std::move(cells[first]);
        for (int k = first; k < first + n - 1; ++k)
            take(k, k + 1);
        cells[first + n - 1] = std::move(carried);
        return;
    }
    case RowRight: {
        if (row < 0 || row >= n)
            return;
        const int first = row * n;
        const int last = first + n - 1;
        auto carried = std::move(cells[last]);
        for (int k = last; k > first; --k)
            take(k, k - 1);
        cells[first] = std::move(carried);
        return;
    }
    default:
        return;
    }
}

// The board: which tile lies in which cell, and the game's counters.
struct BoardState {
    int BoardSize = 3;
    int LastCell = 8;
    // Board[c] is the home index of the tile now lying in cell c.
    std::array<int, BoardCells> Board{};
    int MoveCount = 0;
    bool InGame = false;

    BoardState() { Reset(BoardSize); }

    // Solved board of boardSize×boardSize cells; counters untouched. Checks the size
    // first (CheckBoardSize).
    void Reset(int boardSize);
    void Shift(int kind, int col, int row);
    bool IsSolved() const;
};

// Scrambles a board of boardSize: reseeds, then 10×N times draws r in 0..9 (the
// kind), the column and the row, in that order, and applies that shift.
void Putanica(int boardSize, RandomSource& random, const std::function<void(int kind, int col, int row)>& apply);
