#include "server/store/ResultStore.h"

#include "server/store/DatabaseUrl.h"
#include "server/store/Migrations.h"
#include "server/store/SecretHash.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

// A table's rows are read together; a hostile mix of days and sizes cannot
// make the memory grow past this many.
constexpr qsizetype MostCachedTables = 256;
// How long a write waits for another to finish (SQLite) and a statement may
// run (PostgreSQL) before the request fails rather than holds its thread.
constexpr int BusyTimeoutMs = 5000;
constexpr int StatementTimeoutMs = 10000;
constexpr int ConnectTimeoutS = 10;

// Public: on the table.
#define PUBLIC_ROW "(flag IS NULL OR allowed <> 0)"
#define RESULT_COLUMNS "id, day, size, install, name, moves, time_ms, received_ms, version, flag, allowed"

const char* const SelectHash = "SELECT secret_hash FROM players WHERE install = ?";
const char* const InsertPlayer
    = "INSERT INTO players (install, secret_hash) VALUES (?, ?) ON CONFLICT (install) DO NOTHING";
const char* const InsertResult
    = "INSERT INTO results (day, size, install, name, moves, time_ms, received_ms, version, flag, allowed) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT (day, size, install) DO NOTHING RETURNING id";
const char* const SelectEntry = "SELECT " RESULT_COLUMNS " FROM results WHERE day = ? AND size = ? AND install = ?";
const char* const CountPublic = "SELECT COUNT(*) FROM results WHERE day = ? AND size = ? AND " PUBLIC_ROW;
// The entry's place and the day's public count, at once.
const char* const CountPlace
    = "SELECT COUNT(*) FILTER (WHERE (moves, time_ms, received_ms, id) < (?, ?, ?, ?)) + 1, COUNT(*) "
      "FROM results WHERE day = ? AND size = ? AND " PUBLIC_ROW;
// An install's own row with its place, at once.
const char* const SelectOwnRow
    = "SELECT own.name, own.moves, own.time_ms, (SELECT COUNT(*) FROM results WHERE day = own.day AND size = own.size "
      "AND " PUBLIC_ROW " AND (moves, time_ms, received_ms, id) < (own.moves, own.time_ms, own.received_ms, own.id)) "
      "+ 1 FROM results AS own WHERE own.day = ? AND own.size = ? AND own.install = ? "
      "AND (own.flag IS NULL OR own.allowed <> 0)";
const char* const SelectTable = "SELECT name, moves, time_ms FROM results WHERE day = ? AND size = ? AND " PUBLIC_ROW
                                " ORDER BY moves, time_ms, received_ms, id LIMIT ?";
const char* const DeleteResults = "DELETE FROM results WHERE install = ?";
const char* const DeletePlayer = "DELETE FROM players WHERE install = ?";
const char* const SelectFlagged
    = "SELECT " RESULT_COLUMNS " FROM results WHERE day = ? AND flag IS NOT NULL ORDER BY size, id";
const char* const UpdateAllowed = "UPDATE results SET allowed = 1 WHERE id = ?";
const char* const SelectOne = "SELECT 1";

QString DayKey(QDate day)
{
    return day.toString(Qt::ISODate);
}

StoredResult ResultFromRow(const QSqlQuery& query)
{
    StoredResult result;
    result.id = query.value(0).toLongLong();
    result.day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
    result.size = query.value(2).toInt();
    result.install = query.value(3).toString();
    result.name = query.value(4).toString();
    result.moves = query.value(5).toLongLong();
    result.timeMs = query.value(6).toLongLong();
    result.receivedMs = query.value(7).toLongLong();
    result.version = query.value(8).toString();
    result.flag = query.value(9).toString();
    result.allowed = query.value(10).toInt() != 0;
    return result;
}

QString NewConnectionName()
{
    static std::atomic<quint64> next{0};
    return QStringLiteral("pelmora-result-store-%1").arg(next.fetch_add(1));
}

std::unique_ptr<ResultStore> Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return nullptr;
}

// Binds `values` in order, for a statement to run.
template <typename... Values>
void Bind(QSqlQuery& query, const Values&... values)
{
    (query.addBindValue(QVariant(values)), ...);
}

