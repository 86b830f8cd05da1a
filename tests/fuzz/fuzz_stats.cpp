// The statistics file: any file is either read whole or moved aside untouched,
// and a game added to a file that reads is there, with everything else, when the
// file is read again.
#include "board/game/BoardModel.h"
#include "scores/stats/StatsFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/OldStatsFile.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int FuzzStats(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    const int boardSize = MinBoardSize + int(qHash(fields.Next()) % MaxBoardSize);
    SolvedGame game;
    game.solvedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + qint64(qHash(fields.Next()) % 100'000'000), Qt::UTC);
    game.moves = 1 + int(qHash(fields.Next()) % 100'000);
    game.seconds = qint64(qHash(fields.Next()) % 1'000'000);
    game.hint = !fields.Next().isEmpty();
    const QByteArray contents = fields.Rest();

    // Every run starts with no file moved aside before it.
    for (const QString& name : QDir(FuzzScratchFolder()).entryList({QStringLiteral("stats.ini*")}, QDir::Files))
        QFile::remove(FuzzScratchFolder() + name);
    const QString path = WriteScratchFile(QStringLiteral("stats.ini"), contents);

    const std::optional<StatsRecords> parsed = ParseStats(contents);
    const StatsLoad load = LoadStats(path);
    if (!parsed) {
        FUZZ_CHECK(load.movedAsideTo == path + QStringLiteral(".bad"));
        FUZZ_CHECK(load.records.empty());
        FUZZ_CHECK(!QFile::exists(path));
        FUZZ_CHECK(ReadAll(load.movedAsideTo) == contents);
        return 0;
    }
    FUZZ_CHECK(load.movedAsideTo.isEmpty());
    FUZZ_CHECK(load.records == *parsed);
    for (const auto& [size, record] : *parsed) {
        FUZZ_CHECK(size >= MinBoardSize && size <= MaxBoardSize);
        FUZZ_CHECK(record.started >= 0);
        for (const SolvedGame& solved : record.games)
            FUZZ_CHECK(solved.solvedAt.isValid() && solved.moves >= 1 && solved.seconds >= 0);
    }

    // What the game adds through the INI layer, it reads back, and nothing else changes.
    StatsRecords expected = *parsed;
    SizeRecord& record = expected[boardSize];
    FUZZ_CHECK(AddStartedGame(path, boardSize).isEmpty());
    ++record.started;
    FUZZ_CHECK(AddSolvedGame(path, boardSize, game).isEmpty());
    record.games.append(game);
    record.started = std::max(record.started, int(record.games.size()));
    const StatsLoad again = LoadStats(path);
    FUZZ_CHECK(again.movedAsideTo.isEmpty());
    FUZZ_CHECK(again.records == expected);
    return 0;
}
