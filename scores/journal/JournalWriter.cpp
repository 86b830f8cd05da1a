#include "scores/journal/JournalWriter.h"

#include "platform/AppError.h"
#include "scores/journal/StatsMoveIn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <future>

namespace {

// How often a write that another running copy of the game held off is tried
// again; each try itself waits up to the journal's busy timeout.
constexpr int RetryEveryMs = 1000;

} // namespace

// Lives on the writer's thread: the journal's connection and the games whose
// rows are not yet as the window last told, oldest first; the last one may be
// the game being played, already written.
class JournalWriter::Worker : public QObject {
public:
    explicit Worker(JournalWriter& writer) : writer_(writer), retry_(new QTimer(this))
    {
        retry_->setSingleShot(true);
        retry_->setInterval(RetryEveryMs);
        connect(retry_, &QTimer::timeout, this, [this] { Flush(); });
    }

    void Open(const QString& journalPath, const QString& statsPath)
    {
        Journal::Opening opening;
        try {
            opening = Journal::Open(journalPath);
        } catch (const AppError& error) {
            Tell(error.message());
            return;
        }
        journal_ = std::move(opening.journal);
        journal_->SetRefusalHandler([this](const QString& message) { Tell(message); });
        if (opening.unknownVersion) {
            Tell(QCoreApplication::translate("JournalWriter",
                                             "Журнал игр записан неизвестной версией игры и сохранен как %1.\r"
                                             "Журнал начат заново.")
                     .arg(QDir::toNativeSeparators(opening.movedAsideTo)));
            opening.movedAsideTo.clear();
        }
        QString statsMovedTo;
        try {
            statsMovedTo = MoveInStatsFile(*journal_, statsPath).damagedMovedTo;
        } catch (const AppError& error) {
            Tell(error.message());
        }
        writer_.open_ = true;
        writer_.Announce([&writer = writer_, movedAsideTo = opening.movedAsideTo, statsMovedTo] {
            emit writer.Opened(movedAsideTo, statsMovedTo);
        });
    }

    void Start(JournalGame game)
    {
        // Read here rather than at the start: a large picture file takes a while.
        if (!game.picturePath.isEmpty() && game.pictureSha256.isEmpty())
            game.pictureSha256 = PictureFileSha256(game.picturePath);
        if (!journal_)
            return;
        try {
            const Journal::Bests bests = journal_->BestsOf(game.size, 0);
            writer_.Announce([&writer = writer_, size = game.size, bests] {
                emit writer.BestsKnown(size, bests.moves, bests.timeMs);
            });
        } catch (const AppError& error) {
            Tell(error.message());
        }
        if (!games_.isEmpty() && games_.back().written && !games_.back().ended)
            games_.removeLast();
        games_.append({std::move(game)});
        Flush();
    }

    void Save(const JournalGame& game) { Change(game, false); }

    void QueueTableSend(const QString& name)
    {
        if (!journal_)
            return;
        // An end still waiting on another copy of the game is queued with it.
        if (!games_.isEmpty() && games_.back().ended) {
            games_.back().tableName = name;
            return;
        }
        if (lastEnded_)
            Queue(lastEnded_->row, lastEnded_->game, name);
    }

    // A send the journal does not keep (one made before its game's row was
    // written, or of a journal set aside since) has nothing to change: no
    // refused write for the player to hear of.
    void RecordTableSend(const TableSend& send)
    {
        if (!journal_)
            return;
        try {
            if (journal_->TableSendOf(send.gameId))
                journal_->RecordTableSend(send);
        } catch (const AppError& error) {
            Tell(error.message());
        }
    }

    void ReadPendingTableSends()
    {
        if (!journal_)
            return;
        try {
            writer_.Announce([&writer = writer_, sends = journal_->PendingTableSends()] {
                emit writer.PendingTableSendsRead(sends);
            });
        } catch (const AppError& error) {
            Tell(error.message());
        }
    }

    void End(const JournalGame& game) { Change(game, true); }

    // One last try for what is still unwritten, and the player told of what
    // that try could not write.
    void Close()
    {
        retry_->stop();
        if (!journal_)
            return;
        Flush();
        retry_->stop();
        QStringList lost;
        for (const Recorded& recorded : std::as_const(games_)) {
            if (recorded.written)
                continue;
            const QString start
                = QLocale().toString(QDateTime::fromMSecsSinceEpoch(recorded.game.startMs), QLocale::ShortFormat);
            lost.append(recorded.row == 0
                            ? QCoreApplication::translate("JournalWriter", "игра, начатая %1, не записана").arg(start)
                            : QCoreApplication::translate("JournalWriter", "игра, начатая %1, записана не до конца")
                                  .arg(start));
        }
        if (!lost.isEmpty())
            Tell(QCoreApplication::translate("JournalWriter",
                                             "Журнал игр %1 до конца был занят другой запущенной копией игры:\r%2.")
                     .arg(QDir::toNativeSeparators(journal_->Path()), lost.join(QStringLiteral(";\r"))));
        journal_.reset();
    }

private:
    struct Recorded {
        JournalGame game;
        // 0 until its row is added.
        std::int64_t row = 0;
        bool written = false;
        bool ended = false;
        // The name its send to the day's table goes under, once it is written.
        std::optional<QString> tableName = std::nullopt;
    };

