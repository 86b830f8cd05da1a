#pragma once

#include "board/game/TimedMove.h"
#include "dailytable/window/DayTableWindow.h"
#include "endgame/EndOfGame.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
class TableClient;
struct TableSendAnswer;

// The game window's commands of the day's table: its window, the removal of
// the player's results, and what the end of a puzzle of the day sends and
// shares. Every request goes through one client that never waits for the
// server; a window or a question gone before its answer simply misses it.
class DayTableCommands : public QObject {
    Q_OBJECT

public:
    // `window` is the game window, which the table's window and boxes stand above.
    explicit DayTableCommands(QWidget& window, QObject* parent = nullptr);
    ~DayTableCommands() override;

    // "Таблица дня…": today's table of `size`, in the one table window.
    void ShowTable(int size);
    // "Удалить мои результаты с сервера", after a question.
    void DeleteMine();
    // A solved game has been told: a puzzle of the day is offered to the table
    // under `name` and its share line offered; `moves` are its moves as played.
    void AfterSolve(const SolvedGameEnd& game, const QString& name, const QList<TimedMove>& moves);

    // The client of this run's table server, made on its first need: the
    // game's start reads no setting of the table.
    TableClient& Client();
    // The table window while it is open.
    DayTableWindow* TableWindow() const { return tableWindow_; }

private:
    void TellDeleted(bool deleted, const QString& reason);
    void KeepPlace(std::int64_t journalGameId, const TableSendAnswer& answer);
    QString ShareLineOf(const SolvedGameEnd& game) const;

    QWidget& window_;
    TableClient* client_ = nullptr;
    QPointer<DayTableWindow> tableWindow_;
    // The last game sent and, once the table has answered, its place there.
    std::optional<std::int64_t> sentGame_;
    std::optional<std::pair<std::int64_t, std::int64_t>> sentPlace_;
};
