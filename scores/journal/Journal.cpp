/*
 * Keeps the games in an SQLite file through Qt's SQL classes, each Journal owning one named
 * connection. Open checks the file, moves a damaged or unknown one aside and brings an older
 * layout up to date, while Connect only joins a journal already at the current version. Changes to
 * the tables go through Write, which wraps a body in one transaction and tells of a failure by its
 * result, lastFailure_ and the refusal handler; reads go through Read, which throws AppError
 * instead. GameFromRow turns rows into games and turns down those it cannot make sense of, which
 * Games counts in damagedSkipped_.
 */
#include "scores/journal/Journal.h"

#include "board/game/BoardModel.h"
#include "platform/AppError.h"
#include "platform/UnusedName.h"
#include "platform/store/DataFolders.h"
#include "scores/journal/MoveColumn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <array>
#include <atomic>

namespace {

// How long a write waits for another running copy of the game to finish its own.
constexpr int BusyTimeoutMs = 5000;
// How long a copy of the game that could not turn a new journal to WAL waits
// before it tries again.
constexpr int WalRetryMs = 10;

// SQLite's result codes for a file that is not a database or a damaged one.
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteNotADatabase = QStringLiteral("26");
// And for a database another connection holds for now: worth trying again.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;

// Whether the error is one that waiting can cure. The extended code 517 is 0x205, and its low byte
// 5 is the busy code, so it passes. An error without a numeric code does not.
bool Passes(const QSqlError& error)
{
    bool number = false;
    // An extended code keeps its primary code in its low byte.
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == SqliteBusy || code == SqliteLocked);
}

// Step k takes a journal of version k to version k + 1; a new journal is
// version 0. The last step's number is the version this game writes.
const std::array<QStringList, 3> UpgradeSteps = {
    QStringList{
        QStringLiteral("CREATE TABLE games ("
                       " id INTEGER PRIMARY KEY,"
                       " start_ms INTEGER NOT NULL,"
                       " end_ms INTEGER,"
                       " size INTEGER NOT NULL,"
                       " picture_number INTEGER,"
                       " picture_path TEXT,"
                       " picture_sha256 BLOB,"
                       " start_board BLOB,"
                       " outcome INTEGER NOT NULL,"
                       " moves_counted INTEGER NOT NULL,"
                       " time_ms INTEGER NOT NULL,"
                       " hint INTEGER NOT NULL,"
                       " moves BLOB NOT NULL)"),
        // The rows hold the moves; these indexes hold all that the statistics
        // and the list of games read, so those never touch the rows.
        QStringLiteral("CREATE INDEX games_by_outcome"
                       " ON games(outcome, end_ms, size, moves_counted, time_ms, hint)"),
        QStringLiteral("CREATE INDEX games_by_size"
                       " ON games(size, start_ms, id, end_ms, outcome, moves_counted, time_ms, hint)"),
        QStringLiteral("CREATE INDEX games_by_start ON games(start_ms)"),
        QStringLiteral("CREATE INDEX games_by_end ON games(end_ms)"),
        // Games started before the journal, of which no row tells.
        QStringLiteral("CREATE TABLE earlier_starts (size INTEGER PRIMARY KEY, count INTEGER NOT NULL)"),
        // Things done to the journal once, by name.
        QStringLiteral("CREATE TABLE facts (name TEXT PRIMARY KEY)"),
    },
    // Each game's shuffle: its seed (with the size, its code) and the day of a
    // puzzle of the day, as an ISO date. The list of games reads both.
    QStringList{
        QStringLiteral("ALTER TABLE games ADD COLUMN shuffle_seed INTEGER"),
        QStringLiteral("ALTER TABLE games ADD COLUMN puzzle_day TEXT"),
        QStringLiteral("DROP INDEX games_by_size"),
        QStringLiteral("CREATE INDEX games_by_size ON games(size, start_ms, id, end_ms, outcome, moves_counted,"
                       " time_ms, hint, shuffle_seed, puzzle_day)"),
        QStringLiteral("CREATE INDEX games_by_shuffle ON games(shuffle_seed, size)"),
        QStringLiteral("CREATE INDEX games_by_puzzle_day ON games(puzzle_day, outcome)"),
    },
    // The day's table: each game sent there, its state (TableSendState), the
    // name it goes under and what the server answered. A journal of this
    // layout that was marked as older is brought up to date all the same.
    QStringList{
        QStringLiteral("CREATE TABLE IF NOT EXISTS table_sends ("
                       " game_id INTEGER PRIMARY KEY REFERENCES games(id),"
                       " state INTEGER NOT NULL,"
                       " name TEXT NOT NULL,"
                       " reason TEXT,"
                       " place INTEGER,"
                       " solvers INTEGER,"
                       " changed_ms INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS table_sends_by_state ON table_sends(state, game_id)"),
    },
};
// With three steps this is 3, and a step added at the end raises it by itself. A step already in
// use must stay as it is: a journal past it never runs it again, so a change there would reach new
// journals only.
constexpr int CurrentVersion = int(UpgradeSteps.size());

// Stored in the facts table as the mark that MoveIn has run. With another text here, journals
// already marked would take the old statistics in a second time.
const QString MovedInFact = QStringLiteral("stats.ini moved in");

