#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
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

// Carried by queued signals and signal spies.
Q_DECLARE_METATYPE(DayTable)
Q_DECLARE_METATYPE(TableSendAnswer)
