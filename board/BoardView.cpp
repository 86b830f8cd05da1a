#include "board/BoardView.h"

#include "board/LinePaint.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

#include <algorithm>

#include <array>

namespace {

const QColor WindowGreen(0, 128, 0);
const QColor HintBand(255, 215, 0);
constexpr int HintMilliseconds = 1500;

// The band a press in makes `move`, two pixels inside the margin on each side,
// so the raised frame and the tiles stay as they are.
QRect HintRect(const BoardGeometry& g, int n, const Move& move)
{
    const int inset = 2;
    const int depth = Margin - 2 * inset;
    switch (move.kind) {
    case ColumnUp:
        return QRect(CellLeft(g, n, move.line), inset, g.TileWidth, depth);
    case ColumnDown:
        return QRect(CellLeft(g, n, move.line), g.Ey + inset, g.TileWidth, depth);
    case RowLeft:
        return QRect(inset, CellTop(g, n, move.line * n), depth, g.TileHeight);
    default:
        return QRect(g.Ex + inset, CellTop(g, n, move.line * n), depth, g.TileHeight);
    }
}

// A triangle inside `band` pointing the way the line moves.
QPolygon HintArrow(const QRect& band, ShiftKind kind)
{
    const QPoint c = band.center();
    const int h = std::max(3, std::min(band.width(), band.height()) / 2 - 2);
    switch (kind) {
    case ColumnUp:
        return QPolygon({QPoint(c.x(), c.y() - h), QPoint(c.x() - h, c.y() + h), QPoint(c.x() + h, c.y() + h)});
    case ColumnDown:
        return QPolygon({QPoint(c.x(), c.y() + h), QPoint(c.x() - h, c.y() - h), QPoint(c.x() + h, c.y() - h)});
    case RowLeft:
        return QPolygon({QPoint(c.x() - h, c.y()), QPoint(c.x() + h, c.y() - h), QPoint(c.x() + h, c.y() + h)});
    default:
        return QPolygon({QPoint(c.x() + h, c.y()), QPoint(c.x() - h, c.y() - h), QPoint(c.x() - h, c.y() + h)});
    }
}

void FillWithin(QPainter& painter, const QRect& rect, const QRect& area, const QColor& colour)
{
    const QRect visible = rect.intersected(area);
    if (!visible.isEmpty())
        painter.fillRect(visible, colour);
}

// The picture as tiles are drawn fastest: opaque 32-bit pixels, so drawing a tile
// is a plain copy of rows onto the window's backing store.
QImage OpaquePicture(const QImage& picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_RGB32)
        return picture;
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

}  // namespace

BoardView::BoardView(QWidget* parent)
    : QWidget(parent)
{
    // The view paints every one of its pixels itself; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    hintTimer_->setInterval(HintMilliseconds);
    connect(hintTimer_, &QTimer::timeout, this, [this] { ShowHint(std::nullopt); });
    ringTimer_ = new QTimer(this);
    ringTimer_->setSingleShot(true);
    ringTimer_->setInterval(0);
    connect(ringTimer_, &QTimer::timeout, this, [this] { PrepareRings(); });
}

void BoardView::ShowHint(std::optional<Move> move)
{
    if (!move && !hint_)
        return;
    hint_ = move;
    if (hint_)
        hintTimer_->start();
    else
        hintTimer_->stop();
    update();
}

void BoardView::SetPicture(const QImage& picture)
{
    picture_ = OpaquePicture(picture);
}

void BoardView::Rebuild(int boardSize)
{
    CheckBoardSize(boardSize);
    movedLine_.reset();
    cursorCell_.reset();
    rings_.clear();
    ringTimer_->stop();
    const int n = boardSize;
    boardSize_ = n;
    geometry_ = ComputeGeometry(picture_.width(), picture_.height(), n);
    const BoardGeometry& g = geometry_;
    setFixedSize(g.PaintWidth, g.PaintHeight);

    tiles_.clear();
    cellCorners_.clear();
    tiles_.reserve(n * n);
    cellCorners_.reserve(n * n);
    for (int c = 0; c < n * n; ++c) {
        const QRect source(g.TileWidth * (c % n), g.TileHeight * (c / n), g.TileWidth, g.TileHeight);
        tiles_.append(picture_.copy(source));
        cellCorners_.append(QPoint(CellLeft(g, n, c), CellTop(g, n, c)));
    }

    // What is not a tile shows the window's green: the four margins and the gaps.
    // The right and bottom bands start at the gap after the last tile.
    greenRects_.clear();
    greenRects_.append(QRect(0, 0, g.PaintWidth, Margin));
    greenRects_.append(QRect(0, g.Ey - 1, g.PaintWidth, g.PaintHeight - g.Ey + 1));
    greenRects_.append(QRect(0, Margin, Margin, g.Ey - Margin));
    greenRects_.append(QRect(g.Ex - 1, Margin, g.PaintWidth - g.Ex + 1, g.Ey - Margin));
    for (int i = 1; i < n; ++i) {
        greenRects_.append(QRect(Margin + i * (g.TileWidth + 1) - 1, Margin, 1, g.Ey - Margin));
        greenRects_.append(QRect(Margin, Margin + i * (g.TileHeight + 1) - 1, g.Ex - Margin, 1));
    }
    emit Rebuilt();
}