// GameFromRow reads these by position, so the order here and the numbers there must change
// together.
const QString GameColumns
    = QStringLiteral("id, start_ms, end_ms, size, picture_number, picture_path, picture_sha256, start_board, outcome,"
                     " moves_counted, time_ms, hint, moves, shuffle_seed, puzzle_day");
// The NULLs hold the places of the picture, the start board and the moves, so GameFromRow can use
// the same positions while the long columns stay unread.
const QString ListColumns = QStringLiteral(
    "id, start_ms, end_ms, size, NULL, NULL, NULL, NULL, outcome, moves_counted, time_ms, hint, NULL, shuffle_seed,"
    " puzzle_day");

// Qt keeps connections by name for the whole process, so two journals under one name would get in
// each other's way. The counter is atomic, which keeps the names distinct when journals are opened
// on several threads.
QString NewConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("pelmora-journal-%1").arg(++next);
}

// Both values go in through one arg call: a path that happens to contain %2 is then not filled in
// with the error text.
QString ReadFailure(const QString& path, const QSqlError& error)
{
    return QCoreApplication::translate("Journal", "Не удалось прочитать журнал игр %1: %2")
        .arg(QDir::toNativeSeparators(path), error.text());
}

// Renames a journal out of the way and returns its new path. No connection of this game may have
// the file open by then, which is why Open drops its Journal first.
QString MoveAside(const QString& path)
{
    QString target = UnusedName(path + QStringLiteral(".bad"));
    if (!QFile::rename(path, target))
        throw AppError(QCoreApplication::translate("Journal", "Не удалось переименовать файл %1 в %2")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target)));
    // SQLite finds these two by the name of the database, so they have to follow it. Left behind,
    // they would sit beside the fresh journal made under the old name, and the file set aside
    // would lack the changes still held in its WAL.
    for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + companion))
            QFile::rename(path + companion, target + companion);
    }
    return target;
}

// One byte for each tile in board order, so a 4×4 board takes 16 bytes. The readers take each byte
// as unsigned, which matters from tile 128 on, where a plain char may be negative.
QByteArray BoardBytes(const QList<int>& board)
{
    QByteArray bytes;
    bytes.reserve(board.size());
    for (const int tile : board)
        bytes.append(char(tile));
    return bytes;
}

// No value becomes a NULL that keeps its type, so a stored 0 remains a real number and is not
// mistaken for a missing one.
QVariant OptionalNumber(const std::optional<std::int64_t>& value)
{
    return value ? QVariant(qint64(*value)) : QVariant(QMetaType::fromType<qint64>());
}

