/*
 * Adds games to a statistics file in its older form, where entries are kept under the board size.
 * Each add loads the file first, works out the next count or game number from what it finds, and
 * writes only the entries that change.
 */
#include "tests/support/OldStatsFile.h"

#include "platform/AppError.h"
#include "platform/store/ProfileIni.h"
#include "scores/stats/StatsFile.h"

#include <QByteArray>

namespace {

const QByteArray StartedKey = QByteArrayLiteral("Started");

QByteArray GameEntryValue(const SolvedGame& game)
{
    // A game of 42 moves and 90 seconds with a hint ends in ",42,90,1" after its UTC time.
    return game.solvedAt.toUTC().toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(game.moves) + ','
        + QByteArray::number(game.seconds) + ',' + (game.hint ? '1' : '0');
}

void Write(const QString& path, int size, const ProfileEntries& entries)
{
    if (!WriteProfileStrings(path, QByteArray::number(size), entries))
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

} // namespace

QString AddStartedGame(const QString& path, int size)
{
    StatsLoad load = LoadStats(path);
    Write(path, size, {{StartedKey, QByteArray::number(load.records[size].started + 1)}});
    return load.movedAsideTo;
}

QString AddSolvedGame(const QString& path, int size, const SolvedGame& game)
{
    StatsLoad load = LoadStats(path);
    const SizeRecord& record = load.records[size];
    const int number = int(record.games.size()) + 1;
    ProfileEntries entries{{QByteArrayLiteral("Game") + QByteArray::number(number), GameEntryValue(game)}};
    // With 3 games on file the new one is number 4: a started count of 3 rises to 4, while one of
    // 5 stays.
    if (record.started < number)
        entries.append({StartedKey, QByteArray::number(number)});
    Write(path, size, entries);
    return load.movedAsideTo;
}
