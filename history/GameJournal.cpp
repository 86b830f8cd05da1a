/*
 * Joins the game window's session to the journal. Open creates the writer and the recorder
 * together on first need; starts, moves and ends then go from the recorder to the writer, while
 * reading uses separate connections from Reader, which first waits for the pending writes. The
 * statistics window gets its work as callbacks sharing one such connection. An import file is read
 * on a worker thread and its games are added after the progress window has closed.
 */
#include "history/GameJournal.h"

#include "board/game/GameClock.h"
#include "board/game/GameSession.h"
#include "board/shuffle/DailyPuzzle.h"
#include "history/GameRecorder.h"
#include "history/ReplayOpening.h"
#include "history/StatisticsModule.h"
#include "platform/AfterFirstPaint.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/Modules.h"
#include "platform/ScreenFit.h"
#include "platform/help/HelpSystem.h"
#include "scores/journal/JournalTransfer.h"
#include "scores/journal/JournalWriter.h"
#include "scores/stats/StatsFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

void Warn(const QString& message)
{
    AppDialogs().MessageBox(message, GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
}

void Inform(const QString& message)
{
    AppDialogs().MessageBox(message, GameCaption(), MsgButtons::Ok, MsgIcon::Information, MsgResult::Ok);
}

// From the first frame to opening the journal.
constexpr int OpenDelayMs = 300;

// The progress bar's steps from none of the games read to all.
constexpr int ProgressSteps = 100;

QString JsonFilter()
{
    return GameJournal::tr("Журнал игр JSON (*.json)");
}

// ExportGames offers this string to the file dialog and compares the chosen filter with it, so
// both uses must take the text from here.
QString CsvFilter()
{
    return GameJournal::tr("Таблица CSV (*.csv)");
}

// Reads and checks the file on a worker, the window showing how far it is and
// answering "Отмена" meanwhile.
ImportReading ReadWithProgress(const QString& path)
{
    QProgressDialog progress(GameJournal::tr("Чтение журнала игр…"), GameJournal::tr("Отмена"), 0, ProgressSteps,
                             QApplication::activeWindow());
    progress.setWindowTitle(GameCaption());
    progress.setMinimumDuration(0);
    // Taken once, so the whole file is checked against the same moment.
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    // The path and the time are captured by value because the worker may outlive this call: after
    // a cancel the function returns while the reading is still on its way to its next game. A
    // reference to a local would dangle then.
    QFuture<ImportReading> reading = QtConcurrent::run([path, nowMs](QPromise<ImportReading>& promise) {
        const auto going = [&promise](qsizetype done, qsizetype total) {
            // Whole steps, rounded down: 3 games of 8 give 300 / 8 = 37. The total must be above
            // zero.
            promise.setProgressValue(int(done * ProgressSteps / total));
            return !promise.isCanceled();
        };
        // Nothing thrown may leave the worker: a file too large for memory is refused.
        try {
            promise.addResult(ReadJournalFile(path, nowMs, going));
        } catch (const std::exception&) {
            promise.addResult(ImportReading{
                {}, GameJournal::tr("Не удалось прочитать файл %1").arg(QDir::toNativeSeparators(path)), false});
        }
    });
    QFutureWatcher<ImportReading> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress, &QProgressDialog::setValue);
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &progress, &QProgressDialog::accept);
    // Kept here: a last step of progress arriving after "Отмена" resets the
    // dialog's own flag.
    bool stopped = false;
    QObject::connect(&progress, &QProgressDialog::canceled, &watcher, [&reading, &stopped] {
        stopped = true;
        reading.cancel();
    });
    // Set after the connections, so that a reading that ends at once is still announced and closes
    // the dialog.
    watcher.setFuture(reading);
    AppDialogs().ShowModal(progress);
    // The worker stops at its next game and its reading is dropped: the window
    // does not wait for it.
    if (stopped)
        return {{}, {}, true};
    // The worker adds one result whether it succeeds or throws, and result() needs one. A
    // cancelled reading has none to rely on, which is why that case has already returned.
    reading.waitForFinished();
    return reading.result();
}

} // namespace

// Keeps references and opens nothing, so the session and the clock must outlive this object.
GameJournal::GameJournal(const GameSession& session, const GameClock& clock, QObject* parent)
    : QObject(parent), session_(session), clock_(clock)
{
}

GameJournal::~GameJournal() = default;

void GameJournal::Open()
{
    // A set writer_ means that opening was begun, not that it succeeded; Reader asks IsOpen for
    // that. It also stays set after Close, so the journal is not opened a second time.
    if (writer_)
        return;
    writer_ = new JournalWriter(JournalFilePath(), StatsFilePath(), this);
    // Two different times are handed over: the clock the player sees for the length of the game,
    // and the wall clock in UTC for its start.
    recorder_ = new GameRecorder(
        *writer_, session_, [&clock = clock_] { return clock.ElapsedMs(); },
        [] { return QDateTime::currentMSecsSinceEpoch(); }, this);
    // The writer's answers come back through these signals. BestsKnown fills bests_, which
    // BestsBefore looks for.
    connect(writer_, &JournalWriter::Told, this, &GameJournal::WarnOfWriting);
    connect(writer_, &JournalWriter::Opened, this, &GameJournal::TellSetAside);
    connect(writer_, &JournalWriter::BestsKnown, this, &GameJournal::KeepBests);
}

