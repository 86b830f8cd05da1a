#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QList>
#include <QPointer>

class BoardAccessSource;
struct Move;

// The board as a screen reader sees it: a table of N×N cells, one a tile. A
// cell is named by its tile ("Плитка 7") and described by whether the tile is
// home or where its home is; the keyboard cursor's cell has the focus. Each cell
// offers the four margin presses of its row and column as actions.

// A one-cell move as a screen reader says it: "Сдвинуть ряд 2 влево".
QString SpokenMove(const Move& move);

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
    Q_DECLARE_TR_FUNCTIONS(BoardAccessible)

public:
    // `view` is the widget the board is drawn in, and `source` tells what it shows;
    // both are the same object and live as long as each other.
    BoardAccessible(QWidget* view, BoardAccessSource* source);
    ~BoardAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // Lets go of every cell interface; the next question makes fresh ones.
    void DropCells() const;

    BoardAccessSource* source_;
    // The cells' interfaces as made so far, by cell; 0 where none was asked for.
    mutable QList<QAccessible::Id> cellIds_;
};
