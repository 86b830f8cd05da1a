#include "server/store/Migrations.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace {

// The schema's migrations in order: version k is the k-th. "%ID%" stands for the
// dialect's self-counting key. Never change one that has shipped: add another.
const std::array<QStringList, 1> Migrations = {
    QStringList{
        QStringLiteral("CREATE TABLE players (install TEXT PRIMARY KEY, secret_hash TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE results (id %ID%, day TEXT NOT NULL, size INTEGER NOT NULL, "
                       "install TEXT NOT NULL, name TEXT NOT NULL, moves BIGINT NOT NULL, time_ms BIGINT NOT NULL, "
                       "received_ms BIGINT NOT NULL, version TEXT NOT NULL, flag TEXT, "
                       "allowed INTEGER NOT NULL DEFAULT 0, UNIQUE (day, size, install))"),
        // The public table's order, within a day and size: its rows, an
        // entry's place and the count of solvers read from the index alone.
        QStringLiteral("CREATE INDEX results_table ON results (day, size, moves, time_ms, received_ms, id) "
                       "WHERE (flag IS NULL OR allowed <> 0)"),
        // An install's entries, when it takes them back.
        QStringLiteral("CREATE INDEX results_install ON results (install)"),
    },
};

// Any number would do; the same in every process sharing the database.
constexpr qint64 MigrationLock = 0x50656c6d6f7261;

bool Execute(QSqlDatabase& database, const QString& sql, QString* error)
{
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    *error = query.lastError().text();
    return false;
}

std::optional<int> CurrentVersion(QSqlDatabase& database, QString* error)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return query.value(0).isNull() ? 0 : query.value(0).toInt();
}

bool Apply(QSqlDatabase& database, bool postgresql, int version, QString* error)
{
    const QString begin = postgresql ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    if (!Execute(database, begin, error))
        return false;
    const auto done = [&](bool ok) {
        Execute(database, ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), error);
        return ok;
    };
    if (!Execute(database, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"),
                 error))
        return done(false);
    const std::optional<int> current = CurrentVersion(database, error);
    if (!current)
        return done(false);
    if (*current >= version)
        return done(true);
    const QString id = postgresql ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    for (QString sql : Migrations[size_t(version - 1)]) {
        if (!Execute(database, sql.replace(QLatin1String("%ID%"), id), error))
            return done(false);
    }
    QSqlQuery record(database);
    record.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
    record.addBindValue(version);
    if (!record.exec()) {
        *error = record.lastError().text();
        return done(false);
    }
    QString commitError;
    if (!Execute(database, QStringLiteral("COMMIT"), &commitError)) {
        *error = commitError;
        Execute(database, QStringLiteral("ROLLBACK"), &commitError);
        return false;
    }
    return true;
}

bool Lock(QSqlDatabase& database, const char* function, QString* error)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT %1(?)").arg(QLatin1String(function)));
    query.addBindValue(MigrationLock);
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

bool MigrateSchema(QSqlDatabase& database, bool postgresql, QString* error)
{
    if (postgresql && !Lock(database, "pg_advisory_lock", error))
        return false;
    bool ok = true;
    for (int version = 1; ok && version <= int(Migrations.size()); ++version)
        ok = Apply(database, postgresql, version, error);
    QString unlockError;
    if (postgresql && !Lock(database, "pg_advisory_unlock", &unlockError) && ok) {
        *error = unlockError;
        return false;
    }
    return ok;
}