void BoardView::ArrangeTiles(const std::array<int, BoardCells>& board)
{
    const int n = boardSize_;
    const BoardGeometry& g = geometry_;
    movedLine_.reset();
    rings_.clear();
    for (int c = 0; c < n * n; ++c) {
        const int home = board[size_t(c)];
        tiles_[c] = picture_.copy(QRect(g.TileWidth * (home % n), g.TileHeight * (home / n), g.TileWidth, g.TileHeight));
    }
    update();
}

void BoardView::ShiftTiles(int kind, int col, int row)
{
    ShiftCells(tiles_, boardSize_, kind, col, row);
    rings_.clear();
    if (!movedLine_ || kind < ColumnUp || kind > RowRight)
        return;
    const ShiftKind shift = ShiftKind(kind);
    const LineAxis axis = AxisOf(shift);
    if (axis == movedLine_->axis && movedLine_->line == (axis == LineAxis::Row ? row : col))
        movedLine_->offset += OffsetBeforeMove(Move{shift, movedLine_->line, 1}, geometry_);
}

QRect BoardView::CellRect(int cell) const
{
    return QRect(cellCorners_[cell], QSize(geometry_.TileWidth, geometry_.TileHeight));
}

QRect BoardView::LineRect(LineAxis axis, int line) const
{
    const BoardGeometry& g = geometry_;
    const int n = boardSize_;
    if (axis == LineAxis::Row)
        return QRect(Margin, CellTop(g, n, line * n), n * (g.TileWidth + 1) - 1, g.TileHeight);
    return QRect(CellLeft(g, n, line), Margin, g.TileWidth, n * (g.TileHeight + 1) - 1);
}

bool BoardView::InMovedLine(int cell) const
{
    if (!movedLine_)
        return false;
    const int n = boardSize_;
    return movedLine_->line == (movedLine_->axis == LineAxis::Row ? cell / n : cell % n);
}

void BoardView::SetLineOffset(LineAxis axis, int line, int offset)
{
    if (line < 0 || line >= boardSize_)
        return;
    if (movedLine_ && (movedLine_->axis != axis || movedLine_->line != line)) {
        update(LineRect(movedLine_->axis, movedLine_->line));
        DropRing(movedLine_->axis, movedLine_->line);
    }
    movedLine_ = LineOffset{axis, line, offset};
    update(LineRect(axis, line));
}

void BoardView::ClearLineOffset()
{
    if (!movedLine_)
        return;
    update(LineRect(movedLine_->axis, movedLine_->line));
    DropRing(movedLine_->axis, movedLine_->line);
    movedLine_.reset();
}

void BoardView::SetCursorCell(std::optional<int> cell)
{
    if (cell && (*cell < 0 || *cell >= tiles_.size()))
        cell.reset();
    if (cell == cursorCell_)
        return;
    UpdateCell(cursorCell_);
    cursorCell_ = cell;
    rings_.clear();
    UpdateCell(cursorCell_);
}

void BoardView::UpdateCell(std::optional<int> cell)
{
    if (!cell)
        return;
    if (InMovedLine(*cell))
        update(LineRect(movedLine_->axis, movedLine_->line));
    else
        update(CellRect(*cell));
}

void BoardView::ReDraw()
{
    repaint();
}

void BoardView::Paint(QPainter& painter) const
{
    Paint(painter, rect());
}