// Empty text and missing text are the same thing in the journal: both are stored as NULL and read
// back as an empty string.
QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A game without a start board must leave a NULL and not an empty blob, because several queries
// tell such games apart with start_board IS NOT NULL.
QVariant BlobOrNull(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

// Never NULL: a game without moves has an empty column.
QVariant MovesValue(const QList<TimedMove>& moves)
{
    // The column is declared NOT NULL, and a null QByteArray would be bound as NULL and refused.
    // An array of length 0 made from a pointer is empty without being null.
    const QByteArray column = EncodeMoves(moves);
    return column.isEmpty() ? QVariant(QByteArray("", 0)) : QVariant(column);
}

// Fills `failure` only when the query fails. Bodies given to Write pass lastFailure_ here, and
// that is where Write then takes the reason from.
bool Run(QSqlQuery& query, QString& failure)
{
    if (query.exec())
        return true;
    failure = query.lastError().text();
    return false;
}

// Whether `board` holds each tile of a board of `size` once.
bool IsBoardOfSize(const QByteArray& board, int size)
{
    // The size must be within the game's limits already, as it is in GameFromRow, since it decides
    // how long the `seen` list becomes.
    const int cells = size * size;
    if (board.size() != cells)
        return false;
    QList<bool> seen(cells, false);
    for (const char byte : board) {
        const int tile = std::uint8_t(byte);
        if (tile >= cells || seen[tile])
            return false;
        seen[tile] = true;
    }
    return true;
}

// A row of GameColumns (or ListColumns); nothing when its moves or board are
// not what the game writes.
std::optional<JournalGame> GameFromRow(const QSqlQuery& query)
{
    JournalGame game;
    game.id = query.value(0).toLongLong();
    game.startMs = query.value(1).toLongLong();
    if (!query.value(2).isNull())
        game.endMs = query.value(2).toLongLong();
    game.size = query.value(3).toInt();
    // Comes before the board is looked at, because the board's expected length is worked out from
    // the size.
    if (game.size < MinBoardSize || game.size > MaxBoardSize)
        return std::nullopt;
    if (!query.value(4).isNull())
        game.pictureNumber = query.value(4).toInt();
    game.picturePath = query.value(5).toString();
    game.pictureSha256 = query.value(6).toByteArray();
    const QByteArray board = query.value(7).toByteArray();
    // A missing board is no damage: games moved in from the old statistics have none, and
    // ListColumns puts NULL in its place. Both read as an empty array.
    if (!board.isEmpty() && !IsBoardOfSize(board, game.size))
        return std::nullopt;
    for (const char tile : board)
        game.startBoard.append(std::uint8_t(tile));
    // Tested as a plain number before the cast, so no GameOutcome outside the known range gets
    // into a game.
    const int outcome = query.value(8).toInt();
    if (outcome < 0 || outcome >= GameOutcomeCount)
        return std::nullopt;
    game.outcome = GameOutcome(outcome);
    game.movesCounted = query.value(9).toInt();
    game.timeMs = query.value(10).toLongLong();
    game.hint = query.value(11).toBool();
    std::optional<QList<TimedMove>> moves = DecodeMoves(query.value(12).toByteArray());
    if (!moves)
        return std::nullopt;
    game.moves = std::move(*moves);
    if (!query.value(13).isNull()) {
        // SQLite's integers are signed while a seed is not; a negative number is treated as a
        // damaged row.
        const std::int64_t seed = query.value(13).toLongLong();
        if (seed < 0)
            return std::nullopt;
        game.shuffleSeed = std::uint64_t(seed);
    }
    if (!query.value(14).isNull()) {
        // Text that is no ISO date gives an invalid QDate. The whole row is then turned down
        // rather than passed on as a game without a puzzle day.
        game.puzzleDay = QDate::fromString(query.value(14).toString(), Qt::ISODate);
        if (!game.puzzleDay->isValid())
            return std::nullopt;
    }
    return game;
}

// Binds every name in InsertGameSql, NULLs included. One prepared insert serves many games, and a
// name passed over could carry the value of the game before. The id is not among them: SQLite
// gives the row its own.
void BindGame(QSqlQuery& query, const JournalGame& game)
{
    query.bindValue(QStringLiteral(":start_ms"), qint64(game.startMs));
    query.bindValue(QStringLiteral(":end_ms"), OptionalNumber(game.endMs));
    query.bindValue(QStringLiteral(":size"), game.size);
    query.bindValue(QStringLiteral(":picture_number"),
                    game.pictureNumber ? QVariant(*game.pictureNumber) : QVariant(QMetaType::fromType<int>()));
    query.bindValue(QStringLiteral(":picture_path"), TextOrNull(game.picturePath));
    query.bindValue(QStringLiteral(":picture_sha256"), BlobOrNull(game.pictureSha256));
    query.bindValue(QStringLiteral(":start_board"), BlobOrNull(BoardBytes(game.startBoard)));
    query.bindValue(QStringLiteral(":outcome"), int(game.outcome));
    query.bindValue(QStringLiteral(":moves_counted"), game.movesCounted);
    query.bindValue(QStringLiteral(":time_ms"), qint64(game.timeMs));
    query.bindValue(QStringLiteral(":hint"), game.hint ? 1 : 0);
    query.bindValue(QStringLiteral(":moves"), MovesValue(game.moves));
    query.bindValue(QStringLiteral(":shuffle_seed"),
                    game.shuffleSeed ? QVariant(qint64(*game.shuffleSeed)) : QVariant(QMetaType::fromType<qint64>()));
    query.bindValue(QStringLiteral(":puzzle_day"),
                    TextOrNull(game.puzzleDay ? game.puzzleDay->toString(Qt::ISODate) : QString()));
}

const char* const InsertGameSql
    = "INSERT INTO games (start_ms, end_ms, size, picture_number, picture_path, picture_sha256, start_board,"
      " outcome, moves_counted, time_ms, hint, moves, shuffle_seed, puzzle_day) VALUES (:start_ms, :end_ms, :size,"
      " :picture_number, :picture_path, :picture_sha256, :start_board, :outcome, :moves_counted, :time_ms, :hint,"
      " :moves, :shuffle_seed, :puzzle_day)";

} // namespace

QString JournalFilePath()
{
    return WindowsFolder() + QStringLiteral("journal.sqlite");
}

// Registers the connection under its name and sets the busy timeout, which must be done before the
// database is opened. Opening it is left to OpenConnection.
Journal::Journal(QString path, QString connection) : path_(std::move(path)), connection_(std::move(connection))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path_);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
}

