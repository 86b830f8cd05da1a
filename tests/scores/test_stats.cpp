/*
 * Checks how a player's solved games become summaries, averages, streaks and chart points, and how
 * they are kept in an INI file. The figures come from records built in memory by small helpers,
 * with expected values worked out by hand. The file tests go through a temporary folder: they add
 * starts and solves, compare exact bytes, then load them back. Damaged contents are tried twice,
 * first as bare bytes that must be refused, then as a real file that must be moved aside before
 * counting goes on. The folder is emptied before every test, so no test depends on the order.
 */
#include "board/shuffle/DailyPuzzle.h"
#include "platform/AppError.h"
#include "scores/stats/GameStats.h"
#include "scores/stats/StatsFile.h"
#include "tests/support/OldStatsFile.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Test data columns travel through Qt's meta-type system, so the types used in addColumn and
// QFETCH are declared here. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(RollingAverage)
Q_DECLARE_METATYPE(QList<SolvedPuzzle>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

QDateTime At(const QString& isoUtc)
{
    // The texts end in Z, so they are read as UTC. A text that is no ISO date gives an invalid
    // QDateTime without any error, so a typo shows up only in later comparisons.
    return QDateTime::fromString(isoUtc, Qt::ISODate).toUTC();
}

SolvedGame Game(const QString& isoUtc, int moves, std::int64_t seconds, bool hint = false)
{
    // The fields are filled by position, so their order in SolvedGame matters here. The proved
    // flag is left at its default; History is the helper that clears it.
    return {At(isoUtc), moves, seconds, hint};
}

// A solved game whose start board is unknown.
SolvedGame History(const QString& isoUtc, int moves, std::int64_t seconds)
{
    SolvedGame game = Game(isoUtc, moves, seconds);
    // This flag alone keeps a game out of the bests, averages and charts, while it still counts as
    // solved.
    game.proved = false;
    return game;
}

SolvedPuzzle Puzzle(QDate day, const QString& solvedAtIsoUtc)
{
    // The puzzle's day and the moment it was solved are separate, so a test can solve an old day's
    // puzzle late.
    return {day, At(solvedAtIsoUtc).toMSecsSinceEpoch()};
}

// Four games of 4 × 4 out of order in time; the quickest in moves used a hint.
SizeRecord FourByFour()
{
    // Six starts, four solves. Without the hinted game the moves are 40, 30, 35 and the seconds
    // 100, 200, 150. The hinted 10 moves in 20 s would win both bests if it were counted.
    return {6,
            {Game("2026-03-02T10:00:00Z", 40, 100), Game("2026-03-01T09:00:00Z", 30, 200),
             Game("2026-03-03T11:00:00Z", 10, 20, true), Game("2026-03-04T12:00:00Z", 35, 150)}};
}

// Tolerated variations in one file: a comment, CRLF and LF endings, Game2 ahead of Game1, a blank
// line, spaces around the section name, the key and the equals sign, and a key in lower case.
const QByteArray ValidFile = "; the player's games\r\n"
                             "[3]\r\n"
                             "Started=2\r\n"
                             "Game2=2026-01-02T08:00:00Z,12,30,1\r\n"
                             "Game1=2026-01-01T08:00:00Z,20,45,0\r\n"
                             "\r\n"
                             "[ 12 ]\n"
                             "  started = 1 \n";

} // namespace

class TestStats : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run; init() empties it between tests.
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("stats.ini")); }

