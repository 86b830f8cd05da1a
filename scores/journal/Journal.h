#pragma once

#include "scores/journal/JournalGame.h"
#include "scores/journal/TableSend.h"
#include "scores/stats/GameStats.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

// The journal of every game played: one SQLite database, through Qt SQL's
// SQLite driver, safe for two running copies of the game (write-ahead log and a
// busy timeout), its layout's version kept in the database and older layouts
// brought up to date when it opens.
//
// An object is one connection and belongs to the thread that opened it; another
// thread opens its own. Reads throw AppError when the database fails; a row the
// game could not have written is left out and counted. Writes are each one
// transaction and return false when refused (a full disk, a read-only folder, a
// lock held too long, no row to change); the first refusal of an object is
// handed to its refusal handler, later ones are not, so a player hears of it
// once. A lock held too long passes: such a refusal is the writer's to try
// again, and is not handed on.
class Journal {
public:
    struct Opening;
    // Opens the journal at `path`, creating it and its folder when missing. A
    // file that is not a database, fails SQLite's quick integrity check or is
    // of a version this game never wrote is renamed "<path>.bad" (".bad.2",
    // ...; its write-ahead log and shared-memory files follow it) and a fresh
    // journal starts. Throws AppError when the journal can neither be opened nor
    // created.
    static Opening Open(const QString& path);

    // Another connection, for another thread, to the journal that Open has
    // opened in this run: neither checked nor upgraded again. Throws AppError
    // when there is no journal at `path` or it is not of this game's version.
    static std::unique_ptr<Journal> Connect(const QString& path);

    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void SetRefusalHandler(std::function<void(const QString& message)> handler);

    // A game that starts now: its row, without end, outcome or moves. Returns
    // the row's id once it is committed, or 0 when the write is refused.
    std::int64_t AddGame(const JournalGame& game);
    // The moves so far of game `id` with its count, time and hint flag.
    bool SaveMoves(std::int64_t id, const JournalGame& game);
    // The end of game `id`: its outcome, end, moves, count, time and hint flag.
    bool FinishGame(std::int64_t id, const JournalGame& game);
    // Whether the last refused write was refused only for now (another copy of
    // the game held the journal longer than the busy timeout).
    bool RefusalPasses() const { return refusalPasses_; }

    // Games added as they are unless the journal already holds a game of the same
    // start, size and start board; all or nothing. Nothing when refused.
    struct Added {
        int added = 0;
        int alreadyThere = 0;
    };
    std::optional<Added> AddGames(const QList<JournalGame>& games);

    // The old statistics file's record moved in: its solved games as solved
    // games without a board, its other starts counted with the starts. One
    // transaction, which also marks the journal as having moved them in.
    bool MoveIn(const StatsRecords& records);
    bool MovedIn() const;

    // The games of one size (every size without one), newest first, without
    // their picture, moves and start board.
    QList<JournalGame> GameList(std::optional<int> size = std::nullopt) const;
    // Every game with everything kept, oldest first.
    QList<JournalGame> AllGames() const;
    std::optional<JournalGame> Game(std::int64_t id) const;
    // The ended game that ended last, with everything kept.
    std::optional<JournalGame> LastEndedGame() const;
    // How many damaged rows the last of the reads above left out.
    int DamagedGamesSkipped() const { return damagedSkipped_; }
    // Whether a game of this shuffle (board size and seed) is in the journal.
    bool HasShuffle(int size, std::uint64_t seed) const;
    // The days whose puzzle of the day was solved on that UTC day, at any size,
    // oldest first (StreakDays).
    QList<QDate> SolvedPuzzleDays() const;
    // What the statistics window shows: games started and solved per size.
    StatsRecords Statistics() const;

    // The fewest moves and the shortest time of the solved games of `size`
    // played without a hint from a known start board, leaving out game `except`.
    struct Bests {
        std::optional<int> moves;
        std::optional<std::int64_t> timeMs;
    };
    Bests BestsOf(int size, std::int64_t except) const;

    // The day's table. Game `gameId`, a solved puzzle of the day, is to be sent
    // under `name`: kept pending, unless a send of it is kept already.
    bool QueueTableSend(std::int64_t gameId, const QString& name, std::int64_t nowMs);
    // What the server made of a send: its state, reason, place and solvers.
    bool RecordTableSend(const TableSend& send);
    std::optional<TableSend> TableSendOf(std::int64_t gameId) const;
    // The pending sends, oldest game first; one whose game is not a solved
    // puzzle of the day with its moves is left out and counted.
    QList<PendingTableSend> PendingTableSends() const;

    const QString& Path() const { return path_; }

private:
    Journal(QString path, QString connection);
    // A new connection to the database at `path`, open but neither checked nor
    // upgraded. Throws AppError when it cannot be opened.
    static std::unique_ptr<Journal> OpenConnection(const QString& path);
    void Configure();
    void Upgrade();
    int Version();
    bool KnownVersion();
    bool Write(const std::function<bool()>& body);
    void Refused(const QString& reason, bool passes);
    // Runs `sql`, bound to `values` and then `id`, as one write that must
    // change exactly game `id`'s row.
    bool UpdateGame(std::unique_ptr<QSqlQuery>& slot, const char* sql, std::int64_t id, const QVariantList& values);
    QSqlQuery Query(const QString& sql) const;
    // `sql` bound to `values` and run, its rows read once from the first on.
    // Throws AppError when the database fails.
    QSqlQuery Read(const QString& sql, const QVariantList& values = {}) const;
    QSqlQuery& Prepared(std::unique_ptr<QSqlQuery>& slot, const char* sql);
    // The games `condition` selects, read through `columns`, at most `most`
    // of them (-1: all).
    QList<JournalGame> Games(const QString& columns, const QString& condition, const QVariantList& values,
                             qsizetype most = -1) const;
    // The first game `condition` selects, with everything kept.
    std::optional<JournalGame> FirstGame(const QString& condition, const QVariantList& values) const;

    QString path_;
    QString connection_;
    std::function<void(const QString&)> refusalHandler_;
    bool refusalTold_ = false;
    // The reason of the last refused write.
    QString lastFailure_;
    bool refusalPasses_ = false;
    mutable int damagedSkipped_ = 0;
    std::unique_ptr<QSqlQuery> insertGame_;
    std::unique_ptr<QSqlQuery> saveMoves_;
    std::unique_ptr<QSqlQuery> finishGame_;
};

struct Journal::Opening {
    std::unique_ptr<Journal> journal;
    // Where a damaged journal was moved, or empty.
    QString movedAsideTo;
    // What was moved there was written by a game that is not this one: another
    // layout, not damage.
    bool unknownVersion = false;
};

// $XDG_DATA_HOME/Tandrel/journal.sqlite.
QString JournalFilePath();