// Prepared queries go first, since they belong to the connection that is about to be closed.
Journal::~Journal()
{
    insertGame_.reset();
    saveMoves_.reset();
    finishGame_.reset();
    {
        // The inner block ends the life of this QSqlDatabase before removeDatabase runs: Qt
        // expects no handle to the connection to be left by then.
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Takes at most two rounds. The first may find a damaged or unknown file and move it aside; the
// second then works on the new file that SQLite makes under the same name. The result tells where
// the old file went and whether it was its version that was not known.
Journal::Opening Journal::Open(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(QCoreApplication::translate("Journal", "Не удалось создать папку %1")
                           .arg(QDir::toNativeSeparators(folder)));
    Opening opening;
    for (;;) {
        std::unique_ptr<Journal> journal = OpenConnection(path);
        QSqlQuery check = journal->Query(QStringLiteral("PRAGMA quick_check"));
        const QSqlError error = check.lastError();
        const bool damaged = error.isValid()
            ? error.nativeErrorCode() == SqliteCorrupt || error.nativeErrorCode() == SqliteNotADatabase
            : !check.next() || check.value(0).toString() != QStringLiteral("ok");
        if (error.isValid() && !damaged)
            throw AppError(ReadFailure(path, error));
        // Lets go of the check's statement, so no unfinished read stands in the way of the switch
        // to WAL or of closing the connection.
        check = QSqlQuery();
        // A version this game never wrote: another game's journal, kept as it is.
        const bool unknown = !damaged && !journal->KnownVersion();
        if (!damaged && !unknown) {
            journal->Configure();
            journal->Upgrade();
            opening.journal = std::move(journal);
            return opening;
        }
        // A fresh journal is never damaged; a second round would be a fault of
        // the file system, told rather than looped on.
        if (!opening.movedAsideTo.isEmpty())
            throw AppError(ReadFailure(path, error));
        // Closes the connection before the file is renamed; SQLite must not go on working with a
        // file that has moved from under it.
        journal.reset();
        opening.movedAsideTo = MoveAside(path);
        opening.unknownVersion = unknown;
    }
}

void Journal::Configure()
{
    // A new journal turns to WAL only while no other connection reads it, and
    // SQLite refuses that at once rather than wait: a second copy of the game
    // opening the same new journal at the same moment tries again a little
    // later, as long as a write would wait for it.
    const QDeadlineTimer deadline(BusyTimeoutMs);
    for (;;) {
        QSqlQuery mode = Query(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (mode.next() && mode.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0)
            break;
        // A different mode answered without an error has no busy code, so it is thrown at once.
        // Only a busy or locked database is tried again, until the deadline.
        const QSqlError error = mode.lastError();
        if (!Passes(error) || deadline.hasExpired())
            throw AppError(ReadFailure(path_, error));
        mode = QSqlQuery();
        QThread::msleep(WalRetryMs);
    }
    // Makes SQLite sync the WAL at each commit, so that a committed write outlasts a power cut.
    // WAL mode stays with the file, but this setting holds for this connection alone.
    QSqlQuery synchronous = Query(QStringLiteral("PRAGMA synchronous=FULL"));
    if (synchronous.lastError().isValid())
        throw AppError(ReadFailure(path_, synchronous.lastError()));
}

// If opening fails, the unique_ptr destroys the Journal on the way out, and its destructor takes
// the connection's name off Qt's list again.
std::unique_ptr<Journal> Journal::OpenConnection(const QString& path)
{
    std::unique_ptr<Journal> journal(new Journal(path, NewConnectionName()));
    QSqlDatabase database = QSqlDatabase::database(journal->connection_, false);
    if (!database.open())
        throw AppError(ReadFailure(path, database.lastError()));
    return journal;
}

// Joins a journal that Open has already made ready, without checking, configuring or upgrading it.
// The file must exist beforehand, because SQLite would otherwise create an empty one; the version
// must be exactly the current one.
std::unique_ptr<Journal> Journal::Connect(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw AppError(
            QCoreApplication::translate("Journal", "Журнал игр %1 не найден").arg(QDir::toNativeSeparators(path)));
    std::unique_ptr<Journal> journal = OpenConnection(path);
    if (journal->Version() != CurrentVersion)
        throw AppError(QCoreApplication::translate("Journal", "Журнал игр %1 записан другой версией игры")
                           .arg(QDir::toNativeSeparators(path)));
    return journal;
}

// Version 0 counts as known, since a file just created has it and Upgrade builds its tables. With
// three steps, 0 to 3 are known, while 4 or −1 sends the file aside in Open.
bool Journal::KnownVersion()
{
    const int version = Version();
    return version >= 0 && version <= CurrentVersion;
}

// The number is SQLite's user_version, kept in the file itself and written by Upgrade.
int Journal::Version()
{
    QSqlQuery query = Query(QStringLiteral("PRAGMA user_version"));
    if (!query.next())
        throw AppError(ReadFailure(path_, query.lastError()));
    return query.value(0).toInt();
}

// Runs the steps still missing and sets the new version in one transaction, so a failure midway
// leaves the journal at its old version with its old tables. A journal at version 1 gets steps 1
// and 2; one already current returns without taking the write lock.
void Journal::Upgrade()
{
    auto version = [this] { return Version(); };
    auto newer = [this] {
        return AppError(QCoreApplication::translate("Journal", "Журнал игр %1 записан более новой версией игры")
                            .arg(QDir::toNativeSeparators(path_)));
    };
    if (version() == CurrentVersion)
        return;
    QString failure;
    const bool written = Write([&] {
        // Another copy of the game may have upgraded it while this one waited.
        const int from = version();
        // A newer copy of the game may have got here first and raised the version past this one.
        // The exception passes through Write, which rolls back before letting it out.
        if (from < 0 || from > CurrentVersion)
            throw newer();
        QStringList statements;
        for (int step = from; step < CurrentVersion; ++step)
            statements += UpgradeSteps[size_t(step)];
        statements.append(QStringLiteral("PRAGMA user_version=%1").arg(CurrentVersion));
        for (const QString& statement : statements) {
            QSqlQuery query(QSqlDatabase::database(connection_, false));
            if (!query.exec(statement)) {
                failure = query.lastError().text();
                return false;
            }
        }
        return true;
    });
    // A failed statement leaves its reason in `failure`. When BEGIN or COMMIT was refused that
    // stays empty, and the reason is in lastFailure_.
    if (!written)
        throw AppError(QCoreApplication::translate("Journal", "Не удалось записать журнал игр %1: %2")
                           .arg(QDir::toNativeSeparators(path_), failure.isEmpty() ? lastFailure_ : failure));
}

// Does not throw or report: the caller has to look at lastError() or at what next() gives. Write
// uses it for ROLLBACK, where no answer is needed.
QSqlQuery Journal::Query(const QString& sql) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.exec(sql);
    return query;
}

// Values fill the question marks in order. The query only goes forward, so Qt need not keep the
// rows already passed; callers read it once from top to bottom.
QSqlQuery Journal::Read(const QString& sql, const QVariantList& values) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw AppError(ReadFailure(path_, query.lastError()));
    return query;
}

// The first call prepares the statement and later calls reuse it, ignoring `sql`. A slot must
// therefore get the same text every time. The destructor has to clear each such slot before it
// closes the connection.
QSqlQuery& Journal::Prepared(std::unique_ptr<QSqlQuery>& slot, const char* sql)
{
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection_, false));
        slot->prepare(QString::fromLatin1(sql));
    }
    return *slot;
}

