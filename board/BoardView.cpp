#include "board/BoardView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

#include <algorithm>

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
}

void BoardView::ShiftTiles(int kind, int col, int row)
{
    ShiftCells(tiles_, boardSize_, kind, col, row);
}

void BoardView::ReDraw()
{
    repaint();
}

void BoardView::Paint(QPainter& painter) const
{
    for (const QRect& r : greenRects_)
        painter.fillRect(r, WindowGreen);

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
        painter.fillRect(1, 1, w - 1, 1, dark);
        painter.fillRect(1, 1, 1, h - 1, dark);
        painter.fillRect(1, h - 1, w - 1, 1, dark);
        painter.fillRect(w - 1, 1, 1, h - 1, dark);
        painter.fillRect(0, 0, w - 1, 1, light);
        painter.fillRect(0, 0, 1, h - 1, light);
        painter.fillRect(0, h - 2, w - 1, 1, light);
        painter.fillRect(w - 2, 0, 1, h - 1, light);
    }

    for (qsizetype c = 0; c < tiles_.size(); ++c)
        painter.drawImage(cellCorners_[c], tiles_[c]);

    if (hint_ && hint_->line >= 0 && hint_->line < boardSize_) {
        const QRect band = HintRect(geometry_, boardSize_, *hint_);
        painter.save();
        painter.fillRect(band, HintBand);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(HintArrow(band, hint_->kind));
        painter.restore();
    }
}

void BoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

// The second press of a double click arrives as a double-click event, whose default
// handling passes it on here, so a double click is two presses.
void BoardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), p.x(), p.y());
}
