/*
 * Shows the board to assistive technology as a table whose children are its cells. BoardAccessible
 * creates a cell object when its index is first asked for, registers it with QAccessible and keeps
 * just the id in cellIds_, where the position is the cell number. The cells store no tile: they
 * ask BoardAccessSource at each question and send actions back to it through RequestMove. The ids
 * are dropped when the tile count has changed, on a model change and on destruction, and cells
 * that outlive their board size report themselves invalid.
 */
#include "board/view/BoardAccessible.h"

#include "board/game/LineDrag.h"
#include "board/game/Move.h"
#include "board/view/BoardAccessSource.h"

#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

// What each cell offers: the margin presses of its row and of its column.
struct LineAction {
    const char* name;
    ShiftKind kind;
};
// These names are keys, not speech: actionNames hands them out and KindOf looks them up again, so
// they stay untranslated. The words for people come from SpokenMove.
constexpr LineAction LineActions[] = {
    {"ShiftRowLeft", RowLeft},
    {"ShiftRowRight", RowRight},
    {"ShiftColumnUp", ColumnUp},
    {"ShiftColumnDown", ColumnDown},
};

// One cell of the board, read from the view at every question, so that it
// tells the tile lying there now in the language spoken now. A cell of a board
// that has since been cut again at another size is no longer valid.
class BoardCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
    Q_DECLARE_TR_FUNCTIONS(BoardAccessible)