// What each new connection is told before its first statement.
QStringList SessionSettings(bool postgresql)
{
    if (postgresql)
        return {QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs),
                // The migrations' "already there" notices are no news.
                QStringLiteral("SET client_min_messages = warning")};
    // The write-ahead log lets the table be read while a result is written.
    return {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL")};
}

bool Configure(QSqlDatabase& database, bool postgresql, QString* error)
{
    for (const QString& sql : SessionSettings(postgresql)) {
        QSqlQuery query(database);
        if (!query.exec(sql)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

ResultStore::ResultStore(const QString& connectionName) : connectionName_(connectionName) {}

ResultStore::~ResultStore()
{
    statements_.clear();
    unprepared_.reset();
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<ResultStore> ResultStore::Open(const QString& url, QString* error)
{
    const std::optional<DatabaseUrl> target = ReadDatabaseUrl(url, error);
    if (!target)
        return nullptr;
    const bool postgresql = target->kind == DatabaseUrl::Kind::Postgresql;
    std::unique_ptr<ResultStore> store(new ResultStore(NewConnectionName()));
    store->postgresql_ = postgresql;
    QSqlDatabase& database = store->database_;
    database = QSqlDatabase::addDatabase(postgresql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                         store->connectionName_);
    if (!database.isValid())
        return Fail(error, QStringLiteral("Qt has no SQL driver for %1").arg(postgresql ? "PostgreSQL" : "SQLite"));
    if (postgresql) {
        database.setHostName(target->host);
        database.setPort(target->port);
        database.setUserName(target->user);
        database.setPassword(target->password);
        database.setDatabaseName(target->database);
        QString options = QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutS);
        if (!target->options.isEmpty())
            options += QLatin1Char(';') + target->options;
        database.setConnectOptions(options);
    } else {
        const QFileInfo file(target->path);
        if (!QDir().mkpath(file.absolutePath()))
            return Fail(error, QStringLiteral("cannot make the folder %1").arg(file.absolutePath()));
        database.setDatabaseName(file.absoluteFilePath());
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    }
    if (!database.open())
        return Fail(error, database.lastError().text());
    QString why;
    if (!Configure(database, postgresql, &why) || !MigrateSchema(database, postgresql, &why))
        return Fail(error, why);
    return store;
}

void ResultStore::Recover()
{
    if (!suspect_)
        return;
    suspect_ = false;
    QSqlQuery probe(database_);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return;
    // The connection is gone (a restarted database server): a new one, and
    // the statements prepared on it again.
    statements_.clear();
    database_.close();
    if (!database_.open() || !Configure(database_, postgresql_, &lastError_))
        suspect_ = true;
}

QSqlQuery& ResultStore::Statement(const char* sql)
{
    std::unique_ptr<QSqlQuery>& query = statements_[sql];
    if (!query) {
        query = std::make_unique<QSqlQuery>(database_);
        if (!query->prepare(QString::fromLatin1(sql))) {
            lastError_ = query->lastError().text();
            suspect_ = true;
            statements_.erase(sql);
            unprepared_ = std::make_unique<QSqlQuery>(database_);
            return *unprepared_;
        }
    }
    return *query;
}

bool ResultStore::Run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    suspect_ = true;
    query.finish();
    return false;
}

bool ResultStore::Begin()
{
    QSqlQuery query(database_);
    if (query.exec(postgresql_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    lastError_ = query.lastError().text();
    suspect_ = true;
    return false;
}

bool ResultStore::Commit()
{
    QSqlQuery query(database_);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    lastError_ = query.lastError().text();
    Rollback();
    return false;
}

void ResultStore::Rollback()
{
    QSqlQuery query(database_);
    query.exec(QStringLiteral("ROLLBACK"));
}

std::optional<QByteArray> ResultStore::HashOf(const QString& install)
{
    QSqlQuery& query = Statement(SelectHash);
    Bind(query, install);
    if (!Run(query))
        return std::nullopt;
    const QByteArray hash = query.next() ? query.value(0).toString().toLatin1() : QByteArray();
    query.finish();
    return hash;
}

std::optional<StoredResult> ResultStore::EntryOf(QDate day, int size, const QString& install)
{
    QSqlQuery& query = Statement(SelectEntry);
    Bind(query, DayKey(day), size, install);
    if (!Run(query))
        return std::nullopt;
    std::optional<StoredResult> entry;
    if (query.next())
        entry = ResultFromRow(query);
    query.finish();
    if (!entry)
        lastError_ = QStringLiteral("the entry is not there");
    return entry;
}

std::optional<std::int64_t> ResultStore::Solvers(QDate day, int size)
{
    QSqlQuery& query = Statement(CountPublic);
    Bind(query, DayKey(day), size);
    if (!Run(query))
        return std::nullopt;
    if (!query.next()) {
        lastError_ = QStringLiteral("a count gave no row");
        query.finish();
        return std::nullopt;
    }
    const std::int64_t solvers = query.value(0).toLongLong();
    query.finish();
    return solvers;
}

void ResultStore::Forget(QDate day, int size)
{
    const QString prefix = QStringLiteral("%1/%2/").arg(DayKey(day)).arg(size);
    for (auto table = tables_.begin(); table != tables_.end();) {
        if (table.key().startsWith(prefix))
            table = tables_.erase(table);
        else
            ++table;
    }
}

Addition ResultStore::Add(const NewResult& result)
{
    Recover();
    const StoredResult& entry = result.result;
    Addition addition;
    if (!Begin())
        return addition;
    const auto fail = [&]() {
        Rollback();
        addition.outcome = AddOutcome::Failed;
        return addition;
    };
    const QByteArray hash = SecretHash(result.secret);
    std::optional<QByteArray> kept = HashOf(entry.install);
    if (!kept)
        return fail();
    if (kept->isEmpty()) {
        // Another server may take the same install's first result at the
        // same moment: whichever secret is kept first is the install's.
        QSqlQuery& insert = Statement(InsertPlayer);
        Bind(insert, entry.install, QString::fromLatin1(hash));
        if (!Run(insert))
            return fail();
        const bool inserted = insert.numRowsAffected() == 1;
        insert.finish();
        if (inserted)
            kept = hash;
        else if (!(kept = HashOf(entry.install)))
            return fail();
    }
    if (!SameHash(*kept, hash)) {
        Rollback();
        addition.outcome = AddOutcome::WrongSecret;
        return addition;
    }
    QSqlQuery& insert = Statement(InsertResult);
    Bind(insert, DayKey(entry.day), entry.size, entry.install, entry.name, qint64(entry.moves), qint64(entry.timeMs),
         qint64(entry.receivedMs), entry.version,
         entry.flag.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(entry.flag));
    if (!Run(insert))
        return fail();
    const bool added = insert.next();
    if (added) {
        addition.entry = entry;
        addition.entry.id = insert.value(0).toLongLong();
        addition.entry.allowed = false;
    }
    insert.finish();
    if (!added) {
        const std::optional<StoredResult> stored = EntryOf(entry.day, entry.size, entry.install);
        if (!stored)
            return fail();
        addition.entry = *stored;
    }
    if (!Commit())
        return fail();
    addition.outcome = added ? AddOutcome::Added : AddOutcome::Existing;
    if (added)
        Forget(entry.day, entry.size);
    const std::optional<std::pair<std::int64_t, std::int64_t>> counted = PlaceAndSolvers(addition.entry);
    if (!counted)
        return fail();
    if (addition.entry.IsPublic())
        addition.place = counted->first;
    addition.solvers = counted->second;
    return addition;
}

std::optional<std::int64_t> ResultStore::PlaceOf(const StoredResult& entry)
{
    Recover();
    return PlaceAt(entry);
}

std::optional<std::int64_t> ResultStore::PlaceAt(const StoredResult& entry)
{
    if (!entry.IsPublic())
        return std::nullopt;
    const std::optional<std::pair<std::int64_t, std::int64_t>> counted = PlaceAndSolvers(entry);
    return counted ? std::optional<std::int64_t>(counted->first) : std::nullopt;
}

std::optional<std::pair<std::int64_t, std::int64_t>> ResultStore::PlaceAndSolvers(const StoredResult& entry)
{
    QSqlQuery& query = Statement(CountPlace);
    Bind(query, qint64(entry.moves), qint64(entry.timeMs), qint64(entry.receivedMs), qint64(entry.id),
         DayKey(entry.day), entry.size);
    if (!Run(query))
        return std::nullopt;
    if (!query.next()) {
        lastError_ = QStringLiteral("a count gave no row");
        query.finish();
        return std::nullopt;
    }
    const std::pair<std::int64_t, std::int64_t> counted{query.value(0).toLongLong(), query.value(1).toLongLong()};
    query.finish();
    return counted;
}

std::optional<DayTable> ResultStore::Table(QDate day, int size, int limit, const QString& around)
{
    Recover();
    limit = std::clamp(limit, 1, MostTableRows);
    const QString key = QStringLiteral("%1/%2/%3").arg(DayKey(day)).arg(size).arg(limit);
    auto cached = tables_.find(key);
    if (cached != tables_.end() && cached->age.hasExpired(TableCacheMs)) {
        tables_.erase(cached);
        cached = tables_.end();
    }
    if (cached == tables_.end()) {
        CachedTable table;
        table.age.start();
        const std::optional<std::int64_t> solvers = Solvers(day, size);
        if (!solvers)
            return std::nullopt;
        table.solvers = *solvers;
        QSqlQuery& query = Statement(SelectTable);
        Bind(query, DayKey(day), size, limit);
        if (!Run(query))
            return std::nullopt;
        while (query.next()) {
            table.rows.append({table.rows.size() + 1, query.value(0).toString(), query.value(1).toLongLong(),
                               query.value(2).toLongLong()});
        }
        query.finish();
        if (tables_.size() >= MostCachedTables)
            tables_.clear();
        cached = tables_.insert(key, table);
    }
    DayTable table{cached->solvers, cached->rows, std::nullopt};
    if (around.isEmpty())
        return table;
    QSqlQuery& query = Statement(SelectOwnRow);
    Bind(query, DayKey(day), size, around);
    if (!Run(query))
        return std::nullopt;
    if (query.next()) {
        table.you = TableRow{query.value(3).toLongLong(), query.value(0).toString(), query.value(1).toLongLong(),
                             query.value(2).toLongLong()};
    }
    query.finish();
    return table;
}

Removal ResultStore::RemoveInstall(const QString& install, const QString& secret)
{
    Recover();
    Removal removal;
    if (!Begin())
        return removal;
    const std::optional<QByteArray> kept = HashOf(install);
    if (!kept) {
        Rollback();
        return removal;
    }
    if (kept->isEmpty()) {
        Rollback();
        removal.outcome = RemovalOutcome::Removed;
        return removal;
    }
    if (!SameHash(*kept, SecretHash(secret))) {
        Rollback();
        removal.outcome = RemovalOutcome::WrongSecret;
        return removal;
    }
    QSqlQuery& results = Statement(DeleteResults);
    Bind(results, install);
    if (!Run(results)) {
        Rollback();
        return removal;
    }
    const std::int64_t removed = results.numRowsAffected();
    results.finish();
    QSqlQuery& player = Statement(DeletePlayer);
    Bind(player, install);
    if (!Run(player)) {
        Rollback();
        return removal;
    }
    player.finish();
    if (!Commit())
        return removal;
    tables_.clear();
    removal.outcome = RemovalOutcome::Removed;
    removal.removed = removed;
    return removal;
}

std::optional<QList<StoredResult>> ResultStore::Flagged(QDate day)
{
    Recover();
    QSqlQuery& query = Statement(SelectFlagged);
    Bind(query, DayKey(day));
    if (!Run(query))
        return std::nullopt;
    QList<StoredResult> flagged;
    while (query.next())
        flagged.append(ResultFromRow(query));
    query.finish();
    return flagged;
}

AllowOutcome ResultStore::Allow(std::int64_t id)
{
    Recover();
    QSqlQuery& query = Statement(UpdateAllowed);
    Bind(query, qint64(id));
    if (!Run(query))
        return AllowOutcome::Failed;
    const int changed = query.numRowsAffected();
    query.finish();
    tables_.clear();
    return changed > 0 ? AllowOutcome::Allowed : AllowOutcome::NotFound;
}

bool ResultStore::Healthy()
{
    Recover();
    QSqlQuery& query = Statement(SelectOne);
    const bool answered = Run(query) && query.next();
    query.finish();
    return answered;
}
