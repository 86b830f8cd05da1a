/*
 * Builds the statistics window from small hand-made records and checks what it shows: the table's
 * text, the chart series, the list of journal games and the layout on screens of several sizes.
 * The journal is replaced by callbacks in StatsJournalAccess, which return fixed games and note
 * what the window asks for; a callback left unset must hide or disable the control that depends on
 * it. The selected size links the parts, since it decides the bold series, the table's current row
 * and the games listed. Expected texts are Russian, so tests that switch the application's
 * language switch it back.
 */
#include "board/shuffle/ShuffleCode.h"
#include "history/StatsWindow.h"
#include "platform/store/DataFolders.h"
#include "scores/stats/StatsFile.h"
#include "settings/LanguageChoice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"

#include <QChart>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// QTest data columns and QFETCH carry values by their meta type, and Language is used in both.
Q_DECLARE_METATYPE(Language)

namespace {

SolvedGame Game(const QString& isoUtc, int moves, std::int64_t seconds, bool hint = false)
{
    return {QDateTime::fromString(isoUtc, Qt::ISODate).toUTC(), moves, seconds, hint};
}

// 3 × 3 played twice and solved twice, once with a hint; 5 × 5 solved twice; 7 × 7 only started.
StatsRecords Played()
{
    // The first number of a SizeRecord is the games begun, which may exceed the solved games
    // listed after it: 5 × 5 has 4 begun and 2 solved.
    return {{3, SizeRecord{2, {Game("2026-02-01T10:00:00Z", 14, 30), Game("2026-02-02T10:00:00Z", 6, 12, true)}}},
            {5, SizeRecord{4, {Game("2026-02-05T10:00:00Z", 90, 3725), Game("2026-02-03T10:00:00Z", 61, 400)}}},
            {7, SizeRecord{1, {}}}};
}

// Finds a size's row in the tab-separated text of the table. The label is the Russian one, with
// the Cyrillic letter х, so this works only while the window is in Russian. An empty list means
// there is no such row.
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

// A size without a series gives a null pointer, which is read here as no points.
QList<QPointF> PointsOf(const QLineSeries* series)
{
    return series ? series->points() : QList<QPointF>();
}

} // namespace

class TestStatsWindow : public QObject {
    Q_OBJECT

private slots:
    // Whatever earlier windows left in this folder is removed, so one test can't influence how the
    // next one's window opens.
    void init() { QDir(WindowsFolder()).removeRecursively(); }

