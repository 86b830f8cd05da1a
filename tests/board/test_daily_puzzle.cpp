/*
 * Pins down which puzzle a date and board size give, and how many days in a row count as a streak.
 * Each _data method fills a table, and QtTest runs the method of the same name once per row,
 * fetching the columns by name. A seed from DailySeed is checked in two ways: as the code text
 * that ShuffleCodeText makes of it, and as a bare number that no other day or size may repeat.
 */
#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/ShuffleCode.h"

#include <QSet>
#include <QTest>

class TestDailyPuzzle : public QObject {
    Q_OBJECT

private slots:
    // Everyone's game must give these puzzles on these days: they never change.
    void knownDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("code");
        QTest::newRow("1970-01-01, 3") << QDate(1970, 1, 1) << 3 << QStringLiteral("3-1SNJ-9SQ3");
        QTest::newRow("1970-01-01, 5") << QDate(1970, 1, 1) << 5 << QStringLiteral("5-R470-WCV1");
        QTest::newRow("1970-01-01, 9") << QDate(1970, 1, 1) << 9 << QStringLiteral("9-Z57A-1DK8");
        QTest::newRow("2024-02-29, 3") << QDate(2024, 2, 29) << 3 << QStringLiteral("3-PRAV-2AW7");
        QTest::newRow("2024-02-29, 9") << QDate(2024, 2, 29) << 9 << QStringLiteral("9-9SXM-4BCV");
        QTest::newRow("2026-12-15, 3") << QDate(2026, 12, 15) << 3 << QStringLiteral("3-NKZ3-K4W9");
        QTest::newRow("2026-12-15, 5") << QDate(2026, 12, 15) << 5 << QStringLiteral("5-R47M-7RM4");
        QTest::newRow("2026-12-15, 9") << QDate(2026, 12, 15) << 9 << QStringLiteral("9-V5GH-C4RF");
        QTest::newRow("2026-12-16, 3") << QDate(2026, 12, 16) << 3 << QStringLiteral("3-0Q1F-D0Z7");
        QTest::newRow("2026-12-16, 5") << QDate(2026, 12, 16) << 5 << QStringLiteral("5-HSGW-6AVC");
        QTest::newRow("2100-01-01, 5") << QDate(2100, 1, 1) << 5 << QStringLiteral("5-CEGK-AA25");
    }

    void knownDays()
    {
        QFETCH(QDate, day);
        QFETCH(int, size);
        QFETCH(QString, code);
        // Both steps are held at once: a change to the seed of a day or to the way a seed is
        // written as text fails here.
        QCOMPARE(ShuffleCodeText({size, DailySeed(day, size)}), code);
    }

    // Each day of ten years and each size of the menu has a puzzle of its own.
    void streakOfDays_data()
    {
        QTest::addColumn<QList<QDate>>("solved");
        QTest::addColumn<int>("streak");
        const QDate today(2026, 3, 1);
        QTest::newRow("none") << QList<QDate>{} << 0;
        QTest::newRow("today only") << QList<QDate>{today} << 1;
        // Today is still unsolved here, so the count starts from yesterday and gives 2.
        QTest::newRow("yesterday still stands") << QList<QDate>{today.addDays(-1), today.addDays(-2)} << 2;
        QTest::newRow("broken two days ago") << QList<QDate>{today.addDays(-2), today.addDays(-3)} << 0;
        // 27 February, 28 February and 1 March make 3: the second entry for today adds nothing,
        // and the missing 26th cuts off the 25th.
        QTest::newRow("across a month, out of order, twice a day")
            << QList<QDate>{QDate(2026, 2, 28), today, QDate(2026, 2, 27), today, QDate(2026, 2, 25)} << 3;
        QTest::newRow("a gap ends it") << QList<QDate>{today, today.addDays(-1), today.addDays(-3)} << 2;
        QTest::newRow("a day in the future does not count") << QList<QDate>{today.addDays(1)} << 0;
    }

    void streakOfDays()
    {
        QFETCH(QList<QDate>, solved);
        QFETCH(int, streak);
        // This date must stay the same as `today` in the data, whose rows are relative to it.
        QCOMPARE(DailyStreak(solved, QDate(2026, 3, 1)), streak);
    }

    void everyDayAndSizeHasItsOwnPuzzle()
    {
        QSet<ShuffleSeed> seeds;
        int puzzles = 0;
        for (QDate day(2025, 1, 1); day < QDate(2035, 1, 1); day = day.addDays(1)) {
            for (int size = SmallestCodeSize; size <= LargestCodeSize; ++size) {
                const ShuffleSeed seed = DailySeed(day, size);
                QVERIFY(seed <= ShuffleSeedMask);
                seeds.insert(seed);
                ++puzzles;
            }
        }
        // The set drops repeats, so one seed shared by two days or two sizes would leave it
        // smaller than the count.
        QCOMPARE(seeds.size(), puzzles);
    }
};

QTEST_GUILESS_MAIN(TestDailyPuzzle)
#include "test_daily_puzzle.moc"