// While no handler is set a refusal does not count as told, so the first lasting one after this
// call is still reported.
void Journal::SetRefusalHandler(std::function<void(const QString&)> handler)
{
    refusalHandler_ = std::move(handler);
}

// Runs `body` as one transaction and returns whether it was committed. A body that returns false
// should have put its reason in lastFailure_; one that throws is rolled back and its exception
// goes on to the caller. A body must not call Write itself, because SQLite refuses a BEGIN inside
// a transaction.
bool Journal::Write(const std::function<bool()>& body)
{
    refusalPasses_ = false;
    QSqlQuery begin(QSqlDatabase::database(connection_, false));
    // IMMEDIATE takes the write lock at the start, so the wait for another copy happens here,
    // before the body has read anything. What the body reads then stays true until its commit.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        Refused(begin.lastError().text(), Passes(begin.lastError()));
        return false;
    }
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
        Query(QStringLiteral("ROLLBACK"));
        throw;
    }
    bool passes = false;
    if (ok) {
        // The commit can be refused too, on a full disk for example. Its own error then replaces
        // lastFailure_ and decides whether a later try makes sense.
        QSqlQuery commit(QSqlDatabase::database(connection_, false));
        ok = commit.exec(QStringLiteral("COMMIT"));
        if (!ok) {
            lastFailure_ = commit.lastError().text();
            passes = Passes(commit.lastError());
        }
    }
    if (!ok) {
        // Needed after a failed commit as well, which can leave the transaction open and make the
        // next BEGIN fail. It comes before Refused so that the handler runs with the transaction
        // over.
        Query(QStringLiteral("ROLLBACK"));
        Refused(lastFailure_, passes);
    }
    return ok;
}

// Keeps the reason and whether it may pass, and tells the player at most once, so that a disk that
// stays full does not bring up a message at every move.
void Journal::Refused(const QString& reason, bool passes)
{
    lastFailure_ = reason;
    refusalPasses_ = passes;
    // Whoever wrote tries again later, and tells of it if that fails too.
    if (passes || refusalTold_ || !refusalHandler_)
        return;
    // Set before the call, so a refusal that arises while the handler runs is not told again.
    refusalTold_ = true;
    refusalHandler_(QCoreApplication::translate("Journal",
                                                "Не удалось записать журнал игр %1: %2.\r"
                                                "Игра продолжается, но ее запись в журнале может быть неполной.")
                        .arg(QDir::toNativeSeparators(path_), reason));
}

// Runs an UPDATE of one game. The values must follow the order of the question marks, and the id
// is bound last because WHERE id = ? ends the statement. SQLite counts a matched row even when its
// values stay the same, so a count other than 1 means that the game is not there.
bool Journal::UpdateGame(std::unique_ptr<QSqlQuery>& slot, const char* sql, std::int64_t id, const QVariantList& values)
{
    return Write([&] {
        QSqlQuery& update = Prepared(slot, sql);
        for (const QVariant& value : values)
            update.addBindValue(value);
        update.addBindValue(qint64(id));
        if (!Run(update, lastFailure_))
            return false;
        // A game another copy of the game or a moved-aside journal took away.
        if (update.numRowsAffected() != 1) {
            lastFailure_ = QCoreApplication::translate("Journal", "в журнале нет игры %1").arg(id);
            return false;
        }
        return true;
    });
}

// Returns the new row's id, or 0 when nothing was written.
std::int64_t Journal::AddGame(const JournalGame& game)
{
    std::int64_t id = 0;
    const bool written = Write([&] {
        QSqlQuery& insert = Prepared(insertGame_, InsertGameSql);
        BindGame(insert, game);
        if (!Run(insert, lastFailure_))
            return false;
        id = insert.lastInsertId().toLongLong();
        return true;
    });
    // Until its commit the id may still go to another copy's game.
    return written ? id : 0;
}

