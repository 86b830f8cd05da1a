#pragma once

#include "dailytable/window/DayTableWindow.h"
#include "endgame/EndOfGame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class GameJournal;
class QWidget;
class TableClient;
class TableOutbox;
struct PendingTableSend;
struct TableSendAnswer;

// The game window's commands of the day's table: its window, the removal of
// the player's results, and what the end of a puzzle of the day sends and
// shares. Every request goes through one client that never waits for the
// server; a window or a question gone before its answer simply misses it.
class DayTableCommands : public QObject {
    Q_OBJECT

public:
    // `window` is the game window, which the table's window and boxes stand
    // above; `journal` keeps the results on their way to the table.
    DayTableCommands(QWidget& window, GameJournal& journal, QObject* parent = nullptr);
    ~DayTableCommands() override;

    // "Таблица дня…": today's table of `size`, in the one table window.
    void ShowTable(int size);
    // "Удалить мои результаты с сервера", after a question.
    void DeleteMine();
    // A solved game has been told and has ended in the journal: a puzzle of
    // the day is offered to the table under `name`, and its share line.
    void AfterSolve(const SolvedGameEnd& game, const QString& name);
    // A moment after `board`'s first frame, the results that could not be
    // delivered before go again while their day's table is open.
    void SendPendingAfterFirstPaint(QWidget& board);

    // The client of this run's table server, made on its first need: the
    // game's start reads no setting of the table.
    TableClient& Client();
    TableOutbox& Outbox();
    // The table window while it is open.
    DayTableWindow* TableWindow() const { return tableWindow_; }

private:
    void TellDeleted(bool deleted, const QString& reason);
    void KeepPlace(std::int64_t gameId, const TableSendAnswer& answer);
    QString ShareLineOf(const SolvedGameEnd& game) const;

    QWidget& window_;
    GameJournal& journal_;
    TableClient* client_ = nullptr;
    TableOutbox* outbox_ = nullptr;
    QPointer<DayTableWindow> tableWindow_;
    // The journal's row of the game sent at the end of the last puzzle of the
    // day and, once the table has answered, its place there.
    std::optional<std::int64_t> sentGame_;
    std::optional<std::pair<std::int64_t, std::int64_t>> sentPlace_;
};
