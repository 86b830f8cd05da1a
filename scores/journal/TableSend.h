#pragma once

#include "board/game/TimedMove.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

// A solved puzzle of the day the player chose to send to the day's table, as
// the journal keeps it until the server has had its say.

// Where the send stands. The numbers are stored; never renumber them.
enum class TableSendState {
    // Not yet answered: sent again at the next start while its day's table is open.
    Pending = 0,
    // On the table.
    Sent = 1,
    // Refused for good, or its day's table closed before it was delivered.
    Refused = 2,
};

struct TableSend {
    // The journal's row of the game.
    std::int64_t gameId = 0;
    TableSendState state = TableSendState::Pending;
    // The name it is sent under.
    QString name;
    // Why it was refused.
    QString reason;
    // Its place and the day's solvers, when the server told them.
    std::optional<std::int64_t> place;
    std::optional<std::int64_t> solvers;
    // UTC, milliseconds since the epoch, of the last change.
    std::int64_t changedMs = 0;

    friend bool operator==(const TableSend&, const TableSend&) = default;
};

// A send still pending, with what the server needs of its game.
struct PendingTableSend {
    std::int64_t gameId = 0;
    QString name;
    QDate day;
    int size = 0;
    QList<TimedMove> moves;

    friend bool operator==(const PendingTableSend&, const PendingTableSend&) = default;
};

// Carried by the journal writer's queued signals.
Q_DECLARE_METATYPE(PendingTableSend)
