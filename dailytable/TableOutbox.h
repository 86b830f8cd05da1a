#pragma once

#include "dailytable/DayTable.h"
#include "scores/journal/TableSend.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class JournalWriter;
class TableClient;

// Whether a result of `day` may still go to its table on `today` (UTC): the
// day's table takes results until the end of the next day.
bool TableOpen(QDate day, QDate today);

// The results on their way to the day's table. Each is kept in the journal as
// pending before it is sent; the server's answer is kept with it: accepted, it
// is sent, with its place; refused, it is never sent again and the reason is
// kept; not delivered, it stays pending and goes again at the next start while
// its day's table is open. One whose table closed while it waited is refused
// as "closed". The journal is written on its writer's thread and the server
// reached through the client's workers: nothing here waits.
class TableOutbox : public QObject {
    Q_OBJECT

public:
    // `today` is the UTC day now (DailyPuzzleDay); tests give their own.
    TableOutbox(JournalWriter& writer, TableClient& client, std::function<QDate()> today = {},
                QObject* parent = nullptr);

    // The game that ended last, a solved puzzle of the day, goes to its table
    // under `name`.
    void Send(const QString& name);
    // At start: every pending send whose table is still open goes again; the
    // others are refused as closed.
    void SendPending();

    // The reason kept for a send whose day's table closed before it was delivered.
    static QString ClosedReason();

signals:
    // The server's answer to a send, once it is kept.
    void Answered(std::int64_t gameId, const TableSendAnswer& answer);

private:
    void Deliver(const PendingTableSend& send);
    void TakePending(const QList<PendingTableSend>& sends);
    void Keep(std::int64_t gameId, const TableSendAnswer& answer);

    JournalWriter& writer_;
    TableClient& client_;
    std::function<QDate()> today_;
};
