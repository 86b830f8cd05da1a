/*
 * Builds the statistics window from hand-made records and checks what it shows. Most tests start
 * from the same three-size record and read the window back through its own accessors: the table as
 * tab-separated text, the charts as line series looked up by quantity and size. The others click a
 * row, open the window on an empty record, or press F1. The expected texts are worked out by hand
 * from the sample games, so changing a sample means recalculating them.
 */
#include "app/StatsWindow.h"
#include "platform/DataFolders.h"
#include "platform/HelpSystem.h"
#include "platform/HelpWindow.h"
#include "scores/StatsFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QChart>
#include <QDir>
#include <QLineSeries>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

SolvedGame Game(const QString& isoUtc, int moves, std::int64_t seconds, bool hint = false)
{
    return {QDateTime::fromString(isoUtc, Qt::ISODate).toUTC(), moves, seconds, hint};
}

// 3 × 3 played twice and solved twice, once with a hint; 5 × 5 solved twice; 7 × 7 only started.
StatsRecords Played()
{
    // Each size maps to the games started and then the list of solved ones. The 5 × 5 games stand
    // with the later date first.
    return {{3, SizeRecord{2, {Game("2026-02-01T10:00:00Z", 14, 30), Game("2026-02-02T10:00:00Z", 6, 12, true)}}},
            {5, SizeRecord{4, {Game("2026-02-05T10:00:00Z", 90, 3725), Game("2026-02-03T10:00:00Z", 61, 400)}}},
            {7, SizeRecord{1, {}}}};
}

// Finds a row by its first cell, the size label, and returns its cells; an unknown size gives an
// empty list, which fails the comparison. The х in the label is the Cyrillic letter, so a Latin x
// would match nothing.
QStringList Row(const StatsWindow& window, int size)
{
    const QStringList lines = window.TableText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.first() == QStringLiteral("%1 х %1").arg(size))
            return cells;
    }
    return {};
}

// A missing series reads as no points, so the comparison fails instead of dereferencing null.
QList<QPointF> PointsOf(const QLineSeries* series)
{
    return series ? series->points() : QList<QPointF>();
}

} // namespace

class TestStatsWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QDir(WindowsFolder()).removeRecursively();
    }

    void tableShowsEverySize()
    {
        StatsWindow window(Played(), 5);
        QCOMPARE(window.windowTitle(), QStringLiteral("Статистика"));
        // One row for each size from 3 to 9, played or not.
        QCOMPARE(window.Table->rowCount(), 7);
        const QString dash = QStringLiteral("—");
        // The hinted game counts as solved and as hinted but stays out of the results: 14 moves
        // remain best and average, where counting its 6 would give 6 and 10.
        QCOMPARE(Row(window, 3), (QStringList{"3 х 3", "2", "2", "1", "14", "14", "0:30", "0:30"}));
        const QString average = QLocale().toString(75.5, 'f', 1);
        // Moves average (90 + 61) / 2 = 75.5, written with the locale's decimal sign. Times
        // average (3725 + 400) / 2 = 2062.5 s, shown rounded up as 34:23.
        QCOMPARE(Row(window, 5), (QStringList{"5 х 5", "4", "2", "0", "61", average, "6:40", "34:23"}));
        QCOMPARE(Row(window, 7), (QStringList{"7 х 7", "1", "0", "0", dash, dash, dash, dash}));
        QCOMPARE(Row(window, 9), (QStringList{"9 х 9", "0", "0", "0", dash, dash, dash, dash}));
    }

    void chartsHoldASeriesPerSize_data()
    {
        QTest::addColumn<ChartQuantity>("quantity");
        QTest::addColumn<int>("tab");
        QTest::newRow("moves") << ChartQuantity::Moves << 0;
        QTest::newRow("time") << ChartQuantity::Seconds << 1;
    }

    void chartsHoldASeriesPerSize()
    {
        QFETCH(ChartQuantity, quantity);
        QFETCH(int, tab);
        const StatsRecords records = Played();
        StatsWindow window(records, 5);
        QCOMPARE(window.Tabs->count(), 2);
        QCOMPARE(window.Tabs->tabText(0), QStringLiteral("Ходы"));
        QCOMPARE(window.Tabs->tabText(1), QStringLiteral("Время"));
        QChart* chart = tab == 0 ? window.MovesChart : window.TimeChart;
        // Only 3 × 3 and 5 × 5 have solved games to draw.
        QCOMPARE(chart->series().size(), 2);
        for (const int size : {3, 5}) {
            QLineSeries* series = window.Series(quantity, size);
            QVERIFY(series);
            QVERIFY(chart->series().contains(series));
            QCOMPARE(series->name(), QStringLiteral("%1 х %1").arg(size));
            QCOMPARE(PointsOf(series), ChartPoints(records.at(size), quantity));
        }
        // Two games were solved, but the hinted one gets no point.
        QCOMPARE(PointsOf(window.Series(quantity, 3)).size(), 1);
        QVERIFY(!window.Series(quantity, 7));
    }

    void theSelectedSizeStandsOut()
    {
        ScriptedDialogs dialogs;
        StatsWindow window(Played(), 5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Drawn alike in both charts, bold and opaque when selected.
        auto bold = [&](int size) {
            const QLineSeries* moves = window.Series(ChartQuantity::Moves, size);
            const QLineSeries* time = window.Series(ChartQuantity::Seconds, size);
            const bool alike = moves->pen().widthF() == time->pen().widthF() && moves->opacity() == time->opacity();
            return alike && moves->pen().widthF() > 2 && moves->opacity() == 1.0;
        };
        QCOMPARE(window.SelectedSize(), 5);
        // Rows start at size 3, so 5 × 5 is row 2.
        QCOMPARE(window.Table->currentRow(), 2);
        QVERIFY(bold(5));
        QVERIFY(!bold(3));

        // A click on the row of 3 × 3 selects that size.
        const QRect row = window.Table->visualItemRect(window.Table->item(0, 1));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the table itself.
        QTest::mouseClick(window.Table->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(window.SelectedSize(), 3);
        QVERIFY(bold(3));
        QVERIFY(!bold(5));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void opensOnAnEmptyRecord()
    {
        StatsWindow window({}, 4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Table->rowCount(), 7);
        QVERIFY(window.MovesChart->series().isEmpty());
        QCOMPARE(Row(window, 4), (QStringList{"4 х 4", "0", "0", "0", "—", "—", "—", "—"}));
    }

    void f1OpensItsHelpTopic()
    {
        StatsWindow window(Played(), 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QVERIFY(CurrentHelpWindow());
        QCOMPARE(CurrentHelpWindow()->currentPage(), HelpTopicUrl(120));
        QuitHelp();
    }
};

QTEST_MAIN(TestStatsWindow)
#include "test_stats_window.moc"
