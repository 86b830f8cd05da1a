#pragma once

#include "scores/GameStats.h"

#include <QDialog>

#include <map>

class QChart;
class QLineSeries;
class QTableWidget;
class QTabWidget;

// "Статистика": a table of every board size's games (started, solved, best and
// average moves and time) above two charts over time, moves on one tab and time
// on the other, a series per size with the selected size drawn bold. Choosing a
// row of the table selects its size. It shows a record; it keeps nothing.
// F1 asks for the window's help topic; whoever opens the window shows it.
class StatsWindow : public QDialog {
    Q_OBJECT
    // For whoever holds the window as a plain dialog (it comes from a module).
    Q_PROPERTY(int selectedSize READ SelectedSize)
    Q_PROPERTY(QString tableText READ TableText)

public:
    StatsWindow(const StatsRecords& records, int selectedSize, QWidget* parent = nullptr);

    void SelectSize(int size);
    int SelectedSize() const { return selected_; }
    // The series of a size in the chart of this quantity; nullptr for a size
    // without a game to draw.
    QLineSeries* Series(ChartQuantity quantity, int size) const;
    // The table as text: the heading, then a line per size, cells split by tabs.
    QString TableText() const;

    QTableWidget* Table = nullptr;
    QTabWidget* Tabs = nullptr;
    QChart* MovesChart = nullptr;
    QChart* TimeChart = nullptr;

signals:
    void HelpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTable();
    QChart* BuildChart(ChartQuantity quantity, const QString& valueTitle);
    void Highlight();

    StatsRecords records_;
    QList<int> sizes_;
    int selected_ = 0;
    std::map<int, QLineSeries*> movesSeries_;
    std::map<int, QLineSeries*> timeSeries_;
};