    void tableShowsEverySize()
    {
        StatsWindow window(Played(), 5);
        QCOMPARE(window.windowTitle(), QStringLiteral("Статистика"));
        // One row for each size from 3 to 9, played or not, so size 5 is in row 2.
        QCOMPARE(window.Table->rowCount(), 7);
        const QString dash = QStringLiteral("—");
        // Too few games for an average of 5 or 12 anywhere: four dashes at the end.
        const QStringList noAverages{dash, dash, dash, dash};
        // Both games count as solved, but the one with a hint is left out of bests and averages:
        // the best is 14 moves, not 6, and the time 0:30, not 0:12.
        QCOMPARE(Row(window, 3), (QStringList{"3 х 3", "2", "2", "1", "14", "14", "0:30", "0:30"} + noAverages));
        // (90 + 61) / 2 = 75.5, written with the locale's decimal sign. The average time is (3725
        // + 400) / 2 = 2062.5 seconds, which rounds up to 34:23.
        const QString average = QLocale().toString(75.5, 'f', 1);
        QCOMPARE(Row(window, 5), (QStringList{"5 х 5", "4", "2", "0", "61", average, "6:40", "34:23"} + noAverages));
        QCOMPARE(Row(window, 7), (QStringList{"7 х 7", "1", "0", "0", dash, dash, dash, dash} + noAverages));
        QCOMPARE(Row(window, 9), (QStringList{"9 х 9", "0", "0", "0", dash, dash, dash, dash} + noAverages));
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
        QCOMPARE(window.Tabs->count(), 3);
        QCOMPARE(window.Tabs->tabText(0), QStringLiteral("Ходы"));
        QCOMPARE(window.Tabs->tabText(1), QStringLiteral("Время"));
        QCOMPARE(window.Tabs->tabText(2), QStringLiteral("Игры"));
        QChart* chart = tab == 0 ? window.MovesChart : window.TimeChart;
        // Only 3 × 3 and 5 × 5 have solved games; 7 × 7 was begun but never solved, so it gets no
        // series.
        QCOMPARE(chart->series().size(), 2);
        for (const int size : {3, 5}) {
            QLineSeries* series = window.Series(quantity, size);
            QVERIFY(series);
            QVERIFY(chart->series().contains(series));
            QCOMPARE(series->name(), QStringLiteral("%1 х %1").arg(size));
            QCOMPARE(PointsOf(series), ChartPoints(records.at(size), quantity));
        }
        // Two 3 × 3 games were solved, but the one with a hint is not plotted.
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
        QCOMPARE(window.Table->currentRow(), 2);
        QVERIFY(bold(5));
        QVERIFY(!bold(3));

        // A click on the row of 3 × 3 selects that size.
        const QRect row = window.Table->visualItemRect(window.Table->item(0, 1));
        QTest::mouseClick(window.Table->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(window.SelectedSize(), 3);
        QVERIFY(bold(3));
        QVERIFY(!bold(5));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void everyHeadingIsWholeAtTheFirstSize_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("firstHeading");
        QTest::newRow("russian") << Language::Russian << QStringLiteral("Доска");
        QTest::newRow("english") << Language::English << QStringLiteral("Board");
    }

    // Each line of each heading fits its column inside the header's margins, in
    // bold as the header draws the columns of the selected row, and the columns fit
    // the table without a scroll bar, at the size the window opens with.
    void everyHeadingIsWholeAtTheFirstSize()
    {
        QFETCH(Language, language);
        QFETCH(QString, firstHeading);
        // Applied before the window is built, so that its headings are made in this language and
        // the first layout measures them.
        ApplyLanguage(language);
        StatsWindow window(Played(), 5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QHeaderView* header = window.Table->horizontalHeader();
        QCOMPARE(window.Table->horizontalHeaderItem(0)->text(), firstHeading);
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The style gives the margin for one side, so it is taken twice.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < window.Table->columnCount(); ++column) {
            const QStringList lines = window.Table->horizontalHeaderItem(column)->text().split(QLatin1Char('\n'));
            QVERIFY(header->height() >= int(lines.size()) * metrics.height());
            for (const QString& line : lines) {
                const int needed = metrics.horizontalAdvance(line) + margins;
                QVERIFY2(header->sectionSize(column) >= needed,
                         qPrintable(
                             QStringLiteral("\"%1\": %2 < %3").arg(line).arg(header->sectionSize(column)).arg(needed)));
            }
        }
        QVERIFY(header->length() <= window.Table->viewport()->width());
        QVERIFY(!window.Table->horizontalScrollBar()->isVisible());
        ApplyLanguage(Language::Russian);
    }

    void opensWithinItsScreen_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<bool>("roomForTheWholeTable");
        for (const auto& [language, name] :
             {std::pair(Language::Russian, "russian"), std::pair(Language::English, "english")}) {
            // False doesn't say that the table must scroll here, only that it may; the check below
            // requires the whole table on the wide screen alone.
            QTest::addRow("%s, 1024 x 768", name) << language << QStringLiteral("1024x768") << false;
            QTest::addRow("%s, 1280 x 1024", name) << language << QStringLiteral("1280x1024") << false;
            QTest::addRow("%s, wide", name) << language << QStringLiteral("wide") << true;
        }
    }

