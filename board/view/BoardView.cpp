#include "board/view/BoardView.h"

#include "board/game/ScaledGeometry.h"
#include "board/view/BoardAccessible.h"
#include "board/view/LinePaint.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor WindowGreen(0, 128, 0);
const QColor HintBand(255, 215, 0);
constexpr int HintMilliseconds = 1500;

// The band a press in makes `move`, two pixels inside the margin on each side,
// so the raised frame and the tiles stay as they are.
QRect HintRect(const BoardGeometry& g, int n, const Move& move)
{
    const int inset = 2;
    const int depth = g.Margin - 2 * inset;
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

// The pixels of `rect` of `image`, shared with it rather than copied.
QImage Region(const QImage& image, const QRect& rect)
{
    return QImage(image.constScanLine(rect.top()) + qsizetype(rect.left()) * 4, rect.width(), rect.height(),
                  image.bytesPerLine(), image.format());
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

// Tells a screen reader of a change of the board (`cell` -1) or of one of its
// cells; Qt passes it on only when one listens.
void Tell(BoardView* view, QAccessible::Event type, int cell = -1)
{
    QAccessibleEvent event(view, type);
    if (cell >= 0)
        event.setChild(cell);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* BoardFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("BoardView")) {
        if (auto* view = qobject_cast<BoardView*>(object))
            return new BoardAccessible(view, view);
    }
    return nullptr;
}

// Makes every BoardView's accessible interface a BoardAccessible; once per program.
void InstallBoardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent)
{
    // The view paints every one of its pixels itself; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached with Tab, so that a screen reader has the board to read; the keys
    // of the game work as before wherever the focus is in the window.
    setFocusPolicy(Qt::TabFocus);
    InstallBoardAccessibility();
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
    // A player who cannot see the lit band hears the move.
    if (hint_)
        Announce(tr("Подсказка: %1").arg(SpokenMove(*hint_)));
}

void BoardView::SetPicture(const QImage& pixels, QSize size)
{
    picture_ = OpaquePicture(pixels);
    pictureSize_ = size.isValid() ? size : pixels.size();
}

BoardGeometry BoardView::DesignGeometry() const
{
    return ComputeGeometry(pictureSize_.width(), pictureSize_.height(), std::max(boardSize_, 1));
}

