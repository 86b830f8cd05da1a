#pragma once

#include <QString>

#include <optional>

// Where the results are kept, as the server's --database names it:
// "sqlite:PATH", or "postgresql://user:password@host:port/database?option=value"
// with anything left out taken by libpq from its own PG* environment variables
// ("postgresql:" alone takes all of them from there).
struct DatabaseUrl {
    enum class Kind { Sqlite, Postgresql };
    Kind kind = Kind::Sqlite;
    // SQLite's file.
    QString path;
    // PostgreSQL's parts, each empty (the port -1) when not given.
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString database;
    // libpq's connection options ("sslmode=require"), separated by ";" as Qt's
    // driver takes them.
    QString options;
};

// The target named by `text`, or nothing with `error` told why.
std::optional<DatabaseUrl> ReadDatabaseUrl(const QString& text, QString* error);