    // The window opens wholly on its screen's free area, with its buttons and
    // every row of the table: as wide as the whole table where the screen has
    // the room, the table scrolling where it has not.
    void opensWithinItsScreen()
    {
        QFETCH(Language, language);
        QFETCH(QString, screenName);
        QFETCH(bool, roomForTheWholeTable);
        ApplyLanguage(language);
        // A failed QVERIFY or QCOMPARE returns from the test at once, so the language is restored
        // by a guard and not by a last line.
        const auto russianAgain = qScopeGuard([] { ApplyLanguage(Language::Russian); });
        QScreen* screen = nullptr;
        for (QScreen* each : QGuiApplication::screens()) {
            if (each->name() == screenName)
                screen = each;
        }
        QVERIFY2(screen, "the test's screens are set in its platform's configuration");
        StatsWindow window(Played(), 5);
        // Both the screen and a position inside its geometry are set before show, and the window's
        // screen is compared afterwards, because the sizes checked below mean nothing on another
        // screen.
        window.setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(100, 100));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), screen);
        const QRect free = screen->availableGeometry();
        const auto onScreen = [&free](const QWidget* widget) {
            return free.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        };
        QVERIFY2(free.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())));
        const auto* buttons = window.findChild<QDialogButtonBox*>();
        QVERIFY(onScreen(buttons->button(QDialogButtonBox::Close)));
        QVERIFY(onScreen(window.ImportButton));
        QVERIFY(onScreen(window.ExportButton));
        const bool tableWhole = window.Table->horizontalHeader()->length() <= window.Table->viewport()->width();
        QVERIFY(tableWhole || !roomForTheWholeTable);
        // The horizontal scroll bar must be there exactly when the columns don't fit. Rows get no
        // such allowance: all of them must fit on every screen.
        QCOMPARE(window.Table->horizontalScrollBar()->isVisible(), !tableWhole);
        QVERIFY(!window.Table->verticalScrollBar()->isVisible());
        QVERIFY(window.Table->verticalHeader()->length() <= window.Table->viewport()->height());
    }

    void opensOnAnEmptyRecord()
    {
        // No size has a record at all, yet each row must still appear, with zeros for the counts
        // and dashes for everything computed from solved games.
        StatsWindow window({}, 4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Table->rowCount(), 7);
        QVERIFY(window.MovesChart->series().isEmpty());
        QCOMPARE(Row(window, 4), (QStringList{"4 х 4", "0", "0", "0", "—", "—", "—", "—", "—", "—", "—", "—"}));
    }

    void averagesOfFiveAndTwelve()
    {
        // Twelve games of 4 × 4 a day apart: 10, 20, ... 120 moves, 100 down to 89 seconds.
        SizeRecord four{12, {}};
        // Moves rise while seconds fall, so the latest games are the worst by moves and the best
        // by time. That makes the last and the best five differ in one column and agree in the
        // other.
        for (int game = 1; game <= 12; ++game)
            four.games.append(
                Game(QStringLiteral("2026-03-%1T09:00:00Z").arg(game, 2, 10, QLatin1Char('0')), 10 * game, 101 - game));
        StatsWindow window({{4, four}}, 4);
        const QStringList row = Row(window, 4);
        QCOMPARE(row.size(), 12);
        // The last five without the best and the worst: 90, 100, 110; the best five: 20, 30, 40.
        QCOMPARE(row[8], QStringLiteral("100 / 30"));
        // With exactly twelve games the last twelve and the best twelve are the same. Without 10
        // and 120 the rest average (20 + 110) / 2 = 65.
        QCOMPARE(row[9], QStringLiteral("%1 / %1").arg(QLocale().toString(65.0, 'f', 0)));
        // The last five took 93 down to 89 seconds and are also the five fastest; without the
        // ends, 92, 91 and 90 average 91 seconds.
        QCOMPARE(row[10], QStringLiteral("1:31 / 1:31"));
        // Of 89 to 100 seconds, 90 to 99 remain and average 94.5, which rounds up to 95, or 1:35.
        QCOMPARE(row[11], QStringLiteral("1:35 / 1:35"));
    }

    void gamesTabListsTheSelectedSizeAndReplays()
    {
        QList<int> asked;
        QList<std::int64_t> replayed;
        // Derives each value from the id so that rows can be told apart: id 2 starts a minute
        // before id 1, with 6 moves and 122 seconds, shown as 2:02.
        auto gameOf = [](std::int64_t id, int size, GameOutcome outcome, bool hint) {
            JournalGame game;
            game.id = id;
            game.size = size;
            game.startMs = QDateTime::fromString(QStringLiteral("2026-03-02T10:00:00"), Qt::ISODate).toMSecsSinceEpoch()
                - id * 60'000;
            game.outcome = outcome;
            game.movesCounted = int(id) * 3;
            game.timeMs = id * 61'000;
            game.hint = hint;
            return game;
        };
        StatsJournalAccess access;
        access.gamesOf = [&](int size) {
            asked.append(size);
            QList<JournalGame> games;
            if (size != 5)
                return games;
            // A puzzle of the day and a game of an unseeded shuffle.
            JournalGame daily = gameOf(1, 5, GameOutcome::Solved, false);
            daily.shuffleSeed = 42;
            daily.puzzleDay = QDate(2026, 3, 2);
            games.append(daily);
            games.append(gameOf(2, 5, GameOutcome::Stopped, true));
            return games;
        };
        access.replay = [&](std::int64_t id, QWidget*) { replayed.append(id); };
        access.dailyStreak = [] { return 4; };
        StatsWindow window(Played(), 5, nullptr, access);
        QCOMPARE(window.StreakLabel->text(), QStringLiteral("Задача дня решена дней подряд: 4"));
        QVERIFY(!window.StreakLabel->isHidden());
        // Without the dailyStreak callback there is nothing to show, so the label is hidden.
        QVERIFY(StatsWindow(Played(), 5, nullptr, {}).StreakLabel->isHidden());
        // Read only when the tab is shown.
        QVERIFY(asked.isEmpty());
        window.Tabs->setCurrentIndex(2);
        QCOMPARE(asked, QList<int>{5});
        const QLocale locale;
        const QString first
            = locale.toString(QDateTime::fromMSecsSinceEpoch(gameOf(1, 5, {}, false).startMs), QLocale::ShortFormat);
        const QString second
            = locale.toString(QDateTime::fromMSecsSinceEpoch(gameOf(2, 5, {}, false).startMs), QLocale::ShortFormat);
        // The columns are start, moves, time, hint, outcome and shuffle. The last one holds the
        // code made from size 5 and seed 42 plus the mark of the daily puzzle, and stays empty for
        // the game without a seed.
        QCOMPARE(window.GamesText(),
                 first + QStringLiteral("\t3\t1:01\t\tсобрана\t") + ShuffleCodeText({5, 42})
                     + QStringLiteral(", задача дня\n") + second + QStringLiteral("\t6\t2:02\tда\tостановлена\t"));
        QVERIFY(window.ReplayButton->isEnabled());
        // The button replays the current row, which is the first one without any click. ReplayRow
        // takes a row index, so row 1 is the game with id 2.
        window.ReplayButton->click();
        window.ReplayRow(1);
        QCOMPARE(replayed, (QList<std::int64_t>{1, 2}));

        // The games tab is showing, so a new size is read at once. It has no games, which leaves
        // nothing to replay.
        window.SelectSize(3);
        QCOMPARE(asked, (QList<int>{5, 3}));
        QCOMPARE(window.GamesText(), QString());
        QVERIFY(!window.ReplayButton->isEnabled());
        // Neither callback was given in access, so both buttons are disabled.
        QVERIFY(!window.ExportButton->isEnabled() && !window.ImportButton->isEnabled());
    }

    // "Поделиться результатом" for a solved puzzle of the day of the list, with
    // its place once the table has taken it; nothing for any other game.
    void aPuzzleOfTheDayIsShared_data()
    {
        QTest::addColumn<std::optional<TableSend>>("send");
        QTest::addColumn<QString>("tail");
        TableSend sent;
        sent.gameId = 1;
        sent.state = TableSendState::Sent;
        sent.place = 5;
        sent.solvers = 230;
        // Keeps the place and the number of solvers, so the empty tail expected for it must come
        // from the state alone.
        TableSend pending = sent;
        pending.state = TableSendState::Pending;
        QTest::newRow("never sent") << std::optional<TableSend>() << QString();
        QTest::newRow("pending") << std::optional<TableSend>(pending) << QString();
        QTest::newRow("on the table") << std::optional<TableSend>(sent) << QStringLiteral(" · место 5 из 230");
    }

    void aPuzzleOfTheDayIsShared()
    {
        QFETCH(std::optional<TableSend>, send);
        QFETCH(QString, tail);
        JournalGame daily;
        daily.id = 1;
        daily.size = 4;
        daily.outcome = GameOutcome::Solved;
        daily.movesCounted = 23;
        daily.timeMs = 102'000;
        daily.shuffleSeed = 42;
        daily.puzzleDay = QDate(2026, 12, 17);
        JournalGame unsolved = daily;
        unsolved.id = 2;
        unsolved.outcome = GameOutcome::Stopped;
        JournalGame coded = daily;
        coded.id = 3;
        coded.puzzleDay.reset();
        StatsJournalAccess access;
        // The second game is a daily puzzle left unsolved, the third is solved but belongs to no
        // day; each lacks just one of the two conditions for sharing.
        access.gamesOf = [&](int) { return QList<JournalGame>{daily, unsolved, coded}; };
        access.tableSendOf = [&](std::int64_t id) { return id == 1 ? send : std::nullopt; };
        StatsWindow window(Played(), 5, nullptr, access);
        window.Tabs->setCurrentIndex(2);
        QVERIFY(window.ShareButton->isEnabled());
        // Emptied first, so the text compared below can only come from this click.
        QGuiApplication::clipboard()->clear();
        window.ShareButton->click();
        // 102 000 ms is 1:42, and 23 takes the Russian plural form used after 2, 3 and 4.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Пельмора · Задача дня 17.12.2026 · 4×4 · 23 хода · 1:42") + tail);
        for (int row : {1, 2}) {
            window.Games->selectRow(row);
            QVERIFY(!window.ShareButton->isEnabled());
            QGuiApplication::clipboard()->clear();
            // Called directly, past the disabled button: the method itself must refuse such a game
            // and leave the clipboard empty.
            window.ShareRow(row);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        }
    }

    void importShowsTheNewRecord()
    {
        StatsJournalAccess access;
        int exports = 0;
        access.exportGames = [&] { ++exports; };
        // The records returned here replace the shown ones and are not merged with them, so
        // afterwards 8 × 8 has a series and 5 × 5 has lost its own.
        access.importGames = [] {
            return std::optional<StatsRecords>(
                StatsRecords{{8, SizeRecord{1, {Game("2026-02-01T10:00:00Z", 90, 100)}}}});
        };
        StatsWindow window(Played(), 5, nullptr, access);
        QVERIFY(!window.Series(ChartQuantity::Moves, 8));
        window.ExportButton->click();
        QCOMPARE(exports, 1);
        window.ImportButton->click();
        QCOMPARE(Row(window, 8).mid(0, 5), (QStringList{"8 х 8", "1", "1", "0", "90"}));
        QVERIFY(window.Series(ChartQuantity::Moves, 8));
        QVERIFY(!window.Series(ChartQuantity::Moves, 5));
        // The selection survives the import even though the selected size no longer has any games.
        QCOMPARE(window.SelectedSize(), 5);
    }

    // The help lives in the program: the window asks for its topic, once per F1.
    void f1AsksForItsHelpTopic()
    {
        StatsWindow window(Played(), 3);
        QSignalSpy asked(&window, &StatsWindow::HelpRequested);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(asked.size(), 1);
        // The signal's first argument is the number of the topic asked for.
        QCOMPARE(asked[0][0].toInt(), 120);
    }
};

QTEST_MAIN(TestStatsWindow)
#include "test_stats_window.moc"
