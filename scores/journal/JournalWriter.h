#pragma once

#include "scores/journal/Journal.h"
#include "scores/journal/JournalGame.h"
#include "scores/journal/TableSend.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QEventLoop;

// The journal written on a thread of its own, so no move, no start and no end
// of a game waits for the disk: the calls queue the write and return at once,
// and the thread does them in order on its own connection. It opens the journal
// first (setting a damaged one aside and moving the old statistics file in),
// then follows the window's game: its row when it starts, its moves so far, its
// end. A write another running copy of the game holds off (an import of a large
// file) is tried again until the writer closes, and only what is still
// unwritten then is told. Nothing thrown there leaves the thread; failures come
// back as Told. The signals are sent on the thread that made the writer.
class JournalWriter : public QObject {
    Q_OBJECT

public:
    // Opens the journal at `journalPath` on the writer's thread, moving in the
    // statistics file at `statsPath` the first time.
    JournalWriter(const QString& journalPath, const QString& statsPath, QObject* parent = nullptr);
    // Closes the writer unless it is closed.
    ~JournalWriter() override;

    // Does every write still queued, tries once more what another copy held
    // off, tells what is still unwritten, then ends the thread: later calls
    // write nothing.
    void Close();

    // A game starts: its row is added, with the SHA-256 of its picture file
    // when it has one; BestsKnown follows with the bests of its size before it.
    void GameStarted(const JournalGame& game);
    // The moves so far of the game started last, with its count, time and hint.
    void MovesSoFar(const JournalGame& game);
    // Its end: outcome, end time, moves, count, time, hint.
    void GameEnded(const JournalGame& game);

    // The day's table. The game that ended last, a solved puzzle of the day, is
    // to be sent under `name`: once its send is kept as pending, TableSendQueued
    // follows.
    void QueueTableSend(const QString& name);
    // What the server made of a send, kept.
    void RecordTableSend(const TableSend& send);
    // The sends still pending: PendingTableSendsRead follows.
    void ReadPendingTableSends();

    // Waits until every write queued so far is done (or refused), and sends
    // the signals they gave at once.
    void WaitUntilWritten();
    // The journal is open (Opened was sent) and may be read on another connection.
    bool IsOpen() const { return open_; }

signals:
    // The journal is open. `movedAsideTo`: where a damaged journal was set aside;
    // `statsMovedTo`: where a damaged statistics file was set aside; each empty
    // when there was none.
    void Opened(const QString& movedAsideTo, const QString& statsMovedTo);
    // Something the player must hear of: the journal cannot be opened or was
    // written by a game that is not this one, the statistics file cannot be
    // moved in, the first write of this run was refused, or games are still
    // unwritten at the close. At most once each.
    void Told(const QString& message);
    // The fewest moves and the shortest time of the earlier games without a hint
    // of the size of the game started last.
    void BestsKnown(int size, std::optional<int> moves, std::optional<std::int64_t> timeMs);
    void TableSendQueued(const PendingTableSend& send);
    void PendingTableSendsRead(const QList<PendingTableSend>& sends);

private:
    class Worker;
    void Post(std::function<void(Worker&)> job);
    // From the writer's thread: a signal to send on the thread of this object.
    void Announce(std::function<void()> news);
    void DeliverNews();

    // Joined, not just waited for: Qt lets its own threads finish after the
    // wait returns, and a quick exit would find their thread data still held.
    std::thread thread_;
    QEventLoop* loop_ = nullptr;
    Worker* worker_;
    std::atomic<bool> open_ = false;
    bool closed_ = false;
    QMutex newsLock_;
    QList<std::function<void()>> news_;
};
