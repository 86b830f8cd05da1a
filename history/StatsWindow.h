#pragma once

#include "history/StatsJournalAccess.h"
#include "scores/journal/JournalGame.h"
#include "scores/stats/GameStats.h"

#include <QDialog>

#include <map>
#include <optional>

class GameListModel;
class QChart;
class QLineSeries;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;

// "Статистика": a table of every board size's games (started, solved, best and
// average moves and time) above two charts over time, moves on one tab and time
// on the other, a series per size with the selected size drawn bold. Choosing a
// row of the table selects its size. A third tab lists the selected size's
// games, each to be replayed; the journal can be exported and imported. It
// shows a record; it keeps nothing. F1 asks for the window's help topic;
// whoever opens the window shows it.
class StatsWindow : public QDialog {
    Q_OBJECT
    // For whoever holds the window as a plain dialog (it comes from a module).
    Q_PROPERTY(int selectedSize READ SelectedSize)
    Q_PROPERTY(QString tableText READ TableText)
    Q_PROPERTY(QString gamesText READ GamesText)

public:
    StatsWindow(const StatsRecords& records, int selectedSize, QWidget* parent = nullptr,
                StatsJournalAccess journal = {});

    void SelectSize(int size);
    int SelectedSize() const { return selected_; }
    // The series of a size in the chart of this quantity; nullptr for a size
    // without a game to draw.
    QLineSeries* Series(ChartQuantity quantity, int size) const;
    // The table as text: the heading, then a line per size, cells split by tabs.
    QString TableText() const;
    // The games list as text: a line per game, cells split by tabs.
    QString GamesText() const;
    // Replays the game of the list's row; nothing without a row.
    Q_INVOKABLE void ReplayRow(int row);
    // "Поделиться результатом": the share line of the list's row, a solved
    // puzzle of the day, copied to the clipboard; nothing for another row.
    Q_INVOKABLE void ShareRow(int row);

    QTableView* Games = nullptr;
    // The streak of puzzles of the day; hidden without the journal.
    QLabel* StreakLabel = nullptr;
    QPushButton* ReplayButton = nullptr;
    QPushButton* ShareButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* ImportButton = nullptr;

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
    // As wide as the whole table, and room for the charts: the size the window
    // opens at where its screen has the room.
    QSize WantedSize() const;
    void BuildCharts();
    void ShowGames();
    void Import();
    QChart* BuildChart(ChartQuantity quantity, const QString& valueTitle);
    void Highlight();
    std::optional<QString> ShareLineOfRow(int row) const;

    StatsRecords records_;
    QList<int> sizes_;
    int selected_ = 0;
    std::map<int, QLineSeries*> movesSeries_;
    std::map<int, QLineSeries*> timeSeries_;
    StatsJournalAccess journal_;
    GameListModel* gameList_ = nullptr;
    // The size whose games the list holds.
    std::optional<int> listedSize_;
    // The table with every column whole, without a scroll bar.
    int wholeTableWidth_ = 0;
    bool shownOnce_ = false;
};
