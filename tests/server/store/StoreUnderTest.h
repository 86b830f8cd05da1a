#pragma once

#include <QString>
#include <QTemporaryDir>

// The database a storage test runs on: PostgreSQL when PELMORA_TEST_DATABASE
// is "postgresql" (the server's libpq settings from the PG* variables, as
// pg_virtualenv sets them), else SQLite in a folder of its own.
class StoreUnderTest {
public:
    StoreUnderTest();

    bool IsPostgresql() const { return postgresql_; }
    // The --database address of an empty database: SQLite's is a new file each
    // time; PostgreSQL's the same database, its tables dropped first.
    QString FreshUrl();
    // Runs `sql` on a connection of its own, beside any store: to break or
    // inspect the database from outside. Empty when it worked, else the error.
    QString Execute(const QString& sql);
    // The first column of the first row `sql` gives, as text.
    QString Value(const QString& sql);

private:
    bool postgresql_ = false;
    QTemporaryDir folder_;
    int files_ = 0;
    QString url_;
};