JournalWriter& GameJournal::Writer()
{
    Open();
    return *writer_;
}

void GameJournal::OpenAfterFirstPaint(QWidget& board)
{
    // The delay counts from the first paint, not from this call. If a game has opened the journal
    // meanwhile, Open finds writer_ set and returns. `this` is the timer's context, so the call is
    // dropped if the journal object is gone by then.
    RunAfterFirstPaint(board, this, [this] { QTimer::singleShot(OpenDelayMs, this, Guarded([this] { Open(); })); });
}

void GameJournal::WarnOfWriting(const QString& message)
{
    Warn(message);
}

void GameJournal::KeepBests(int size, std::optional<int> moves, std::optional<std::int64_t> timeMs)
{
    // The size is kept beside the bests so that BestsBefore can turn down an answer about another
    // board size.
    bestsSize_ = size;
    bests_ = Journal::Bests{moves, timeMs};
}

void GameJournal::TellSetAside(const QString& movedAsideTo, const QString& statsMovedTo)
{
    // An empty path means that file was not moved. Both may have been, and then the player gets
    // two messages, the journal's first.
    if (!movedAsideTo.isEmpty())
        Warn(tr("Журнал игр был поврежден и сохранен как %1.\rЖурнал начат заново.")
                 .arg(QDir::toNativeSeparators(movedAsideTo)));
    if (!statsMovedTo.isEmpty())
        Warn(QCoreApplication::translate("PlayerStats",
                                         "Файл статистики был поврежден и сохранен как %1.\r"
                                         "Статистика игр начата заново.")
                 .arg(QDir::toNativeSeparators(statsMovedTo)));
}

void GameJournal::RecordStart(std::optional<int> pictureNumber, const QString& picturePath,
                              std::optional<std::uint64_t> shuffleSeed, std::optional<QDate> puzzleDay)
{
    Open();
    // Cleared before the writer hears of the new game, so that the bests of the previous game are
    // not taken for those of this one.
    bests_.reset();
    // The size is read from the session, which must already hold the new game. It is part of the
    // key: seed 17 on size 4 and seed 17 on size 5 are different shuffles.
    if (shuffleSeed)
        startedShuffles_.insert({session_.State().BoardSize, *shuffleSeed});
    recorder_->Started(pictureNumber, picturePath, shuffleSeed, puzzleDay);
}

bool GameJournal::PlayedBefore(int size, std::uint64_t seed)
{
    if (startedShuffles_.contains({size, seed}))
        return true;
    // Opened once, after the writer has opened the journal: the games of this
    // run that it has not written yet are the ones remembered above.
    if (!shuffleReader_)
        shuffleReader_ = Reader();
    // Without a readable journal the answer is false, and as shuffleReader_ is still empty the
    // next call tries to connect again.
    return shuffleReader_ && shuffleReader_->HasShuffle(size, seed);
}

void GameJournal::RecordEnd(GameOutcome outcome)
{
    if (recorder_)
        recorder_->Ended(outcome);
}

void GameJournal::WaitUntilWritten()
{
    if (!writer_)
        return;
    // The hand-over must come before the wait, or the moves since the last timer tick would still
    // be unwritten afterwards. recorder_ needs no test, as Open creates it along with writer_.
    recorder_->SaveIfChanged();
    writer_->WaitUntilWritten();
}

void GameJournal::Close()
{
    if (!writer_)
        return;
    recorder_->SaveIfChanged();
    writer_->Close();
}

std::optional<Journal::Bests> GameJournal::BestsBefore(int size)
{
    if (!writer_)
        return std::nullopt;
    // Known a moment after the start; a game solved quicker than that waits for them.
    if (!bests_ || bestsSize_ != size)
        writer_->WaitUntilWritten();
    // Tested again because the wait may bring no bests, or those of another size; nothing is
    // returned then rather than a wrong comparison.
    if (!bests_ || bestsSize_ != size)
        return std::nullopt;
    return bests_;
}

StatsRecords GameJournal::Statistics()
{
    const std::unique_ptr<Journal> reader = Reader();
    return reader ? reader->Statistics() : StatsRecords();
}

std::unique_ptr<Journal> GameJournal::Reader()
{
    Open();
    // Open returns before the journal is ready, so the wait must come before IsOpen is asked. It
    // also lets the new connection see the writes handed over so far.
    writer_->WaitUntilWritten();
    if (!writer_->IsOpen())
        return nullptr;
    return Journal::Connect(JournalFilePath());
}

