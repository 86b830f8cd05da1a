/*
 * Checks the text form of a game's time and the clock that measures it. Most clock tests hand
 * GameClock a function that reads a local variable, so time passes only when the test adds to that
 * variable and each expected value is exact. The last test leaves the function out and measures a
 * real sleep.
 */
#include "board/game/GameClock.h"

#include <QTest>

class TestGameClock : public QObject {
    Q_OBJECT

private slots:
    void formatsTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("seconds") << qint64(7) << "0:07";
        QTest::newRow("last of the first minute") << qint64(59) << "0:59";
        QTest::newRow("a minute") << qint64(60) << "1:00";
        QTest::newRow("minutes") << qint64(754) << "12:34";
        QTest::newRow("last before an hour") << qint64(3599) << "59:59";
        QTest::newRow("an hour") << qint64(3600) << "1:00:00";
        QTest::newRow("an hour and a bit") << qint64(3661) << "1:01:01";
        QTest::newRow("ten hours") << qint64(36005) << "10:00:05";
        QTest::newRow("past a day") << qint64(100 * 3600 + 59) << "100:00:59";
        // A negative time shows as zero, with no minus sign.
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }

    void formatsTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatClockTime(seconds), text);
    }

    void runsOnlyBetweenStartAndStop()
    {
        std::int64_t now = 50'000;
        GameClock clock([&now] { return now; });
        QVERIFY(!clock.IsRunning());
        // Time that passes before the start must not count.
        now += 5'000;
        QCOMPARE(clock.ElapsedMs(), std::int64_t(0));

        clock.Start();
        QVERIFY(clock.IsRunning());
        // Seconds are rounded down: 999 ms is still second 0, with 1 ms to go.
        now += 999;
        QCOMPARE(clock.ElapsedSeconds(), std::int64_t(0));
        QCOMPARE(clock.MsToNextSecond(), 1);
        now += 1;
        QCOMPARE(clock.ElapsedSeconds(), std::int64_t(1));
        // On the exact second the wait is a full 1000 ms, not 0.
        QCOMPARE(clock.MsToNextSecond(), 1000);
        // 1,000 + 60,250 gives 61,250 ms since the start.
        now += 60'250;
        QCOMPARE(clock.ElapsedMs(), std::int64_t(61'250));

        clock.Stop();
        QVERIFY(!clock.IsRunning());
        now += 10'000;
        QCOMPARE(clock.ElapsedMs(), std::int64_t(61'250));
        // A second stop keeps the time of the first.
        clock.Stop();
        QCOMPARE(clock.ElapsedSeconds(), std::int64_t(61));

        // A new start runs from zero again.
        clock.Start();
        now += 2'000;
        QCOMPARE(clock.ElapsedSeconds(), std::int64_t(2));
        clock.Reset();
        // Reset also stops a running clock, besides clearing its time.
        QVERIFY(!clock.IsRunning());
        QCOMPARE(clock.ElapsedMs(), std::int64_t(0));
    }

    void timeGoingBackwardsCountsAsNone()
    {
        std::int64_t now = 10'000;
        GameClock clock([&now] { return now; });
        clock.Start();
        // The source now reads 7,000, before the start at 10,000; the difference of -3,000 is held
        // at 0.
        now -= 3'000;
        QCOMPARE(clock.ElapsedMs(), std::int64_t(0));
    }

    void readsTheSteadyClockByDefault()
    {
        GameClock clock;
        clock.Start();
        QTest::qSleep(20);
        QVERIFY(clock.ElapsedMs() >= 20);
        // The upper limit is wide because a loaded machine may wake the test late.
        QVERIFY(clock.ElapsedMs() < 5'000);
    }
};

QTEST_GUILESS_MAIN(TestGameClock)
#include "test_game_clock.moc"