// Stores the progress of a game while its outcome and end stay as they are in the row. The moves
// are written whole each time, so a save that was refused is made good by the next one that
// succeeds.
bool Journal::SaveMoves(std::int64_t id, const JournalGame& game)
{
    return UpdateGame(saveMoves_, "UPDATE games SET moves = ?, moves_counted = ?, time_ms = ?, hint = ? WHERE id = ?",
                      id, {MovesValue(game.moves), game.movesCounted, qint64(game.timeMs), game.hint ? 1 : 0});
}

// Writes the end and the outcome together with the final moves in one statement, so no row shows a
// finished game with moves from an earlier save.
bool Journal::FinishGame(std::int64_t id, const JournalGame& game)
{
    return UpdateGame(finishGame_,
                      "UPDATE games SET end_ms = ?, outcome = ?, moves = ?, moves_counted = ?, time_ms = ?, hint = ?"
                      " WHERE id = ?",
                      id,
                      {OptionalNumber(game.endMs), int(game.outcome), MovesValue(game.moves), game.movesCounted,
                       qint64(game.timeMs), game.hint ? 1 : 0});
}

// Adds all the new games or, on a failure, none, and then returns nothing. A game counts as
// already there when its start time, size and start board match a row. Rows added earlier in the
// same call are seen too, so a game listed twice is added once and counted once as already there.
std::optional<Journal::Added> Journal::AddGames(const QList<JournalGame>& games)
{
    Added added;
    const bool written = Write([&] {
        added = {};
        QSqlQuery find(QSqlDatabase::database(connection_, false));
        // IS is used for the board because = is never true for NULL: two games without a board
        // would not be recognised as the same.
        find.prepare(QStringLiteral("SELECT 1 FROM games WHERE start_ms = ? AND size = ? AND start_board IS ?"));
        QSqlQuery insert(QSqlDatabase::database(connection_, false));
        insert.prepare(QString::fromLatin1(InsertGameSql));
        for (const JournalGame& game : games) {
            find.addBindValue(qint64(game.startMs));
            find.addBindValue(game.size);
            find.addBindValue(BlobOrNull(BoardBytes(game.startBoard)));
            if (!Run(find, lastFailure_))
                return false;
            if (find.next()) {
                ++added.alreadyThere;
                continue;
            }
            BindGame(insert, game);
            if (!Run(insert, lastFailure_))
                return false;
            ++added.added;
        }
        return true;
    });
    if (!written)
        return std::nullopt;
    return added;
}

// Takes the old statistics over once. The mark and the games share a transaction, so a failure
// leaves neither, and a later call can start afresh.
bool Journal::MoveIn(const StatsRecords& records)
{
    return Write([&] {
        QSqlQuery fact(QSqlDatabase::database(connection_, false));
        fact.prepare(QStringLiteral("INSERT OR IGNORE INTO facts (name) VALUES (?)"));
        fact.addBindValue(MovedInFact);
        if (!Run(fact, lastFailure_))
            return false;
        // IGNORE changed no row, so the mark was there before and the records are already in. That
        // counts as success.
        if (fact.numRowsAffected() == 0)
            return true;
        QSqlQuery insert(QSqlDatabase::database(connection_, false));
        insert.prepare(QString::fromLatin1(InsertGameSql));
        QSqlQuery starts(QSqlDatabase::database(connection_, false));
        starts.prepare(QStringLiteral("INSERT INTO earlier_starts (size, count) VALUES (?, ?)"
                                      " ON CONFLICT (size) DO UPDATE SET count = count + excluded.count"));
        for (const auto& [size, record] : records) {
            for (const SolvedGame& solved : record.games) {
                JournalGame game;
                // The old records keep only when a game was solved and how long it took, so the
                // start is counted back: 90 seconds solved at time E gives a start of E − 90000
                // ms. The start board stays empty, which marks the game as history.
                game.endMs = solved.solvedAt.toMSecsSinceEpoch();
                game.timeMs = solved.seconds * 1000;
                game.startMs = *game.endMs - game.timeMs;
                game.size = size;
                game.outcome = GameOutcome::Solved;
                game.movesCounted = solved.moves;
                game.hint = solved.hint;
                BindGame(insert, game);
                if (!Run(insert, lastFailure_))
                    return false;
            }
            // Solved games get rows of their own, and Statistics counts those as starts. Only the
            // rest goes to earlier_starts: 10 started and 7 solved leaves 3. A difference of zero
            // or less adds nothing.
            const int otherStarts = record.started - int(record.games.size());
            if (otherStarts > 0) {
                starts.addBindValue(size);
                starts.addBindValue(otherStarts);
                if (!Run(starts, lastFailure_))
                    return false;
            }
        }
        return true;
    });
}

bool Journal::MovedIn() const
{
    return Read(QStringLiteral("SELECT 1 FROM facts WHERE name = ?"), {MovedInFact}).next();
}

