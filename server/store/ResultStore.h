#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// One result of the day's table as it is kept.
struct StoredResult {
    std::int64_t id = 0;
    QDate day;
    int size = 0;
    QString install;
    QString name;
    std::int64_t moves = 0;
    std::int64_t timeMs = 0;
    // When the server took it, in milliseconds since the epoch (UTC).
    std::int64_t receivedMs = 0;
    QString version;
    // Why its times look made by a machine; empty when they do not.
    QString flag;
    // Put on the public table by the table's keeper despite its flag.
    bool allowed = false;

    bool IsPublic() const { return flag.isEmpty() || allowed; }
};

// A proved solve to keep: the result and the secret its install sent.
struct NewResult {
    StoredResult result;
    QString secret;
};

enum class AddOutcome { Added, Existing, WrongSecret, Failed };

// What adding a result did: the install's entry for that day and size (the new
// one, or the one it already had), its place when it is public and the day's
// public count.
struct Addition {
    AddOutcome outcome = AddOutcome::Failed;
    StoredResult entry;
    std::optional<std::int64_t> place;
    std::int64_t solvers = 0;
};

// A row of the public table.
struct TableRow {
    std::int64_t place = 0;
    QString name;
    std::int64_t moves = 0;
    std::int64_t timeMs = 0;
};

struct DayTable {
    std::int64_t solvers = 0;
    QList<TableRow> rows;
    // The asked install's own row, when it has a public one.
    std::optional<TableRow> you;
};

enum class RemovalOutcome { Removed, WrongSecret, Failed };

struct Removal {
    RemovalOutcome outcome = RemovalOutcome::Failed;
    std::int64_t removed = 0;
};

enum class AllowOutcome { Allowed, NotFound, Failed };

// The day's table's results in one database connection: SQLite or PostgreSQL,
// one schema brought up to date when opened. For the thread that opened it
// only; each thread opens its own. Several stores, in one process or in many,
// may share a database: nothing of a result lives only in one of them. Every
// value reaches the database bound to a prepared statement. A failing database
// gives Failed or nothing, never an exception.
class ResultStore {
public:
    // The most rows a table gives, and how many when not told.
    static constexpr int MostTableRows = 100;
    static constexpr int DefaultTableRows = 10;
    // How long a table read may be answered from memory.
    static constexpr int TableCacheMs = 1000;

    // A store on the database `url` names (DatabaseUrl), or nothing with
    // `error` told why.
    static std::unique_ptr<ResultStore> Open(const QString& url, QString* error);
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    // The first solve of an install for a day and size is its entry; a later
    // one gives that entry back. The secret is the one the install's first
    // result brought; another is refused and nothing is kept.
    Addition Add(const NewResult& result);
    // The public table: fewest moves, then shortest time, then earliest, then
    // first kept; `limit` rows (1..MostTableRows), and `around`'s own row when
    // given. Nothing when the database fails.
    std::optional<DayTable> Table(QDate day, int size, int limit, const QString& around = QString());
    // An entry's place on its public table; nothing when it is not on it or
    // the database fails.
    std::optional<std::int64_t> PlaceOf(const StoredResult& entry);
    // Removes every entry of `install` and its secret, given that secret.
    Removal RemoveInstall(const QString& install, const QString& secret);
    // The day's flagged entries, allowed ones too, by size and then as kept.
    std::optional<QList<StoredResult>> Flagged(QDate day);
    // Puts a flagged entry on its table.
    AllowOutcome Allow(std::int64_t id);
    // Whether the database answers.
    bool Healthy();
    // What the database last said when it failed.
    const QString& LastError() const { return lastError_; }

private:
    struct CachedTable {
        QElapsedTimer age;
        std::int64_t solvers = 0;
        QList<TableRow> rows;
    };

    explicit ResultStore(const QString& connectionName);
    // After a failure: a new connection when the old one no longer answers.
    void Recover();
    std::optional<std::int64_t> PlaceAt(const StoredResult& entry);
    // The entry's place were it public, and the day's public count.
    std::optional<std::pair<std::int64_t, std::int64_t>> PlaceAndSolvers(const StoredResult& entry);
    QSqlQuery& Statement(const char* sql);
    bool Run(QSqlQuery& query);
    bool Begin();
    bool Commit();
    void Rollback();
    std::optional<QByteArray> HashOf(const QString& install);
    std::optional<StoredResult> EntryOf(QDate day, int size, const QString& install);
    std::optional<std::int64_t> Solvers(QDate day, int size);
    void Forget(QDate day, int size);

    QString connectionName_;
    QSqlDatabase database_;
    bool postgresql_ = false;
    // A statement failed: the connection may be gone.
    bool suspect_ = false;
    // Prepared once, by their text.
    std::map<const char*, std::unique_ptr<QSqlQuery>> statements_;
    // What a statement that cannot be prepared runs: nothing.
    std::unique_ptr<QSqlQuery> unprepared_;
    QHash<QString, CachedTable> tables_;
    QString lastError_;
};