private slots:
    // Qt Test calls this before each test function and again before each data row. Files left
    // behind would change results: a leftover ".bad" would push the next damaged file to ".bad.2".
    void init()
    {
        QDir(dir_.path()).removeRecursively();
        // removeRecursively() deletes the folder itself too, so it has to be made again before
        // anything can be written.
        QDir().mkpath(dir_.path());
    }

    void summaryLeavesHintedGamesOutOfBestAndAverage()
    {
        const SizeSummary summary = Summarize(4, FourByFour());
        QCOMPARE(summary.size, 4);
        QCOMPARE(summary.started, 6);
        // Solved includes the hinted game, so solved minus solvedWithHint gives the three games
        // behind the figures below.
        QCOMPARE(summary.solved, 4);
        QCOMPARE(summary.solvedWithHint, 1);
        // The two bests may come from different games: 30 moves is the game of 1 March, which took
        // 200 s, while 100 s is the game of 2 March with 40 moves. The averages are (40 + 30 + 35)
        // / 3 = 35 and (100 + 200 + 150) / 3 = 150.
        QCOMPARE(summary.bestMoves, std::optional<int>(30));
        QCOMPARE(summary.averageMoves, std::optional<double>(35.0));
        QCOMPARE(summary.bestSeconds, std::optional<std::int64_t>(100));
        QCOMPARE(summary.averageSeconds, std::optional<double>(150.0));
    }

    // Three ways to have nothing to average: no starts, no solves, and solves that all used a
    // hint.
    void summaryWithoutCountedGames_data()
    {
        QTest::addColumn<SizeRecord>("record");
        QTest::addColumn<int>("solved");
        QTest::newRow("never played") << SizeRecord{} << 0;
        QTest::newRow("started, never solved") << SizeRecord{3, {}} << 0;
        QTest::newRow("solved only with hints")
            << SizeRecord{2, {Game("2026-03-01T09:00:00Z", 8, 9, true), Game("2026-03-02T09:00:00Z", 7, 6, true)}} << 2;
    }

    void summaryWithoutCountedGames()
    {
        QFETCH(SizeRecord, record);
        QFETCH(int, solved);
        const SizeSummary summary = Summarize(5, record);
        QCOMPARE(summary.started, record.started);
        QCOMPARE(summary.solved, solved);
        // One column serves both counts because in these rows the solved games are either none or
        // all hinted. A row that mixes them would need a column of its own.
        QCOMPARE(summary.solvedWithHint, solved);
        // With nothing to count the figures are empty, not 0, since a best of 0 would read as a
        // real result.
        QVERIFY(!summary.bestMoves && !summary.averageMoves && !summary.bestSeconds && !summary.averageSeconds);
    }

    // RollingAverage holds the average of the last games first, then the best average over any run
    // of that length. Both stay empty while there are too few values.
    void averageDropsBestAndWorst_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("count");
        QTest::addColumn<RollingAverage>("average");
        QTest::newRow("fewer games than the average needs") << QList<double>{5, 6, 7, 8} << 5 << RollingAverage{};
        // Sorted, the values are 10, 20, 30, 50, 90. Dropping 10 and 90 leaves 100 over three.
        // There is a single run of five, so last and best agree.
        QTest::newRow("exactly five: best and worst dropped")
            << QList<double>{50, 10, 30, 20, 90} << 5 << RollingAverage{100.0 / 3, 100.0 / 3};
        // The last five are 13, 14, 40, 50, 60, which leaves 14 + 40 + 50 = 104 over three. The
        // best run is 10 to 14, which leaves 11 + 12 + 13 = 36, so 12.
        QTest::newRow("the last five, the best of any five in a row")
            << QList<double>{10, 11, 12, 13, 14, 40, 50, 60} << 5 << RollingAverage{104.0 / 3, 12};
        // The first run of twelve loses the 1 and a 5, the second a 5 and the 100. Ten fives
        // remain either way, so one extreme value doesn't move the average.
        QTest::newRow("twelve of thirteen")
            << QList<double>{1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 100} << 12 << RollingAverage{5, 5};
    }

    void averageDropsBestAndWorst()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, count);
        QFETCH(RollingAverage, average);
        QCOMPARE(AverageOfLast(values, count), average);
    }

    void summaryHasAveragesOfFiveAndTwelve()
    {
        SizeRecord record{20, {}};
        // Moves rise by 10 a game while seconds fall by 1, so the best run of moves is the oldest
        // and the best run of seconds is the newest. The day is padded to two digits because the
        // ISO date needs them.
        for (int game = 1; game <= 12; ++game)
            record.games.append(Game(QStringLiteral("2026-03-%1T09:00:00Z").arg(game, 2, 10, QLatin1Char('0')),
                                     10 * game, 100 - game, game == 12));
        const SizeSummary summary = Summarize(4, record);
        // Games 7 to 11 without the hinted twelfth: 80 + 90 + 100 over three.
        QCOMPARE(summary.movesOf5, (RollingAverage{90, 30}));
        // Games 7 to 11 took 93 down to 89 s; without the ends that is 273 / 3 = 91. The times
        // keep falling, so the last run is also the best. For moves the best is games 1 to 5: (20
        // + 30 + 40) / 3 = 30.
        QCOMPARE(summary.secondsOf5, (RollingAverage{(92 + 91 + 90) / 3.0, (92 + 91 + 90) / 3.0}));
        // The hinted game leaves eleven counted games, one short of twelve, so this average stays
        // empty.
        QCOMPARE(summary.movesOf12, RollingAverage{});
    }

    void thinnedPointsKeepTheBestAndWorst()
    {
        QList<QPointF> few;
        for (int game = 0; game < 10; ++game)
            few.append({double(game), double(game % 3)});
        // A list exactly as long as the limit comes back unchanged.
        QCOMPARE(ThinnedPoints(few, 10), few);

        QList<QPointF> many;
        // These values stay between 50 and 150, so the 1 and the 1000 set below are the single
        // lowest and highest points. Thinning by a fixed step could easily skip them.
        for (int game = 0; game < 10'000; ++game)
            many.append({double(game), double(50 + (game * 37) % 101)});
        many[1234].setY(1);
        many[8765].setY(1000);
        const QList<QPointF> thinned = ThinnedPoints(many, 100);
        QVERIFY(thinned.size() <= 100);
        QVERIFY(thinned.contains(many[1234]) && thinned.contains(many[8765]));
        // A chart line is drawn from point to point, so the kept points must stay in order of x.
        QVERIFY(std::is_sorted(thinned.begin(), thinned.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
    }

    void listsTheMenuSizesAndAnyOther()
    {
        // Sizes 3 to 9 are listed even with no records at all.
        QCOMPARE(ListedSizes({}), (QList<int>{3, 4, 5, 6, 7, 8, 9}));
        const StatsRecords records{{12, SizeRecord{1, {}}}, {4, FourByFour()}, {1, SizeRecord{1, {}}}};
        // Size 4 is already in the list and isn't repeated; 1 and 12 come from the records and are
        // sorted into place.
        QCOMPARE(ListedSizes(records), (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 12}));
    }

    void historyIsNeverARecord_data()
    {
        QTest::addColumn<SizeRecord>("record");
        QTest::addColumn<int>("solved");
        QTest::addColumn<std::optional<int>>("bestMoves");
        QTest::addColumn<std::optional<double>>("averageSeconds");
        QTest::addColumn<int>("chartPoints");
        SizeRecord withHistory = FourByFour();
        // 31 solves go with 31 more starts, so the record never has more solved games than started
        // ones. With the first four that makes 35 solved.
        withHistory.started += 31;
        for (int day = 1; day <= 31; ++day)
            withHistory.games.append(
                History(QStringLiteral("2026-01-%1T08:00:00Z").arg(day, 2, 10, QLatin1Char('0')), 0, 0));
        // A game of 0 moves in 0 s would win every best and drag the averages down if it counted.
        // The figures of the three proved games without a hint must stay 30 and 150, with 3 chart
        // points.
        QTest::newRow("games of 0 moves in 0 s beside proved ones")
            << withHistory << 35 << std::optional<int>(30) << std::optional<double>(150.0) << 3;
        QTest::newRow("history alone") << SizeRecord{1, {History("2026-01-01T08:00:00Z", 0, 0)}} << 1
                                       << std::optional<int>() << std::optional<double>() << 0;
    }

    void historyIsNeverARecord()
    {
        QFETCH(SizeRecord, record);
        const SizeSummary summary = Summarize(4, record);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(summary.solved, "solved");
        // Taken from the record itself: an unproved game must not be reported as one solved with a
        // hint.
        QCOMPARE(summary.solvedWithHint,
                 int(std::count_if(record.games.begin(), record.games.end(),
                                   [](const SolvedGame& game) { return game.hint; })));
        QTEST(summary.bestMoves, "bestMoves");
        QTEST(summary.averageSeconds, "averageSeconds");
        QTEST(int(ChartPoints(record, ChartQuantity::Seconds).size()), "chartPoints");
        // An empty best passes here as well, which is what the row with history alone gives.
        QVERIFY(summary.bestSeconds != std::optional<std::int64_t>(0));
    }

    // Today is fixed at 17 March 2026, so the rows don't depend on the clock.
    void streakCountsADayOnlyWhenSolvedOnIt_data()
    {
        QTest::addColumn<QList<SolvedPuzzle>>("solved");
        QTest::addColumn<int>("streak");
        const QDate today(2026, 3, 17);
        const QDate yesterday = today.addDays(-1);
        const QDate before = today.addDays(-2);
        // The times of 23:59 and 00:01 UTC lie just either side of midnight and still belong to
        // their own days.
        QTest::newRow("each on its day") << QList<SolvedPuzzle>{Puzzle(before, "2026-03-15T10:00:00Z"),
                                                                Puzzle(yesterday, "2026-03-16T23:59:00Z"),
                                                                Puzzle(today, "2026-03-17T00:01:00Z")}
                                         << 3;
        // Yesterday's puzzle was solved a minute after midnight, so yesterday stays a gap. Today
        // counts as 1 and the day before is cut off.
        QTest::newRow("yesterday's played today fills nothing")
            << QList<SolvedPuzzle>{Puzzle(before, "2026-03-15T10:00:00Z"), Puzzle(yesterday, "2026-03-17T00:01:00Z"),
                                   Puzzle(today, "2026-03-17T09:00:00Z")}
            << 1;
        // All thirty were solved today but none is today's puzzle, so no day counts.
        QTest::newRow("thirty old puzzles played today") << [&today] {
            QList<SolvedPuzzle> solved;
            for (int back = 1; back <= 30; ++back)
                solved.append(Puzzle(today.addDays(-back), "2026-03-17T09:00:00Z"));
            return solved;
        }() << 0;
        // Two solves of one day count once. Today isn't solved yet here, and the streak up to
        // yesterday still stands.
        QTest::newRow("one day solved twice")
            << QList<SolvedPuzzle>{Puzzle(yesterday, "2026-03-16T10:00:00Z"), Puzzle(yesterday, "2026-03-16T11:00:00Z")}
            << 1;
    }

    void streakCountsADayOnlyWhenSolvedOnIt()
    {
        QFETCH(QList<SolvedPuzzle>, solved);
        QTEST(DailyStreak(StreakDays(solved), QDate(2026, 3, 17)), "streak");
    }

    void chartPointsPerSize_data()
    {
        QTest::addColumn<ChartQuantity>("quantity");
        QTest::addColumn<QList<double>>("values");
        // By date the counted games are those of 1, 2 and 4 March, which is neither the order in
        // FourByFour() nor the order of the values.
        QTest::newRow("moves") << ChartQuantity::Moves << QList<double>{30, 40, 35};
        QTest::newRow("seconds") << ChartQuantity::Seconds << QList<double>{200, 100, 150};
    }

    void chartPointsPerSize()
    {
        QFETCH(ChartQuantity, quantity);
        QFETCH(QList<double>, values);
        const QList<QPointF> points = ChartPoints(FourByFour(), quantity);
        // Oldest first, the game with a hint left out.
        const QList<QDateTime> when{At("2026-03-01T09:00:00Z"), At("2026-03-02T10:00:00Z"), At("2026-03-04T12:00:00Z")};
        // A failed QCOMPARE leaves the function, so the loop below never indexes past the shorter
        // list.
        QCOMPARE(points.size(), values.size());
        for (int i = 0; i < points.size(); ++i) {
            QCOMPARE(points[i].x(), double(when[i].toMSecsSinceEpoch()));
            QCOMPARE(points[i].y(), values[i]);
        }
        QVERIFY(ChartPoints(SizeRecord{2, {}}, quantity).isEmpty());
    }

    void fileRoundTrip()
    {
        const QString path = Path();
        // A missing file means no games yet, and reading must not create one.
        QCOMPARE(LoadStats(path).records, StatsRecords{});
        QVERIFY(!QFile::exists(path));

        // The returned string is the path a damaged file was moved to; empty means nothing had to
        // be moved.
        QCOMPARE(AddStartedGame(path, 4), QString());
        QCOMPARE(AddStartedGame(path, 4), QString());
        QCOMPARE(AddSolvedGame(path, 4, Game("2026-03-01T09:00:00Z", 30, 200)), QString());
        QCOMPARE(AddStartedGame(path, 7), QString());
        // Section 7 exists by now, so this game must go into the middle of the file, at the end of
        // section 4, as number 2. Adding a solve leaves Started at 2.
        QCOMPARE(AddSolvedGame(path, 4, Game("2026-03-02T10:00:00Z", 12, 61, true)), QString());

        QCOMPARE(ReadFile(path),
                 QByteArray("[4]\r\n"
                            "Started=2\r\n"
                            "Game1=2026-03-01T09:00:00Z,30,200,0\r\n"
                            "Game2=2026-03-02T10:00:00Z,12,61,1\r\n"
                            "\r\n"
                            "[7]\r\n"
                            "Started=1\r\n"));
        const StatsLoad load = LoadStats(path);
        QCOMPARE(load.movedAsideTo, QString());
        const StatsRecords expected{
            {4, SizeRecord{2, {Game("2026-03-01T09:00:00Z", 30, 200), Game("2026-03-02T10:00:00Z", 12, 61, true)}}},
            {7, SizeRecord{1, {}}}};
        QCOMPARE(load.records, expected);
    }

    void readsWhatTheIniLayerAllows()
    {
        const std::optional<StatsRecords> records = ParseStats(ValidFile);
        QVERIFY(records);
        const StatsRecords expected{
            {3, SizeRecord{2, {Game("2026-01-01T08:00:00Z", 20, 45), Game("2026-01-02T08:00:00Z", 12, 30, true)}}},
            {12, SizeRecord{1, {}}}};
        // Games come out ordered by their number, not by their place in the file.
        QCOMPARE(*records, expected);
        // Empty contents are a valid file without records, unlike the damaged ones below.
        QCOMPARE(ParseStats(QByteArray()), StatsRecords{});
    }

    // Each row should break one rule, so that a refusal points at that rule. ValidFile above shows
    // the accepted forms.
    void damagedContents_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("entry before any section") << QByteArray("Started=1\n[3]\n");
        QTest::newRow("a line that is no entry") << QByteArray("[3]\nStarted=1\ngarbage\n");
        // The length is given because the bytes contain zeros; without it the text would end at
        // the first one.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("section no size") << QByteArray("[three]\nStarted=1\n");
        QTest::newRow("section size 0") << QByteArray("[0]\nStarted=1\n");
        QTest::newRow("section size 15") << QByteArray("[15]\nStarted=1\n");
        QTest::newRow("section twice") << QByteArray("[3]\nStarted=1\n[4]\n[3]\n");
        QTest::newRow("header with a tail") << QByteArray("[3] x\nStarted=1\n");
        QTest::newRow("unknown key") << QByteArray("[3]\nBest=5\n");
        QTest::newRow("started twice") << QByteArray("[3]\nStarted=1\nStarted=2\n");
        QTest::newRow("started negative") << QByteArray("[3]\nStarted=-1\n");
        // Qt's own number parsing accepts a leading plus, so plain digits have to be asked for
        // separately.
        QTest::newRow("started signed") << QByteArray("[3]\nStarted=+1\n");
        QTest::newRow("started empty") << QByteArray("[3]\nStarted=\n");
        QTest::newRow("game without number") << QByteArray("[3]\nGame=2026-01-01T08:00:00Z,20,45,0\n");
        QTest::newRow("game 0") << QByteArray("[3]\nGame0=2026-01-01T08:00:00Z,20,45,0\n");
        // Numbers must run from 1 without a gap, though the lines may stand in any order.
        QTest::newRow("numbering gap") << QByteArray("[3]\nGame2=2026-01-01T08:00:00Z,20,45,0\n");
        // Keys ignore case, so game1 repeats Game1.
        QTest::newRow("number repeated") << QByteArray(
            "[3]\nGame1=2026-01-01T08:00:00Z,20,45,0\ngame1=2026-01-01T08:00:00Z,21,45,0\n");
        QTest::newRow("bad date") << QByteArray("[3]\nGame1=yesterday,20,45,0\n");
        QTest::newRow("no moves") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,0,45,0\n");
        QTest::newRow("moves not a number") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,2x,45,0\n");
        QTest::newRow("negative seconds") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,20,-1,0\n");
        QTest::newRow("hint 2") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,20,45,2\n");
        QTest::newRow("field missing") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,20,45\n");
        QTest::newRow("field too many") << QByteArray("[3]\nGame1=2026-01-01T08:00:00Z,20,45,0,0\n");
        QTest::newRow("quoted value") << QByteArray("[3]\nStarted=\"1\"\n");
        // Names the INI layer would not find again when it adds to the section.
        QTest::newRow("size with a leading zero") << QByteArray("[03]\nStarted=1\n");
        QTest::newRow("game with a leading zero") << QByteArray("[3]\nGame01=2026-01-01T08:00:00Z,20,45,0\n");
        QTest::newRow("control character before a key") << QByteArray("[3]\n\vStarted=1\n");
    }

    void damagedContents()
    {
        QFETCH(QByteArray, contents);
        // One bad line refuses the whole contents; no partial records come back.
        QVERIFY(!ParseStats(contents));
    }

    void damagedFileIsMovedAsideAndCountingStartsAfresh()
    {
        const QString path = Path();
        const QByteArray first = "[3]\nStarted=x\n";
        WriteFile(path, first);
        StatsLoad load = LoadStats(path);
        // Loading moves the damaged file instead of deleting it, so its bytes can still be
        // recovered by hand.
        QCOMPARE(load.movedAsideTo, path + QStringLiteral(".bad"));
        QCOMPARE(load.records, StatsRecords{});
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ReadFile(path + QStringLiteral(".bad")), first);
        // Nothing left to move: a second read is quiet.
        QCOMPARE(LoadStats(path).movedAsideTo, QString());

        // The next damaged file finds ".bad" taken; a start is counted afresh.
        const QByteArray second = "[3]\nStarted=1\nGame7=2026-01-01T08:00:00Z,20,45,0\n";
        WriteFile(path, second);
        QCOMPARE(AddStartedGame(path, 5), path + QStringLiteral(".bad.2"));
        // The earlier ".bad" must survive: a new damaged file takes the next free name and never
        // overwrites one.
        QCOMPARE(ReadFile(path + QStringLiteral(".bad")), first);
        QCOMPARE(ReadFile(path + QStringLiteral(".bad.2")), second);
        // Nothing is salvaged from section 3, even though its Started line was readable.
        QCOMPARE(LoadStats(path).records, (StatsRecords{{5, SizeRecord{1, {}}}}));

        // A solved game that finds its start lost still counts as started.
        WriteFile(path, "junk");
        const SolvedGame game = Game("2026-03-01T09:00:00Z", 30, 200);
        QCOMPARE(AddSolvedGame(path, 5, game), path + QStringLiteral(".bad.3"));
        // Started is 1, not 0, so a record never shows more solved games than started ones.
        QCOMPARE(LoadStats(path).records, (StatsRecords{{5, SizeRecord{1, {game}}}}));
    }

    void refusedWriteKeepsTheFile()
    {
        const QString path = Path();
        QCOMPARE(AddStartedGame(path, 3), QString());
        const QByteArray before = ReadFile(path);
        {
            // The inner block ends the guard's life before the file is read back for comparison.
            RefusedWrites refused(dir_.path());
            QVERIFY_THROWS_EXCEPTION(AppError, AddSolvedGame(path, 3, Game("2026-03-01T09:00:00Z", 30, 200)));
        }
        QCOMPARE(ReadFile(path), before);
    }

    void statsFileLivesInTheDataFolder()
    {
        // The run needs XDG_DATA_HOME set. Unset, it reads as an empty string and the expected
        // path would begin at the root.
        QCOMPARE(StatsFilePath(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tandrel/stats.ini"));
    }
};

// Makes main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"