// The common reader behind the lists and the single lookups. `columns` must be GameColumns or
// ListColumns, and `condition` is everything after the table's name, its order included.
// damagedSkipped_ is set anew here and so speaks of the latest read only.
QList<JournalGame> Journal::Games(const QString& columns, const QString& condition, const QVariantList& values,
                                  qsizetype most) const
{
    QSqlQuery query = Read(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM games ") + condition, values);
    QList<JournalGame> games;
    damagedSkipped_ = 0;
    // The limit is tested before next(), so no row past it is fetched, and a negative `most` sets
    // no limit. Only readable games count towards it: with most = 1 and a damaged first row, the
    // second row is returned.
    while (games.size() != most && query.next()) {
        std::optional<JournalGame> game = GameFromRow(query);
        if (game)
            games.append(std::move(*game));
        else
            ++damagedSkipped_;
    }
    return games;
}

// The id settles the order of games with the same start time. These games come without picture,
// start board and moves; Game gives the full one by its id.
QList<JournalGame> Journal::GameList(std::optional<int> size) const
{
    const QString newestFirst = QStringLiteral("ORDER BY start_ms DESC, id DESC");
    if (size)
        return Games(ListColumns, QStringLiteral("WHERE size = ? ") + newestFirst, {*size});
    return Games(ListColumns, newestFirst, {});
}

QList<JournalGame> Journal::AllGames() const
{
    return Games(GameColumns, QStringLiteral("ORDER BY start_ms, id"), {});
}

// Gives the first readable game under the condition, passing over damaged rows before it.
std::optional<JournalGame> Journal::FirstGame(const QString& condition, const QVariantList& values) const
{
    QList<JournalGame> games = Games(GameColumns, condition, values, 1);
    if (games.isEmpty())
        return std::nullopt;
    return games.front();
}

// Nothing can mean that there is no such row or that the row is damaged; damagedSkipped_ is then 0
// or 1.
std::optional<JournalGame> Journal::Game(std::int64_t id) const
{
    return FirstGame(QStringLiteral("WHERE id = ?"), {qint64(id)});
}

// When the latest ended game is damaged, the one that ended before it is returned.
std::optional<JournalGame> Journal::LastEndedGame() const
{
    return FirstGame(QStringLiteral("WHERE end_ms IS NOT NULL ORDER BY end_ms DESC, id DESC"), {});
}

// The seed is cast to a signed number just as BindGame does when storing it, so equal seeds
// compare equal.
bool Journal::HasShuffle(int size, std::uint64_t seed) const
{
    return Read(QStringLiteral("SELECT 1 FROM games WHERE shuffle_seed = ? AND size = ? LIMIT 1"), {qint64(seed), size})
        .next();
}

// Takes solved puzzle games that have an end and a start board and hands each day with its solving
// time to StreakDays, which decides what is returned.
QList<QDate> Journal::SolvedPuzzleDays() const
{
    QSqlQuery query = Read(QStringLiteral("SELECT puzzle_day, end_ms FROM games WHERE puzzle_day IS NOT NULL"
                                          " AND outcome = ? AND end_ms IS NOT NULL AND start_board IS NOT NULL"),
                           {int(GameOutcome::Solved)});
    QList<SolvedPuzzle> solved;
    while (query.next())
        solved.append({QDate::fromString(query.value(0).toString(), Qt::ISODate), query.value(1).toLongLong()});
    return StreakDays(solved);
}

// Puts together the form the old statistics had, by board size. Starts are the rows of every
// outcome plus earlier_starts: 7 games moved in by MoveIn and 3 starts kept there make 10 again.
StatsRecords Journal::Statistics() const
{
    StatsRecords records;
    for (QSqlQuery starts = Read(QStringLiteral("SELECT size, COUNT(*) FROM games GROUP BY size")); starts.next();)
        records[starts.value(0).toInt()].started += starts.value(1).toInt();
    for (QSqlQuery starts = Read(QStringLiteral("SELECT size, count FROM earlier_starts")); starts.next();)
        records[starts.value(0).toInt()].started += starts.value(1).toInt();
    // Ordered by end, so the games of each size come oldest first. The last column tells games
    // with a start board from those moved in without one. Whole seconds are kept: 61999 ms becomes
    // 61.
    QSqlQuery solved = Read(QStringLiteral("SELECT size, end_ms, moves_counted, time_ms, hint, start_board IS NOT NULL"
                                           " FROM games WHERE outcome = ? ORDER BY end_ms"),
                            {int(GameOutcome::Solved)});
    while (solved.next()) {
        records[solved.value(0).toInt()].games.append(
            {QDateTime::fromMSecsSinceEpoch(solved.value(1).toLongLong(), Qt::UTC), solved.value(2).toInt(),
             solved.value(3).toLongLong() / 1000, solved.value(4).toBool(), solved.value(5).toBool()});
    }
    return records;
}

// The fewest moves and the shortest time are sought separately and may come from two different
// games. Games with a hint or without a start board do not count. `except` leaves one game out, so
// a stored game can be compared with all the others.
Journal::Bests Journal::BestsOf(int size, std::int64_t except) const
{
    QSqlQuery query = Read(QStringLiteral("SELECT MIN(moves_counted), MIN(time_ms) FROM games"
                                          " WHERE size = ? AND outcome = ? AND hint = 0 AND start_board IS NOT NULL"
                                          " AND id <> ?"),
                           {size, int(GameOutcome::Solved), qint64(except)});
    // MIN without GROUP BY gives one row even when no game matches, with NULLs in it. No row at
    // all is therefore a failed read, and NULL means there is no best yet.
    if (!query.next())
        throw AppError(ReadFailure(path_, query.lastError()));
    Bests bests;
    if (!query.value(0).isNull())
        bests.moves = query.value(0).toInt();
    if (!query.value(1).isNull())
        bests.timeMs = query.value(1).toLongLong();
    return bests;
}

// Puts a game in line for the table. Asking again for the same game succeeds and changes nothing:
// the state and the name of the first request stay.
bool Journal::QueueTableSend(std::int64_t gameId, const QString& name, std::int64_t nowMs)
{
    return Write([&] {
        QSqlQuery insert(QSqlDatabase::database(connection_, false));
        // Selecting from games makes a row only if the game exists, so no send is left pointing at
        // nothing.
        insert.prepare(QStringLiteral("INSERT INTO table_sends (game_id, state, name, changed_ms)"
                                      " SELECT id, ?, ?, ? FROM games WHERE id = ?"
                                      " ON CONFLICT (game_id) DO NOTHING"));
        insert.addBindValue(int(TableSendState::Pending));
        insert.addBindValue(name);
        insert.addBindValue(qint64(nowMs));
        insert.addBindValue(qint64(gameId));
        if (!Run(insert, lastFailure_))
            return false;
        // No row added has two causes, a send queued before or a missing game. Looking the send up
        // tells them apart, inside the same transaction so the answer cannot change in between.
        if (insert.numRowsAffected() == 0 && !TableSendOf(gameId)) {
            lastFailure_ = QCoreApplication::translate("Journal", "в журнале нет игры %1").arg(gameId);
            return false;
        }
        return true;
    });
}

// Replaces the state and the whole answer: an empty reason, place or solvers clears what was
// stored. The name stays as queued, and the send must have been queued first.
bool Journal::RecordTableSend(const TableSend& send)
{
    return Write([&] {
        QSqlQuery update(QSqlDatabase::database(connection_, false));
        update.prepare(QStringLiteral("UPDATE table_sends SET state = ?, reason = ?, place = ?, solvers = ?,"
                                      " changed_ms = ? WHERE game_id = ?"));
        update.addBindValue(int(send.state));
        update.addBindValue(TextOrNull(send.reason));
        update.addBindValue(OptionalNumber(send.place));
        update.addBindValue(OptionalNumber(send.solvers));
        update.addBindValue(qint64(send.changedMs));
        update.addBindValue(qint64(send.gameId));
        if (!Run(update, lastFailure_))
            return false;
        if (update.numRowsAffected() != 1) {
            lastFailure_ = QCoreApplication::translate("Journal", "в журнале нет игры %1").arg(send.gameId);
            return false;
        }
        return true;
    });
}

std::optional<TableSend> Journal::TableSendOf(std::int64_t gameId) const
{
    QSqlQuery query = Read(QStringLiteral("SELECT game_id, state, name, reason, place, solvers, changed_ms"
                                          " FROM table_sends WHERE game_id = ?"),
                           {qint64(gameId)});
    if (!query.next())
        return std::nullopt;
    const int state = query.value(1).toInt();
    // A state outside the known range gives nothing, just as a missing row does, so the cast below
    // yields only known states.
    if (state < int(TableSendState::Pending) || state > int(TableSendState::Refused))
        return std::nullopt;
    TableSend send;
    send.gameId = query.value(0).toLongLong();
    send.state = TableSendState(state);
    send.name = query.value(2).toString();
    send.reason = query.value(3).toString();
    if (!query.value(4).isNull())
        send.place = query.value(4).toLongLong();
    if (!query.value(5).isNull())
        send.solvers = query.value(5).toLongLong();
    send.changedMs = query.value(6).toLongLong();
    return send;
}

// Gives the sends still waiting, in order of game id, with what the game's own row holds about the
// day, the size and the moves. It shares damagedSkipped_ with Games, so each of the two overwrites
// the other's count.
QList<PendingTableSend> Journal::PendingTableSends() const
{
    QSqlQuery query = Read(QStringLiteral("SELECT s.game_id, s.name, g.puzzle_day, g.size, g.moves, g.outcome"
                                          " FROM table_sends s JOIN games g ON g.id = s.game_id"
                                          " WHERE s.state = ? ORDER BY s.game_id"),
                           {int(TableSendState::Pending)});
    QList<PendingTableSend> pending;
    damagedSkipped_ = 0;
    while (query.next()) {
        PendingTableSend send;
        send.gameId = query.value(0).toLongLong();
        send.name = query.value(1).toString();
        send.day = QDate::fromString(query.value(2).toString(), Qt::ISODate);
        send.size = query.value(3).toInt();
        std::optional<QList<TimedMove>> moves = DecodeMoves(query.value(4).toByteArray());
        // A send needs a valid puzzle day, a size the game has, readable moves and at least one of
        // them, and a solved outcome. A row that falls short is counted and passed over; its state
        // is not changed, so the next call meets it again.
        if (!send.day.isValid() || send.size < MinBoardSize || send.size > MaxBoardSize || !moves || moves->isEmpty()
            || query.value(5).toInt() != int(GameOutcome::Solved)) {
            ++damagedSkipped_;
            continue;
        }
        send.moves = std::move(*moves);
        pending.append(std::move(send));
    }
    return pending;
}
