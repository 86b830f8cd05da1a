#pragma once

#include <QSqlDatabase>
#include <QString>

// Brings the database's schema up to its latest version: every migration it
// has not had yet, each in a transaction of its own and written down in
// schema_version. Stores opening the same database at once each find it
// migrated once (PostgreSQL: under an advisory lock; SQLite: a write
// transaction from the start). False with `error` told why when one fails.
bool MigrateSchema(QSqlDatabase& database, bool postgresql, QString* error);