public:
    BoardCellAccessible(QWidget* view, BoardAccessSource* source, int boardSize, int cell)
        : view_(view), source_(source), boardSize_(boardSize), cell_(cell)
    {
    }

    // The order matters: view_ turns null when the widget is destroyed, and source_, a plain
    // pointer, is then not touched. The size check keeps cell 20 of a 5×5 board from being asked
    // of a 4×4 one.
    bool isValid() const override { return view_ && source_->BoardSize() == boardSize_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The casts are needed because each base lies at its own address inside the object, and a
        // void* made from plain `this` would be read as the wrong one.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // On a 4×4 board home 6 is spoken as tile 7, belonging in row 6 / 4 + 1 = 2, column 6 % 4
        // + 1 = 3.
        const int home = source_->HomeOf(cell_);
        switch (t) {
        case QAccessible::Name:
            return tr("Плитка %1").arg(home + 1);
        case QAccessible::Description:
            if (home == cell_)
                return tr("на месте");
            return tr("место: ряд %1, столбец %2").arg(home / boardSize_ + 1).arg(home % boardSize_ + 1);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = source_->CellRect(cell_);
        // Accessibility rectangles are in screen coordinates; moving the corner is enough, as the
        // size stays the same.
        return QRect(view_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        // An empty cursor compares unequal to every number, so without a cursor no cell is
        // focused.
        state.focused = source_->CursorCell() == cell_;
        return state;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Counted from 0 with the size the cell was made for, so these need no source and still answer
    // for an invalid cell.
    int columnIndex() const override { return cell_ % boardSize_; }
    int rowIndex() const override { return cell_ / boardSize_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        for (const LineAction& action : LineActions)
            names.append(QLatin1String(action.name));
        return names;
    }
    QString localizedActionName(const QString& name) const override
    {
        const std::optional<ShiftKind> kind = KindOf(name);
        if (!kind || !isValid())
            return {};
        return SpokenMove(MoveOf(*kind));
    }
    QString localizedActionDescription(const QString& name) const override { return localizedActionName(name); }
    // The same move as a press in the margin band at the end of the line.
    void doAction(const QString& name) override
    {
        const std::optional<ShiftKind> kind = KindOf(name);
        if (!kind || !isValid())
            return;
        source_->RequestMove(MoveOf(*kind));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The move of this cell's row or column that `kind` makes.
    Move MoveOf(ShiftKind kind) const
    {
        const bool column = kind == ColumnUp || kind == ColumnDown;
        return Move{kind, column ? columnIndex() : rowIndex(), 1};
    }
    static std::optional<ShiftKind> KindOf(const QString& name)
    {
        for (const LineAction& action : LineActions) {
            if (name == QLatin1String(action.name))
                return action.kind;
        }
        return std::nullopt;
    }

    QPointer<QWidget> view_;
    BoardAccessSource* source_;
    int boardSize_;
    int cell_;
};

} // namespace

// Lines are counted from 0 in a Move and from 1 in speech. ColumnDown is the default branch, so a
// new ShiftKind needs its own case here or it would be spoken as down.
QString SpokenMove(const Move& move)
{
    const int line = move.line + 1;
    switch (move.kind) {
    case RowLeft:
        return BoardAccessible::tr("Сдвинуть ряд %1 влево").arg(line);
    case RowRight:
        return BoardAccessible::tr("Сдвинуть ряд %1 вправо").arg(line);
    case ColumnUp:
        return BoardAccessible::tr("Сдвинуть столбец %1 вверх").arg(line);
    default:
        return BoardAccessible::tr("Сдвинуть столбец %1 вниз").arg(line);
    }
}

BoardAccessible::BoardAccessible(QWidget* view, BoardAccessSource* source)
    : QAccessibleWidget(view, QAccessible::Table), source_(source)
{
}

BoardAccessible::~BoardAccessible()
{
    // The registered cells belong to QAccessible's registry and would otherwise outlive this
    // table.
    DropCells();
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString BoardAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return tr("Доска");
    case QAccessible::Description:
        return source_->Status();
    default:
        return QAccessibleWidget::text(t);
    }
}

int BoardAccessible::rowCount() const
{
    return source_->BoardSize();
}

int BoardAccessible::columnCount() const
{
    return source_->BoardSize();
}

int BoardAccessible::childCount() const
{
    return source_->TileCount();
}

QAccessibleInterface* BoardAccessible::child(int index) const
{
    const int count = source_->TileCount();
    if (index < 0 || index >= count)
        return nullptr;
    // Cells of a board of another size are let go of before any of the new
    // board's is handed out.
    if (cellIds_.size() != count) {
        DropCells();
        cellIds_.resize(count, 0);
    }
    // 0 marks a cell not asked for yet. Registering hands the new object over to QAccessible,
    // which frees it when DropCells deletes its id; later calls return the same object.
    if (!cellIds_[index])
        cellIds_[index] = QAccessible::registerAccessibleInterface(
            new BoardCellAccessible(widget(), source_, source_->BoardSize(), index));
    return QAccessible::accessibleInterface(cellIds_[index]);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    // A cell's id sits at its own index, so the search gives the child's number, or -1 for an
    // interface that is not one of these cells.
    return int(cellIds_.indexOf(id));
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    // The reverse of a cell's rect(): from the screen back to the widget's pixels, in which the
    // geometry is drawn. A point that hits no tile gives null.
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    const std::optional<TileHit> tile = TileAt(source_->Geometry(), source_->BoardSize(), p.x(), p.y());
    return tile ? cellAt(tile->row, tile->col) : nullptr;
}

QAccessibleInterface* BoardAccessible::focusChild() const
{
    const std::optional<int> cell = source_->CursorCell();
    return cell ? child(*cell) : nullptr;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    const int n = source_->BoardSize();
    // Both are checked before they are joined: on a 4×4 board row 0, column 4 would become index
    // 4, which child() would accept as the first cell of the next row.
    if (row < 0 || row >= n || column < 0 || column >= n)
        return nullptr;
    return child(row * n + column);
}

QString BoardAccessible::columnDescription(int column) const
{
    return tr("Столбец %1").arg(column + 1);
}

QString BoardAccessible::rowDescription(int row) const
{
    return tr("Ряд %1").arg(row + 1);
}

void BoardAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Whatever the event reports, all cells go, and child() makes them anew on demand.
    DropCells();
}

void BoardAccessible::DropCells() const
{
    // The list is emptied before the first deletion, so cellIds_ does not hold the id of a deleted
    // cell at any moment. Slots still 0 have nothing to delete.
    const QList<QAccessible::Id> ids = std::exchange(cellIds_, {});
    for (const QAccessible::Id id : ids) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}