    // Keeps the send of a solved puzzle of the day as pending, and tells of it.
    void Queue(std::int64_t row, const JournalGame& game, const QString& name)
    {
        if (row == 0 || game.outcome != GameOutcome::Solved || !game.puzzleDay)
            return;
        if (!journal_->QueueTableSend(row, name, QDateTime::currentMSecsSinceEpoch()))
            return;
        writer_.Announce(
            [&writer = writer_, send = PendingTableSend{row, name, *game.puzzleDay, game.size, game.moves}] {
                emit writer.TableSendQueued(send);
            });
    }

    void Tell(const QString& message)
    {
        writer_.Announce([&writer = writer_, message] { emit writer.Told(message); });
    }

    // The latest of the game being played: each write holds all of it, so a
    // write held off by another copy is overtaken by the next one.
    void Change(JournalGame game, bool ended)
    {
        if (!journal_ || games_.isEmpty() || games_.back().ended)
            return;
        Recorded& recorded = games_.back();
        game.pictureSha256 = recorded.game.pictureSha256;
        recorded.game = std::move(game);
        recorded.written = false;
        recorded.ended = ended;
        // A try is due already: it takes this along.
        if (!retry_->isActive())
            Flush();
    }

    // The games' rows written in order until a write is held off by another
    // copy of the game, which is tried again a moment later. A write refused
    // for good was told by the journal and is not tried again until the game
    // changes.
    void Flush()
    {
        for (Recorded& recorded : games_) {
            if (recorded.written)
                continue;
            const bool ok = recorded.row == 0 ? (recorded.row = journal_->AddGame(recorded.game)) != 0
                : recorded.ended              ? journal_->FinishGame(recorded.row, recorded.game)
                                              : journal_->SaveMoves(recorded.row, recorded.game);
            if (!ok && journal_->RefusalPasses()) {
                retry_->start();
                break;
            }
            recorded.written = true;
            if (ok && recorded.ended) {
                lastEnded_ = recorded;
                if (recorded.tableName)
                    Queue(recorded.row, recorded.game, *recorded.tableName);
            }
        }
        games_.removeIf([](const Recorded& recorded) { return recorded.written && recorded.ended; });
    }

    JournalWriter& writer_;
    QTimer* retry_;
    std::unique_ptr<Journal> journal_;
    QList<Recorded> games_;
    // The game whose end was written last.
    std::optional<Recorded> lastEnded_;
};

JournalWriter::JournalWriter(const QString& journalPath, const QString& statsPath, QObject* parent)
    : QObject(parent), worker_(new Worker(*this))
{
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
    Close();
    delete worker_;
}

void JournalWriter::Close()
{
    if (closed_)
        return;
    closed_ = true;
    // Queued behind every write still waiting, so none is dropped.
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, loop = loop_] {
            worker->Close();
            loop->quit();
        },
        Qt::QueuedConnection);
    thread_.join();
    DeliverNews();
}

void JournalWriter::Post(std::function<void(Worker&)> job)
{
    if (closed_)
        return;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, job = std::move(job)] { job(*worker); }, Qt::QueuedConnection);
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

void JournalWriter::QueueTableSend(const QString& name)
{
    Post([name](Worker& worker) { worker.QueueTableSend(name); });
}

void JournalWriter::RecordTableSend(const TableSend& send)
{
    Post([send](Worker& worker) { worker.RecordTableSend(send); });
}

void JournalWriter::ReadPendingTableSends()
{
    Post([](Worker& worker) { worker.ReadPendingTableSends(); });
}

void JournalWriter::WaitUntilWritten()
{
    if (!closed_)
        QMetaObject::invokeMethod(
            worker_, [] {}, Qt::BlockingQueuedConnection);
    DeliverNews();
}

void JournalWriter::Announce(std::function<void()> news)
{
    {
        const QMutexLocker lock(&newsLock_);
        news_.append(std::move(news));
    }
    QMetaObject::invokeMethod(
        this, [this] { DeliverNews(); }, Qt::QueuedConnection);
}

void JournalWriter::DeliverNews()
{
    QList<std::function<void()>> news;
    {
        const QMutexLocker lock(&newsLock_);
        news.swap(news_);
    }
    for (const std::function<void()>& item : news)
        item();
}