void BoardView::Paint(QPainter& painter, const QRect& area) const
{
    // A slide's frame or a drag's step asks only for the moving line, which
    // covers every pixel of its rectangle.
    if (movedLine_ && LineRect(movedLine_->axis, movedLine_->line).contains(area)) {
        PaintMovedLine(painter);
        return;
    }
    for (const QRect& r : greenRects_)
        FillWithin(painter, r, area, WindowGreen);

    // The raised frame: a light outline with a dark one one pixel inside it and to
    // its lower right, in the outermost pixels of the margin. Its colours are the
    // desktop's button highlight and shadow, not the window's. Drawn as filled
    // one-pixel bands, which is several times faster than stroking an outline.
    const int w = width();
    const int h = height();
    if (w >= 2 && h >= 2) {
        const QPalette desktop = QGuiApplication::palette();
        const QColor dark = desktop.color(QPalette::Dark);
        const QColor light = desktop.color(QPalette::Light);
        FillWithin(painter, QRect(1, 1, w - 1, 1), area, dark);
        FillWithin(painter, QRect(1, 1, 1, h - 1), area, dark);
        FillWithin(painter, QRect(1, h - 1, w - 1, 1), area, dark);
        FillWithin(painter, QRect(w - 1, 1, 1, h - 1), area, dark);
        FillWithin(painter, QRect(0, 0, w - 1, 1), area, light);
        FillWithin(painter, QRect(0, 0, 1, h - 1), area, light);
        FillWithin(painter, QRect(0, h - 2, w - 1, 1), area, light);
        FillWithin(painter, QRect(w - 2, 0, 1, h - 1), area, light);
    }

    for (qsizetype c = 0; c < tiles_.size(); ++c) {
        if (!InMovedLine(int(c)) && CellRect(int(c)).intersects(area))
            painter.drawImage(cellCorners_[c], tiles_[c]);
    }

    if (movedLine_ && LineRect(movedLine_->axis, movedLine_->line).intersects(area))
        PaintMovedLine(painter);
    if (cursorCell_ && !InMovedLine(*cursorCell_))
        PaintCursorFrame(painter, CellRect(*cursorCell_), area);

    const QRect band = hint_ && hint_->line >= 0 && hint_->line < boardSize_
        ? HintRect(geometry_, boardSize_, *hint_) : QRect();
    if (band.intersects(area)) {
        painter.save();
        painter.fillRect(band, HintBand);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(HintArrow(band, hint_->kind));
        painter.restore();
    }
}

void BoardView::PaintMovedLine(QPainter& painter) const
{
    const LineAxis axis = movedLine_->axis;
    PaintRing(painter, RingOf(axis, movedLine_->line), LineRect(axis, movedLine_->line), axis == LineAxis::Row,
              movedLine_->offset);
}

const QImage& BoardView::RingOf(LineAxis axis, int line) const
{
    for (const LineRing& ring : rings_) {
        if (ring.axis == axis && ring.line == line)
            return ring.image;
    }
    // The line's tiles and gaps drawn once as a ring; each frame of a slide or
    // step of a drag is then two copies out of it.
    const bool row = axis == LineAxis::Row;
    const int pitch = CellPitch(geometry_, axis);
    const int n = boardSize_;
    const int length = n * pitch;
    std::array<const QImage*, MaxBoardSize> tiles{};
    std::optional<int> framed;
    for (int j = 0; j < n; ++j) {
        const int cell = row ? line * n + j : j * n + line;
        tiles[j] = &tiles_[cell];
        if (cursorCell_ == cell)
            framed = j;
    }
    const QRect whole = row ? QRect(0, 0, length, geometry_.TileHeight) : QRect(0, 0, geometry_.TileWidth, length);
    QImage image(whole.size(), QImage::Format_RGB32);
    {
        QPainter ringPainter(&image);
        PaintWrappedLine(ringPainter, {whole, row, pitch, 0}, std::span(tiles.data(), size_t(n)), framed, WindowGreen);
    }
    rings_.append(LineRing{axis, line, image});
    return rings_.last().image;
}

void BoardView::DropRing(LineAxis axis, int line)
{
    rings_.removeIf([&](const LineRing& ring) { return ring.axis == axis && ring.line == line; });
}

void BoardView::PrepareDragFrom(int cell)
{
    if (cell < 0 || cell >= tiles_.size())
        return;
    dragFrom_ = cell;
    // Drawing both rings takes as long as several steps of a drag; waiting for
    // the event loop to run dry keeps the press itself as quick as ever. A step
    // that comes first draws its ring as before.
    ringTimer_->start();
}

void BoardView::PrepareRings()
{
    const int n = boardSize_;
    const int row = dragFrom_ / n;
    const int column = dragFrom_ % n;
    // Only the rings a drag can use are kept: the moved line's, and the pressed
    // tile's row and column.
    rings_.removeIf([&](const LineRing& ring) {
        const bool moved = movedLine_ && ring.axis == movedLine_->axis && ring.line == movedLine_->line;
        return !moved && ring.line != (ring.axis == LineAxis::Row ? row : column);
    });
    RingOf(LineAxis::Row, row);
    RingOf(LineAxis::Column, column);
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Paint(painter, event->rect());
}

// The second press of a double click arrives as a double-click event, whose default
// handling passes it on here, so a double click is two presses.
void BoardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), p.x(), p.y());
}
