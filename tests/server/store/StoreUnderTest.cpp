#include "tests/server/store/StoreUnderTest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString Connection = QStringLiteral("store-under-test");

// A connection of the test's own for `url`'s database, open or not.
QSqlDatabase Raw(bool postgresql, const QString& path)
{
    QSqlDatabase database = QSqlDatabase::database(Connection, false);
    if (!database.isValid())
        database
            = QSqlDatabase::addDatabase(postgresql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), Connection);
    if (!postgresql && database.databaseName() != path) {
        database.close();
        database.setDatabaseName(path);
    }
    if (!database.isOpen())
        database.open();
    return database;
}

} // namespace

StoreUnderTest::StoreUnderTest() : postgresql_(qEnvironmentVariable("PELMORA_TEST_DATABASE") == "postgresql") {}

QString StoreUnderTest::FreshUrl()
{
    if (postgresql_) {
        url_ = QStringLiteral("postgresql:");
        Execute(QStringLiteral("DROP TABLE IF EXISTS results, players, schema_version"));
        return url_;
    }
    url_ = QStringLiteral("sqlite:%1/results-%2/day.sqlite").arg(folder_.path()).arg(++files_);
    return url_;
}

QString StoreUnderTest::Execute(const QString& sql)
{
    QSqlDatabase database = Raw(postgresql_, url_.mid(7));
    QSqlQuery query(database);
    return query.exec(sql) ? QString() : query.lastError().text() + database.lastError().text();
}

QString StoreUnderTest::Value(const QString& sql)
{
    QSqlQuery query(Raw(postgresql_, url_.mid(7)));
    return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("(failed)");
}
