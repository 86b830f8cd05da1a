/*
 * Keeps journal work on a thread of its own, so that the caller does not wait for it. Each public
 * call copies the game into a job that Post queues for the Worker, which runs jobs one at a time
 * in the order posted. What the Worker has to tell returns through Announce, a list under a lock
 * that DeliverNews empties on the writer's own thread, where the signals are emitted. A game must
 * go through GameStarted, then MovesSoFar, then GameEnded, because saving and ending use the row
 * that starting stored.
 */
#include "scores/JournalWriter.h"

#include "platform/AppError.h"
#include "scores/StatsMoveIn.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>

#include <future>

// Lives on the writer's thread: the journal's connection and the row of the
// game being played.
class JournalWriter::Worker : public QObject {
public:
    explicit Worker(JournalWriter& writer) : writer_(writer) {}

    void Open(const QString& journalPath, const QString& statsPath)
    {
        Journal::Opening opening;
        try {
            opening = Journal::Open(journalPath);
        } catch (const AppError& error) {
            // The message is copied into the news because the exception is gone by the time it is
            // delivered. journal_ stays null after this, so later jobs write nothing.
            writer_.Announce([&writer = writer_, message = error.message()] { emit writer.Told(message); });
            return;
        }
        journal_ = std::move(opening.journal);
        // Installed before the statistics file is moved in, so refusals met during that step can
        // be announced too.
        journal_->SetRefusalHandler([this](const QString& message) {
            writer_.Announce([&writer = writer_, message] { emit writer.Told(message); });
        });
        QString statsMovedTo;
        try {
            statsMovedTo = MoveInStatsFile(*journal_, statsPath).damagedMovedTo;
        } catch (const AppError& error) {
            // A failed move-in is told but does not stop the opening: the journal stays in use and
            // Opened follows with an empty statsMovedTo.
            writer_.Announce([&writer = writer_, message = error.message()] { emit writer.Told(message); });
        }
        writer_.open_ = true;
        writer_.Announce([&writer = writer_, movedAsideTo = opening.movedAsideTo, statsMovedTo] {
            emit writer.Opened(movedAsideTo, statsMovedTo);
        });
    }

    void Start(JournalGame game)
    {
        // Cleared first, so that if no new row is made, later saves are skipped instead of
        // overwriting the previous game's row.
        row_ = 0;
        // Read here rather than at the start: a large picture file takes a while.
        if (!game.picturePath.isEmpty() && game.pictureSha256.isEmpty())
            game.pictureSha256 = PictureFileSha256(game.picturePath);
        if (!journal_)
            return;
        try {
            // Read before AddGame, while the new game has no row yet. A failure here is only told,
            // and the game is still added.
            const Journal::Bests bests = journal_->BestsOf(game.size, 0);
            writer_.Announce([&writer = writer_, size = game.size, bests] {
                emit writer.BestsKnown(size, bests.moves, bests.timeMs);
            });
        } catch (const AppError& error) {
            writer_.Announce([&writer = writer_, message = error.message()] { emit writer.Told(message); });
        }
        row_ = journal_->AddGame(game);
    }

    void Save(const JournalGame& game)
    {
        // Row 0 means no game is being recorded.
        if (journal_ && row_ != 0)
            journal_->SaveMoves(row_, game);
    }

    void End(const JournalGame& game)
    {
        if (journal_ && row_ != 0)
            journal_->FinishGame(row_, game);
        // Moves posted after the end are ignored until the next Start.
        row_ = 0;
    }

    void Close() { journal_.reset(); }

private:
    JournalWriter& writer_;
    std::unique_ptr<Journal> journal_;
    std::int64_t row_ = 0;
};

JournalWriter::JournalWriter(const QString& journalPath, const QString& statsPath, QObject* parent)
    : QObject(parent), worker_(new Worker(*this))
{
    // The constructor waits here until the thread has set loop_ and handed over its QThread.
    // Without the wait, moveToThread would have no target and the destructor could read loop_
    // before it is set.
    std::promise<QThread*> started;
    std::future<QThread*> startedThread = started.get_future();
    thread_ = std::thread([this, &started] {
        QEventLoop loop;
        loop_ = &loop;
        started.set_value(QThread::currentThread());
        loop.exec();
    });
    worker_->moveToThread(startedThread.get());
    Post([journalPath, statsPath](Worker& worker) { worker.Open(journalPath, statsPath); });
}

JournalWriter::~JournalWriter()
{
    // Queued behind every write still waiting, so none is dropped.
    QMetaObject::invokeMethod(worker_, [worker = worker_, loop = loop_] {
        worker->Close();
        loop->quit();
    }, Qt::QueuedConnection);
    // The worker is deleted only after the join, when no job can still be using it.
    thread_.join();
    delete worker_;
}

void JournalWriter::Post(std::function<void(Worker&)> job)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, job = std::move(job)] { job(*worker); },
                              Qt::QueuedConnection);
}

void JournalWriter::GameStarted(const JournalGame& game)
{
    Post([game](Worker& worker) { worker.Start(game); });
}

void JournalWriter::MovesSoFar(const JournalGame& game)
{
    Post([game](Worker& worker) { worker.Save(game); });
}

void JournalWriter::GameEnded(const JournalGame& game)
{
    Post([game](Worker& worker) { worker.End(game); });
}

void JournalWriter::WaitUntilWritten()
{
    // An empty job queued behind the others: when the blocking call returns, every job posted
    // before it has run. It must not be called from the worker's thread, which would wait for
    // itself.
    QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
    // Delivers the news of those jobs before returning, without waiting for the event loop. The
    // calls Announce queued then find the list empty, so nothing is emitted twice.
    DeliverNews();
}

void JournalWriter::Announce(std::function<void()> news)
{
    {
        const QMutexLocker lock(&newsLock_);
        news_.append(std::move(news));
    }
    QMetaObject::invokeMethod(this, [this] { DeliverNews(); }, Qt::QueuedConnection);
}

void JournalWriter::DeliverNews()
{
    QList<std::function<void()>> news;
    {
        const QMutexLocker lock(&newsLock_);
        // The list is taken out under the lock and run after it is released, so a slot may lead
        // back into DeliverNews, and the worker may announce more, without blocking on newsLock_.
        news.swap(news_);
    }
    for (const std::function<void()>& item : news)
        item();
}
