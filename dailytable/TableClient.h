#pragma once

#include "board/game/TimedMove.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

// One row of a day's table as the server shows it.
struct DayTableRow {
    std::int64_t place = 0;
    QString name;
    std::int64_t moves = 0;
    std::int64_t timeMs = 0;
};

// A day's table of one board size, as read from the server.
struct DayTable {
    QDate date;
    int size = 0;
    std::int64_t solvers = 0;
    QList<DayTableRow> rows;
    // This install's own row, when it has one that day.
    std::optional<DayTableRow> you;
};

// What became of a result sent to the table.
struct TableSendAnswer {
    enum class Kind {
        // On the table (or already there: only an install's first solve counts).
        Accepted,
        // Refused for good (422, 403): never sent again; `reason` says why.
        Refused,
        // Not delivered (no connection, timeout, 5xx, 429): sent again later.
        NotDelivered,
    };
    Kind kind = Kind::NotDelivered;
    std::int64_t place = 0;
    std::int64_t solvers = 0;
    QString reason;
};

// The game's side of the day's table: every request runs on a worker thread
// (through the HTTP module) and answers with a signal on the thread that owns
// the client; nothing here ever waits for the server.
class TableClient : public QObject {
    Q_OBJECT
public:
    // `serverUrl` is the "Сервер таблицы" setting or the command line's
    // --table-server, e.g. "http://127.0.0.1:8080".
    explicit TableClient(const QString& serverUrl, QObject* parent = nullptr);
    ~TableClient() override;

    // Sends a solved puzzle of the day. `journalGameId` is the journal's row of
    // the game; the answer names it.
    void Send(std::int64_t journalGameId, QDate day, int size, const QString& name, const QList<TimedMove>& moves);
    // Reads a day's table, this install's row included.
    void ReadTable(QDate day, int size);
    // Removes every result of this install from the server.
    void DeleteMine();

signals:
    void Sent(std::int64_t journalGameId, const TableSendAnswer& answer);
    void TableRead(const DayTable& table);
    // The table could not be read ("Нет связи с сервером таблицы").
    void TableUnavailable(QDate day, int size);
    void MineDeleted(bool deleted, const QString& reason);
};
