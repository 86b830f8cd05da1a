#pragma once

#include "dailytable/DayTable.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

// "Таблица дня": the day's table of one board size as the server shows it,
// the player's own row marked, with the days before it and the sizes. It reads
// nothing itself: it asks for a table with ReadWanted and shows what its owner
// hands back; an answer for a day or size it no longer shows is dropped, so a
// slow answer never stands in for the one the player is waiting for. F1 asks
// for the window's help topic; whoever opens the window shows it.
class DayTableWindow : public QDialog {
    Q_OBJECT

public:
    // Opens on `today`'s table of `size`; no day after `today` is offered.
    DayTableWindow(int size, QDate today, QWidget* parent = nullptr);

    QDate Day() const { return day_; }
    int Size() const { return size_; }
    // One day back or on (never past today); another board size.
    void PreviousDay();
    void NextDay();
    void SelectSize(int size);

    // Starts the read of the day and size shown, "Загрузка…" until it answers.
    void Read();
    void ShowTable(const DayTable& table);
    void ShowUnavailable(QDate day, int size);

    // What the window says above the rows: loading, the solvers, or no connection.
    QString StatusText() const;
    // The rows as text, a line each, cells split by tabs; the player's own row
    // ends with a tab and "вы".
    QString RowsText() const;

    QToolButton* PreviousButton = nullptr;
    QToolButton* NextButton = nullptr;
    QLabel* DayLabel = nullptr;
    QComboBox* SizeBox = nullptr;
    QLabel* Status = nullptr;
    QTableWidget* Rows = nullptr;

    // The help topic about the day's table, which F1 asks for.
    static constexpr int HelpContext = 180;

signals:
    void ReadWanted(QDate day, int size);
    void HelpRequested(int topic);

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void ShowDay();
    void AddRow(const DayTableRow& row, bool own);

    QDate today_;
    QDate day_;
    int size_ = 0;
    // The table on show, kept so that a change of language can show it again.
    std::optional<DayTable> shown_;
    bool unavailable_ = false;
};