void BoardView::Rebuild(int boardSize)
{
    CheckBoardSize(boardSize);
    boardSize_ = boardSize;
    tileHomes_.resize(qsizetype(boardSize) * boardSize);
    for (qsizetype c = 0; c < tileHomes_.size(); ++c)
        tileHomes_[c] = int(c);
    announcedHomes_ = tileHomes_;
    tiles_.clear();
    Layout();
    // A screen reader holding cells of the old board lets go of them and reads the new one.
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void BoardView::FitInto(const QSize& client)
{
    client_ = client;
    if (boardSize_ > 0 && FitGeometry(pictureSize_.width(), pictureSize_.height(), boardSize_, client) != geometry_)
        Layout();
}

void BoardView::Layout()
{
    movedLine_.reset();
    cursorCell_.reset();
    rings_.clear();
    ringTimer_->stop();
    const int n = boardSize_;
    geometry_ = client_ ? FitGeometry(pictureSize_.width(), pictureSize_.height(), n, *client_)
                        : ComputeGeometry(pictureSize_.width(), pictureSize_.height(), n);
    const BoardGeometry& g = geometry_;
    setFixedSize(g.PaintWidth, g.PaintHeight);
    if (parentWidget())
        move(g.Left, g.Top);

    cellCorners_.clear();
    cellCorners_.reserve(qsizetype(n) * n);
    for (int c = 0; c < n * n; ++c)
        cellCorners_.append(QPoint(CellLeft(g, n, c), CellTop(g, n, c)));
    // Most steps of a resize only move the board or widen its bands: the tiles
    // are cut again only when their size changes.
    const QSize tileSize = QSize(g.TileWidth, g.TileHeight) * devicePixelRatioF();
    if (tiles_.size() != tileHomes_.size() || tiles_.isEmpty() || tiles_.first().size() != tileSize
        || devicePixelRatioF() != tileRatio_)
        CutTiles();

    // What is not a tile shows the window's green: the four margins and the gaps.
    // The right and bottom bands start at the gap after the last tile.
    const int m = g.Margin;
    greenRects_.clear();
    greenRects_.append(QRect(0, 0, g.PaintWidth, m));
    greenRects_.append(QRect(0, g.Ey - g.Gap, g.PaintWidth, g.PaintHeight - g.Ey + g.Gap));
    greenRects_.append(QRect(0, m, m, g.Ey - m));
    greenRects_.append(QRect(g.Ex - g.Gap, m, g.PaintWidth - g.Ex + g.Gap, g.Ey - m));
    for (int i = 1; i < n; ++i) {
        greenRects_.append(QRect(m + i * (g.TileWidth + g.Gap) - g.Gap, m, g.Gap, g.Ey - m));
        greenRects_.append(QRect(m, m + i * (g.TileHeight + g.Gap) - g.Gap, g.Ex - m, g.Gap));
    }
    emit Rebuilt();
}

void BoardView::ArrangeTiles(const std::array<int, BoardCells>& board)
{
    movedLine_.reset();
    for (qsizetype c = 0; c < tileHomes_.size(); ++c)
        tileHomes_[c] = board[size_t(c)];
    CutTiles();
    update();
}

void BoardView::CutTiles()
{
    // Cut for the screen's device pixels, so that drawing a tile copies it pixel
    // for pixel however many device pixels a logical one has.
    tileRatio_ = devicePixelRatioF();
    rings_.clear();
    const BoardGeometry design = DesignGeometry();
    tiles_.clear();
    tiles_.reserve(tileHomes_.size());
    for (const int home : tileHomes_)
        tiles_.append(CutTile(design, home));
}

QImage BoardView::CutTile(const BoardGeometry& design, int home) const
{
    const int n = boardSize_;
    // The tile's rectangle on the first window's picture, in the picture's own pixels.
    const double across = double(picture_.width()) / std::max(pictureSize_.width(), 1);
    const double down = double(picture_.height()) / std::max(pictureSize_.height(), 1);
    const int col = home % n;
    const int row = home / n;
    const int left = int(std::lround(design.TileWidth * col * across));
    const int top = int(std::lround(design.TileHeight * row * down));
    const int right = int(std::lround(design.TileWidth * (col + 1) * across));
    const int bottom = int(std::lround(design.TileHeight * (row + 1) * down));
    const QRect source = QRect(left, top, right - left, bottom - top).intersected(picture_.rect());
    const QSize shown(int(std::lround(geometry_.TileWidth * tileRatio_)),
                      int(std::lround(geometry_.TileHeight * tileRatio_)));
    if (source.isEmpty() || shown.isEmpty())
        return QImage();
    QImage tile = source.size() == shown
        ? picture_.copy(source)
        : Region(picture_, source).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    tile.setDevicePixelRatio(tileRatio_);
    return tile;
}

void BoardView::ShiftTiles(int kind, int col, int row)
{
    ShiftCells(tiles_, boardSize_, kind, col, row);
    ShiftCells(tileHomes_, boardSize_, kind, col, row);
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
        return QRect(g.Margin, CellTop(g, n, line * n), n * (g.TileWidth + g.Gap) - g.Gap, g.TileHeight);
    return QRect(CellLeft(g, n, line), g.Margin, g.TileWidth, n * (g.TileHeight + g.Gap) - g.Gap);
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
    if (cursorCell_)
        Tell(this, QAccessible::Focus, *cursorCell_);
}

void BoardView::SetTileNumbers(bool on)
{
    if (on == tileNumbers_)
        return;
    tileNumbers_ = on;
    rings_.clear();
    update();
}

void BoardView::RequestMove(const Move& move)
{
    // A modal window keeps the mouse from the board; it keeps this from it too.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!isEnabled() || (modal && modal != window()))
        return;
    emit MoveRequested(move);
}

void BoardView::Announce(const QString& status)
{
    for (qsizetype c = 0; c < tileHomes_.size() && c < announcedHomes_.size(); ++c) {
        if (tileHomes_[c] == announcedHomes_[c])
            continue;
        Tell(this, QAccessible::NameChanged, int(c));
        Tell(this, QAccessible::DescriptionChanged, int(c));
    }
    announcedHomes_ = tileHomes_;
    if (!status.isEmpty()) {
        status_ = status;
        Tell(this, QAccessible::DescriptionChanged);
        announcer_.Speak(status);
    }
}

void BoardView::Speak(const QString& line)
{
    announcer_.Speak(line);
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
    repaint(TilesRect());
}

QRect BoardView::TilesRect() const
{
    const BoardGeometry& g = geometry_;
    return QRect(g.Margin, g.Margin, g.Ex - g.Margin, g.Ey - g.Margin);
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
        if (!InMovedLine(int(c)) && CellRect(int(c)).intersects(area)) {
            painter.drawImage(cellCorners_[c], tiles_[c]);
            if (tileNumbers_)
                numberPaint_.Paint(painter, CellRect(int(c)), tileHomes_[c] + 1);
        }
    }

    if (movedLine_ && LineRect(movedLine_->axis, movedLine_->line).intersects(area))
        PaintMovedLine(painter);
    if (cursorCell_ && !InMovedLine(*cursorCell_))
        PaintCursorFrame(painter, CellRect(*cursorCell_), area);

    const QRect band
        = hint_ && hint_->line >= 0 && hint_->line < boardSize_ ? HintRect(geometry_, boardSize_, *hint_) : QRect();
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
    QImage image(whole.size() * tileRatio_, QImage::Format_RGB32);
    image.setDevicePixelRatio(tileRatio_);
    {
        QPainter ringPainter(&image);
        PaintWrappedLine(ringPainter, {whole, row, pitch, 0}, std::span(tiles.data(), size_t(n)), framed, WindowGreen);
        if (tileNumbers_)
            PaintNumbersOnRing(ringPainter, axis, line);
    }
    rings_.append(LineRing{axis, line, image});
    return rings_.last().image;
}

