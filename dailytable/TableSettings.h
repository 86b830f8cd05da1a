#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The player's choices for the day's table, kept in the settings store,
// section "Pelmora". Reads and writes throw AppError as the store does.

// What the end of a puzzle of the day does with its result: asks, sends it,
// or leaves it. The numbers are stored; never renumber them.
enum class TableSending { Ask = 0, Always = 1, Never = 2 };

// Value names in the settings store.
inline const QString TableSendingValue = QStringLiteral("Таблица дня");
inline const QString TableServerValue = QStringLiteral("Сервер таблицы");

// Ask when nothing, or nothing the game wrote, is stored.
TableSending ReadTableSending();
void WriteTableSending(TableSending sending);

// The build's own server, from the packager's choice at configure time.
QString DefaultTableServer();
// The stored server when it is a plain web address (util/PlainAddress.h),
// otherwise the build's own.
QString ReadTableServer();
// Stores `server`; an empty one goes back to the build's own.
void WriteTableServer(const QString& server);

// "--table-server URL" or "--table-server=URL" from `arguments`, as
// QCoreApplication::arguments() gives them (the program first), when URL is a
// plain web address; the last one given counts. Other arguments are left
// alone.
std::optional<QString> TableServerOption(const QStringList& arguments);

// The server of this run: the command line's when it names one, otherwise the
// stored one.
QString TableServerOfRun(const QStringList& arguments);