void GameJournal::ExportGames(Journal& journal)
{
    QString filter;
    QString path = AppDialogs().SaveFile(tr("Экспорт журнала игр"), QDir::homePath() + QStringLiteral("/pelmora.json"),
                                         JsonFilter() + QStringLiteral(";;") + CsvFilter(), &filter);
    if (path.isEmpty())
        return;
    // The chosen filter outweighs the name, and the extension decides when the dialog reports no
    // filter: "games.csv" with an empty filter becomes CSV.
    const bool csv
        = filter == CsvFilter() || (filter.isEmpty() && path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
    const QString suffix = csv ? QStringLiteral(".csv") : QStringLiteral(".json");
    // An extension the player typed is kept: "games" becomes "games.csv" for a table, while
    // "games.v2" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    const QList<JournalGame> games = journal.AllGames();
    // Read right after AllGames, because the count belongs to the journal's last read.
    const int damaged = journal.DamagedGamesSkipped();
    if (!ExportJournal(path, games, csv ? ExportFormat::Csv : ExportFormat::Json))
        throw AppError(tr("Не удалось записать файл %1").arg(QDir::toNativeSeparators(path)));
    if (damaged == 0)
        Inform(tr("Игр выгружено: %1.").arg(games.size()));
    else
        Inform(tr("Игр выгружено: %1, игр пропущено как поврежденные: %n.", nullptr, damaged).arg(games.size()));
}

void GameJournal::TellDamagedGames(const Journal& journal)
{
    if (const int damaged = journal.DamagedGamesSkipped(); damaged > 0)
        Warn(tr("Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.", nullptr, damaged)
                 .arg(QDir::toNativeSeparators(journal.Path())));
}

std::optional<StatsRecords> GameJournal::ImportGames(Journal& journal)
{
    const QString path = AppDialogs().OpenFile(tr("Импорт журнала игр"), QDir::homePath(), JsonFilter());
    if (path.isEmpty())
        return std::nullopt;
    const ImportReading reading = ReadWithProgress(path);
    if (reading.stopped)
        return std::nullopt;
    if (!reading.error.isEmpty()) {
        Warn(reading.error);
        return std::nullopt;
    }
    const std::optional<Journal::Added> added = journal.AddGames(reading.games);
    if (!added)
        throw AppError(tr("Не удалось записать журнал игр %1").arg(QDir::toNativeSeparators(journal.Path())));
    // Of 10 games with 7 already in the journal this says 3 and 7. A count of zero added is no
    // failure: the record is still read and returned.
    Inform(tr("Добавлено игр: %1.\rУже были в журнале: %2.").arg(added->added).arg(added->alreadyThere));
    return journal.Statistics();
}

void GameJournal::ShowStatistics(int boardSize, bool tileNumbers, QWidget& window)
{
    // Shared because each callback below holds a copy, which keeps the connection open as long as
    // the window can ask. With no reader the callbacks stay unset.
    const std::shared_ptr<Journal> reader = Reader();
    StatsJournalAccess access;
    if (reader) {
        // Told once a window: each size's list reads the journal again.
        auto damageTold = std::make_shared<bool>(false);
        access.gamesOf = [this, reader, damageTold](int size) {
            QList<JournalGame> games = reader->GameList(size);
            if (!*damageTold && reader->DamagedGamesSkipped() > 0) {
                *damageTold = true;
                TellDamagedGames(*reader);
            }
            return games;
        };
        access.replay = [this, reader, tileNumbers, &window](std::int64_t id, QWidget* above) {
            // A missing game is put down to damage if that read skipped any; otherwise OpenReplay
            // gets the empty value and tells the player itself.
            const std::optional<JournalGame> game = reader->Game(id);
            if (!game && reader->DamagedGamesSkipped() > 0)
                TellDamagedGames(*reader);
            else
                OpenReplay(game, tileNumbers, ScreenOf(window), above);
        };
        access.exportGames = [this, reader] { ExportGames(*reader); };
        access.importGames = [this, reader] { return ImportGames(*reader); };
        // Worked out at each call, so days brought in by an import and a change of day count at
        // once.
        access.dailyStreak = [reader] { return DailyStreak(reader->SolvedPuzzleDays(), DailyPuzzleDay()); };
        access.tableSendOf = [reader](std::int64_t id) { return reader->TableSendOf(id); };
    }
    auto& statistics = LoadModule<StatisticsModule>(QString::fromLatin1(StatisticsModuleName));
    const std::unique_ptr<QDialog> statsWindow = statistics.CreateWindow(
        reader ? reader->Statistics() : StatsRecords(), boardSize,
        [](int topic) { RunShowingErrors([topic] { ShowHelpTopic(topic); }); }, std::move(access), &window);
    AppDialogs().ShowModal(*statsWindow);
}

void GameJournal::ShowLastReplay(bool tileNumbers, QWidget& window)
{
    const std::unique_ptr<Journal> reader = Reader();
    const std::optional<JournalGame> game = reader ? reader->LastEndedGame() : std::nullopt;
    // Told before the replay opens: with damaged games left out, the one shown may not be the last
    // one played.
    if (reader)
        TellDamagedGames(*reader);
    OpenReplay(game, tileNumbers, ScreenOf(window), &window);
}