void BoardView::PaintNumbersOnRing(QPainter& painter, LineAxis axis, int line) const
{
    // The ring holds the line's tiles from its first cell on, one pitch apart;
    // the numbers travel with them through every frame of a slide or a drag.
    const bool row = axis == LineAxis::Row;
    const int pitch = CellPitch(geometry_, axis);
    const int n = boardSize_;
    for (int j = 0; j < n; ++j) {
        const int cell = row ? line * n + j : j * n + line;
        const QPoint corner = row ? QPoint(j * pitch, 0) : QPoint(0, j * pitch);
        numberPaint_.Paint(painter, QRect(corner, QSize(geometry_.TileWidth, geometry_.TileHeight)),
                           tileHomes_[cell] + 1);
    }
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
    // The window came to a screen with another density of pixels.
    if (devicePixelRatioF() != tileRatio_)
        CutTiles();
    QPainter painter(this);
    Paint(painter, event->rect());
}

void BoardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A screen reader that keeps what it has read hears the board's texts again
    // in the new language.
    if (event->type() == QEvent::LanguageChange) {
        Tell(this, QAccessible::NameChanged);
        for (int c = 0; c < TileCount(); ++c) {
            Tell(this, QAccessible::NameChanged, c);
            Tell(this, QAccessible::DescriptionChanged, c);
        }
    }
}

// The second press of a double click arrives as a double-click event, whose default
// handling passes it on here, so a double click is two presses.
void BoardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), p.x(), p.y());
}
