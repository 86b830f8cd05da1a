#include "board/game/BoardModel.h"
#include "scores/journal/GameReplay.h"
#include "scores/journal/Journal.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace GameDriver;

namespace {

const QByteArray Seed = QByteArrayLiteral("20251215");
const QString StatsTitle = QStringLiteral("Статистика");
const QString ReplayTitle = QStringLiteral("Повтор игры");
// The colour of the first size's series, 3 × 3, drawn opaque while selected.
const QRgb ThreeByThreeColour = qRgb(0x1f, 0x77, 0xb4);

QString ReadWhenWritten(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (!text.isEmpty())
                return QString::fromUtf8(text);
        }
        QThread::msleep(100);
    }
    return {};
}

// Polls the screen until the window `id` shows `board`; returns the last difference seen.
QString WaitForBoardIn(const QString& id, const QImage& picture, const BoardState& board)
{
    return WaitForNoMismatch(
        [&] { return BoardMismatch(XSession::Grab().copy(XSession::WindowGeometry(id)), picture, board); });
}

int PixelsOf(const QImage& screen, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += screen.pixel(x, y) == colour;
    return count;
}

} // namespace

// Plays a short game in the real window, then opens "Игра → Статистика" and
// finds that game in the table and in the chart, and replays it.
class TestStatisticsE2e : public QObject {
    Q_OBJECT

private:
    PrivateGame own_;
    GameProcess game_;

    QString ReportPath() const { return own_.HomeFile(QStringLiteral("stats-report.txt")); }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle and reports its statistics window only in builds with "
              "PELMORA_TEST_HOOKS");
#endif
        own_.Prepare(QStringLiteral(PELMORA_BINARY));
        QVERIFY(!QTest::currentTestFailed());
    }

    void solvedGameShowsInTheStatistics()
    {
        const QImage mouse = BuiltinPicture(3);
        QProcessEnvironment env = WithSeed(XSession::FreshPlayer(own_.Home()), Seed);
        env.insert(QStringLiteral("PELMORA_TEST_STATS_REPORT"), ReportPath());
        game_.Start(own_.Program(), env);
        QVERIFY(!QTest::currentTestFailed());
        QString mismatch = WaitForBoard(mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("first start: ") + mismatch));

        BoardState board;
        const std::vector<Shift> shuffle = KnownShuffle(3, Seed, board);
        XSession::Focus(game_.Window());
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));
        const BoardState shuffled = board;
        const int moves = Play(mouse, board, PressesToSolve(shuffle, board));
        QVERIFY(!QTest::currentTestFailed());
        FinishGame(game_.Window(), QStringLiteral("Stat Player"));
        QVERIFY(!QTest::currentTestFailed());

        // "Статистика" is the item above the last separator and "Выход".
        QVERIFY2(!game_.OpenGameMenu().isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Up"), 2);
        XSession::Key(QStringLiteral("Return"));
        const QString stats = XSession::WaitForWindow(StatsTitle);
        QVERIFY2(!stats.isEmpty(), "no statistics window");

        // The table: one game of 3 × 3 started and solved, without a hint, in
        // `moves` moves; the chart of moves: one point in the 3 × 3 series.
        const QStringList report = ReadWhenWritten(ReportPath()).split(QLatin1Char('\n'));
        const QStringList row
            = report.filter(QRegularExpression(QStringLiteral("^3 х 3\t"))).value(0).split(QLatin1Char('\t'));
        QCOMPARE(row.mid(0, 6),
                 (QStringList{QStringLiteral("3 х 3"), "1", "1", "0", QString::number(moves), QString::number(moves)}));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+:\\d\\d$")).match(row.value(6)).hasMatch(),
                 qPrintable(row.join(QLatin1Char('|'))));
        QVERIFY2(report.contains(QStringLiteral("chart\t3 х 3\t1")), qPrintable(report.join(QLatin1Char('\n'))));

        // On the screen: the series of the game's size, drawn in its colour.
        QThread::msleep(500);
        const QRect area = XSession::WindowGeometry(stats);
        QVERIFY(!area.isEmpty());
        QVERIFY2(PixelsOf(XSession::Grab(), area, ThreeByThreeColour) > 20, "no 3 × 3 series on the chart");

        XSession::Focus(stats);
        XSession::Key(QStringLiteral("Escape"));
        QVERIFY2(XSession::WaitUntilHidden(StatsTitle, stats), "Escape did not close the statistics window");

        // "Игра → Повтор последней игры", the eighth item from the menu's end (below
        // it the four shuffle items, "Анимация", "Статистика" and "Выход"), plays
        // the game back on a board of its own: the shuffle at the start, the whole
        // picture at the end.
        QVERIFY2(!game_.OpenGameMenu().isEmpty(), "the menu \"Игра\" did not open");
        Press(QStringLiteral("Up"), 8);
        XSession::Key(QStringLiteral("Return"));
        const QString replay = XSession::WaitForWindow(ReplayTitle, WaitMs, {game_.Window()});
        QVERIFY2(!replay.isEmpty(), "no replay window");
        XSession::Focus(replay);
        mismatch = WaitForBoardIn(replay, mouse, shuffled);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("replay at its start: ") + mismatch));
        XSession::Key(QStringLiteral("End"));
        mismatch = WaitForBoardIn(replay, mouse, SolvedBoard(3));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("replay at its end: ") + mismatch));
        XSession::Key(QStringLiteral("Escape"));
        QVERIFY2(XSession::WaitUntilHidden(ReplayTitle, replay), "Escape did not close the replay window");

        game_.Exit();
        if (QTest::currentTestFailed())
            return;
        // The journal keeps the game with every move, and no statistics file is written.
        const QList<JournalGame> games
            = Journal::Open(own_.HomeFile(QStringLiteral("data/Tandrel/journal.sqlite"))).journal->AllGames();
        QCOMPARE(games.size(), 1);
        QCOMPARE(games[0].size, 3);
        QCOMPARE(games[0].outcome, GameOutcome::Solved);
        QCOMPARE(games[0].movesCounted, moves);
        QVERIFY(!games[0].hint);
        QCOMPARE(CheckRecordedGame(games[0]), std::nullopt);
        QVERIFY(!QFile::exists(own_.HomeFile(QStringLiteral("data/Tandrel/stats.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestStatisticsE2e)
#include "test_statistics_e2e.moc"
