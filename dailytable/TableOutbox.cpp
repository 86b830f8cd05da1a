/*
 * Carries solved puzzles of the day from the journal to the server and the outcome back. Both a
 * newly queued send and a pending one read later reach the client through Deliver, and its answer
 * returns to Keep, matched by game id. No list is held here: what still waits is known from the
 * journal alone.
 */
#include "dailytable/TableOutbox.h"

#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/TableClient.h"
#include "scores/journal/JournalWriter.h"

#include <QCoreApplication>
#include <QDateTime>

bool TableOpen(QDate day, QDate today)
{
    // The table of the 17th takes results on the 17th and 18th, not on the 16th or 19th.
    return today == day || today == day.addDays(1);
}

TableOutbox::TableOutbox(JournalWriter& writer, TableClient& client, std::function<QDate()> today, QObject* parent)
    : QObject(parent), writer_(writer), client_(client), today_(today ? std::move(today) : DailyPuzzleDay)
{
    connect(&writer_, &JournalWriter::TableSendQueued, this, &TableOutbox::Deliver);
    connect(&writer_, &JournalWriter::PendingTableSendsRead, this, &TableOutbox::TakePending);
    connect(&client_, &TableClient::Sent, this, &TableOutbox::Keep);
}

QString TableOutbox::ClosedReason()
{
    return QCoreApplication::translate("TableOutbox", "таблица дня закрыта");
}

void TableOutbox::Send(const QString& name)
{
    writer_.QueueTableSend(name);
}

void TableOutbox::SendPending()
{
    writer_.ReadPendingTableSends();
}

// The day is not checked here; only TakePending does that.
void TableOutbox::Deliver(const PendingTableSend& send)
{
    client_.Send(send.gameId, send.day, send.size, send.name, send.moves);
}

void TableOutbox::TakePending(const QList<PendingTableSend>& sends)
{
    // Read once, so a midnight passing during the loop cannot split the list.
    const QDate today = today_();
    for (const PendingTableSend& send : sends) {
        if (TableOpen(send.day, today)) {
            Deliver(send);
        } else if (send.day < today) {
            // Closed without asking the server, and Answered is not emitted for it.
            TableSend closed;
            closed.gameId = send.gameId;
            closed.state = TableSendState::Refused;
            closed.reason = ClosedReason();
            closed.changedMs = QDateTime::currentMSecsSinceEpoch();
            writer_.RecordTableSend(closed);
        }
        // A day after today is a clock set wrong, here or when it was played:
        // the send waits for a clock that agrees.
    }
}

void TableOutbox::Keep(std::int64_t gameId, const TableSendAnswer& answer)
{
    TableSend kept;
    kept.gameId = gameId;
    kept.changedMs = QDateTime::currentMSecsSinceEpoch();
    switch (answer.kind) {
    case TableSendAnswer::Kind::Accepted:
        kept.state = TableSendState::Sent;
        // An accepted answer may carry no place (0); the record then keeps its defaults.
        if (answer.place > 0) {
            kept.place = answer.place;
            kept.solvers = answer.solvers;
        }
        writer_.RecordTableSend(kept);
        break;
    case TableSendAnswer::Kind::Refused:
        kept.state = TableSendState::Refused;
        kept.reason = answer.reason;
        writer_.RecordTableSend(kept);
        break;
    // Nothing is recorded, so the send is not marked as settled and a later SendPending can try
    // again.
    case TableSendAnswer::Kind::NotDelivered:
        break;
    }
    emit Answered(gameId, answer);
}
