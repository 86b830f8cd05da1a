/*
 * Tests the window that shows the table of one day and one board size, without a server. The
 * window emits ReadWanted with the day and size it needs, and the tests play the reader by calling
 * ShowTable or ShowUnavailable. An answer counts only if its day and size are still the ones
 * shown, so the tests set these first and answer afterwards. Results are read back as the plain
 * text of the rows and the status, and as the accessible text of the cells. Expected texts are
 * Russian, set once at the start, so a test that changes the language has to put it back.
 */
#include "dailytable/window/DayTableWindow.h"
#include "settings/LanguageChoice.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A fixed day handed to the windows as today, so that the results don't depend on the clock.
const QDate Today(2026, 12, 17);

DayTable TableOf(QDate day, int size, std::int64_t solvers, QList<DayTableRow> rows,
                 std::optional<DayTableRow> you = std::nullopt)
{
    DayTable table;
    table.date = day;
    table.size = size;
    table.solvers = solvers;
    table.rows = std::move(rows);
    table.you = std::move(you);
    return table;
}

// Place, name, moves and time in milliseconds: 61'000 is 61 seconds, shown as 1:01.
const DayTableRow Anna{1, QStringLiteral("Анна"), 14, 61'000};
// 102'500 is 102.5 seconds and reads 1:42: the half second is dropped, not rounded up.
const DayTableRow Boris{2, QStringLiteral("Борис"), 17, 102'500};
// Place 230 is far below the two rows above, which makes this the own row that is not among the
// top ones.
const DayTableRow Me{230, QStringLiteral("Я"), 40, 600'000};

// What the window asked for, in order.
QList<std::pair<QDate, int>> Asked(const QSignalSpy& spy)
{
    // Each recorded signal is a list of its arguments: the day first, then the size.
    QList<std::pair<QDate, int>> asked;
    for (const QList<QVariant>& call : spy)
        asked.append({call.at(0).toDate(), call.at(1).toInt()});
    return asked;
}

} // namespace

// QTest calls the private slots and pairs each test with the slot of the same name ending in
// _data, so the two have to be renamed together.
class TestDayTableWindow : public QObject {
    Q_OBJECT

private slots:
    // The game's own Russian, with the forms of its counts.
    void initTestCase() { ApplyLanguage(Language::Russian); }
    void readsTheShownDayAndMarksTheOwnRow_data();
    void readsTheShownDayAndMarksTheOwnRow();
    void anAnswerForWhatIsNoLongerShownIsDropped_data();
    void anAnswerForWhatIsNoLongerShownIsDropped();
    void daysGoBackButNeverPastToday();
    void unavailableIsToldAndLoadingGivesWay();
    void theOwnRowIsSpokenAsTheOwn();
    void countsReadRight_data();
    void countsReadRight();
    void aLanguageChangeKeepsTheTable();
};

void TestDayTableWindow::readsTheShownDayAndMarksTheOwnRow_data()
{
    // In the expected rows a tab parts the columns and a line break the rows; the own row has "вы"
    // as an extra last column.
    QTest::addColumn<DayTable>("table");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("status");

    // Boris is both in the rows and given as the own row: he must be marked where he stands and
    // not listed a second time.
    QTest::newRow("own row in the top") << TableOf(Today, 4, 2, {Anna, Boris}, Boris)
                                        << QStringLiteral("1\tАнна\t14\t1:01\n2\tБорис\t17\t1:42\tвы")
                                        << QStringLiteral("Задачу решили 2 игрока");
    // The own row is not among those given, so it is added below them with its real place, 230.
    QTest::newRow("own row below the top")
        << TableOf(Today, 4, 230, {Anna, Boris}, Me)
        << QStringLiteral("1\tАнна\t14\t1:01\n2\tБорис\t17\t1:42\n230\tЯ\t40\t10:00\tвы")
        << QStringLiteral("Задачу решили 230 игроков");
    QTest::newRow("no own row") << TableOf(Today, 4, 1, {Anna}) << QStringLiteral("1\tАнна\t14\t1:01")
                                << QStringLiteral("Задачу решил 1 игрок");
    // An answer without rows is still an answer: the status tells the count of 0 and no longer
    // says that the table is loading.
    QTest::newRow("nobody yet") << TableOf(Today, 4, 0, {}) << QString() << QStringLiteral("Задачу решили 0 игроков");
}

void TestDayTableWindow::readsTheShownDayAndMarksTheOwnRow()
{
    QFETCH(DayTable, table);
    QFETCH(QString, rows);
    QFETCH(QString, status);

    DayTableWindow window(4, Today);
    QSignalSpy asked(&window, &DayTableWindow::ReadWanted);
    // Read asks for the day and size on show and sets the status to loading; nothing is shown
    // until an answer is handed in.
    window.Read();
    QCOMPARE(Asked(asked), (QList<std::pair<QDate, int>>{{Today, 4}}));
    QCOMPARE(window.StatusText(), QStringLiteral("Загрузка…"));

    window.ShowTable(table);
    QCOMPARE(window.RowsText(), rows);
    QCOMPARE(window.StatusText(), status);
}

void TestDayTableWindow::anAnswerForWhatIsNoLongerShownIsDropped_data()
{
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<int>("size");
    QTest::addColumn<QDate>("answeredDay");
    QTest::addColumn<int>("answeredSize");
    QTest::addColumn<bool>("shown");

    // ‹ pressed twice: the first day's answer comes after the second was asked for.
    QTest::newRow("a day left") << 2 << 4 << Today.addDays(-1) << 4 << false;
    // Two steps back from today lead to today minus 2, so this answer fits, while the one for
    // minus 1 above is late.
    QTest::newRow("the day reached") << 2 << 4 << Today.addDays(-2) << 4 << true;
    // The size changed while its table was being read.
    QTest::newRow("a size left") << 0 << 6 << Today << 4 << false;
    QTest::newRow("the size chosen") << 0 << 6 << Today << 6 << true;
}

void TestDayTableWindow::anAnswerForWhatIsNoLongerShownIsDropped()
{
    QFETCH(int, daysBack);
    QFETCH(int, size);
    QFETCH(QDate, answeredDay);
    QFETCH(int, answeredSize);
    QFETCH(bool, shown);

    DayTableWindow window(4, Today);
    window.Read();
    // Each step back makes another day the one shown, so what was asked for before it no longer
    // fits.
    for (int day = 0; day < daysBack; ++day)
        window.PreviousDay();
    // In the rows with size 4 this chooses the size already shown, so there only the day decides.
    window.SelectSize(size);

    // An answer that doesn't fit must leave the rows empty, because nothing has been shown before
    // it.
    window.ShowTable(TableOf(answeredDay, answeredSize, 1, {Anna}));
    QCOMPARE(window.RowsText(), shown ? QStringLiteral("1\tАнна\t14\t1:01") : QString());
    // A failed read is judged by day and size like a table. A late failure leaves the status at
    // loading; a fitting one replaces the status of the table just shown.
    window.ShowUnavailable(answeredDay, answeredSize);
    QCOMPARE(window.StatusText(), shown ? QStringLiteral("Нет связи с сервером таблицы") : QStringLiteral("Загрузка…"));
}

void TestDayTableWindow::daysGoBackButNeverPastToday()
{
    DayTableWindow window(5, Today);
    QSignalSpy asked(&window, &DayTableWindow::ReadWanted);
    QCOMPARE(window.SizeBox->currentData().toInt(), 5);
    QVERIFY(!window.NextButton->isEnabled());
    window.show();
    // Key presses and focus need an active window, so the test waits for it before sending any.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The arrows go to the days with the focus on the rows too.
    window.Rows->setFocus();

    // The window opens on today, so this first Right has nowhere to go and must not ask for
    // anything.
    QTest::keyClick(window.Rows, Qt::Key_Right);
    QTest::keyClick(window.Rows, Qt::Key_Left);
    QTest::keyClick(window.Rows, Qt::Key_Left);
    QVERIFY(window.NextButton->isEnabled());
    window.NextButton->click();
    window.PreviousButton->click();
    // Setting the index from code does not emit `activated`, which Qt keeps for a choice by the
    // user, so the signal is emitted by hand. Index 0 is size 3, as the requests below show.
    window.SizeBox->setCurrentIndex(0);
    emit window.SizeBox->activated(0);
    // The window is at today minus 2 here: the first Right reaches minus 1, the second today, and
    // the third must do nothing.
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, Qt::Key_Right);

    // Nine actions give seven requests: the first Right and the last one, both pressed on today,
    // leave no trace. The change of size keeps the day, so minus 2 appears twice in a row with
    // different sizes.
    QCOMPARE(Asked(asked),
             (QList<std::pair<QDate, int>>{{Today.addDays(-1), 5},
                                           {Today.addDays(-2), 5},
                                           {Today.addDays(-1), 5},
                                           {Today.addDays(-2), 5},
                                           {Today.addDays(-2), 3},
                                           {Today.addDays(-1), 3},
                                           {Today, 3}}));
    QCOMPARE(window.Day(), Today);
    QVERIFY(!window.NextButton->isEnabled());
}

void TestDayTableWindow::unavailableIsToldAndLoadingGivesWay()
{
    DayTableWindow window(3, Today);
    window.Read();
    window.ShowUnavailable(Today, 3);
    QCOMPARE(window.StatusText(), QStringLiteral("Нет связи с сервером таблицы"));
    QCOMPARE(window.RowsText(), QString());

    // Reading again after a failure has to replace the failure's message, and the table that
    // follows must be accepted as usual.
    window.Read();
    QCOMPARE(window.StatusText(), QStringLiteral("Загрузка…"));
    window.ShowTable(TableOf(Today, 3, 1, {Anna}, Anna));
    QCOMPARE(window.RowsText(), QStringLiteral("1\tАнна\t14\t1:01\tвы"));
}

void TestDayTableWindow::theOwnRowIsSpokenAsTheOwn()
{
    DayTableWindow window(4, Today);
    window.Read();
    window.ShowTable(TableOf(Today, 4, 2, {Anna, Boris}, Boris));
    // A screen reader gets the whole row as one sentence from a single cell, here the one with the
    // name.
    QCOMPARE(window.Rows->item(0, 1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Место 1: Анна, 14 ходов, 1:01"));
    QCOMPARE(window.Rows->item(1, 1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Место 2: Борис, 17 ходов, 1:42 — это вы"));
    // The own row is bold to the eye and has "это вы" in its spoken text, so neither way of
    // reading depends on the other.
    QVERIFY(window.Rows->item(1, 1)->font().bold());
    QVERIFY(!window.Rows->item(0, 1)->font().bold());
    // These controls must have a name to be spoken; on failure the message gives the class of the
    // one without it.
    for (QWidget* control : QList<QWidget*>{window.PreviousButton, window.NextButton, window.SizeBox, window.Rows})
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());

    QSignalSpy help(&window, &DayTableWindow::HelpRequested);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(help.size(), 1);
    QCOMPARE(help[0][0].toInt(), DayTableWindow::HelpContext);
}

void TestDayTableWindow::countsReadRight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("solvers");
    QTest::addColumn<QString>("moves");
    // Russian has three forms after a number, chosen by its last digits: 1 and 21 take the first,
    // 2 and 24 the second, 5 and 11 the third. 11 is here because it ends in 1 and still doesn't
    // take the first form. The verb changes too: "решил" for 1 and 21, "решили" for the rest.
    QTest::newRow("1") << 1 << QStringLiteral("Задачу решил 1 игрок") << QStringLiteral("1 ход");
    QTest::newRow("2") << 2 << QStringLiteral("Задачу решили 2 игрока") << QStringLiteral("2 хода");
    QTest::newRow("5") << 5 << QStringLiteral("Задачу решили 5 игроков") << QStringLiteral("5 ходов");
    QTest::newRow("11") << 11 << QStringLiteral("Задачу решили 11 игроков") << QStringLiteral("11 ходов");
    QTest::newRow("21") << 21 << QStringLiteral("Задачу решил 21 игрок") << QStringLiteral("21 ход");
    QTest::newRow("24") << 24 << QStringLiteral("Задачу решили 24 игрока") << QStringLiteral("24 хода");
}

void TestDayTableWindow::countsReadRight()
{
    QFETCH(int, count);
    QFETCH(QString, solvers);
    QFETCH(QString, moves);
    DayTableWindow window(4, Today);
    window.Read();
    // The same number serves as the count of solvers and as Anna's moves, so one table checks both
    // words.
    window.ShowTable(TableOf(Today, 4, count, {{1, QStringLiteral("Анна"), count, 61'000}}));
    QCOMPARE(window.StatusText(), solvers);
    QCOMPARE(window.Rows->item(0, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Место 1: Анна, %1, 1:01").arg(moves));
}

// The language changed with a table on show: the same rows, told in the new
// language; with the read still under way, still waiting for it.
void TestDayTableWindow::aLanguageChangeKeepsTheTable()
{
    // A failed comparison returns from the function at once. The guard puts Russian back even
    // then, since initTestCase won't run again for the tests that follow.
    const auto russianAgain = qScopeGuard([] { ApplyLanguage(Language::Russian); });
    DayTableWindow shown(4, Today);
    shown.Read();
    shown.ShowTable(TableOf(Today, 4, 2, {Anna, Boris}, Boris));
    // A second window whose read gets no answer until after the language change.
    DayTableWindow waiting(4, Today);
    QSignalSpy asked(&waiting, &DayTableWindow::ReadWanted);
    waiting.Read();

    ApplyLanguage(Language::English);
    // Runs the event loop until the title has changed, so the change may also arrive through an
    // event.
    QTRY_COMPARE(shown.windowTitle(), QStringLiteral("The day's table"));
    QCOMPARE(shown.StatusText(), QStringLiteral("Solved by 2 players"));
    // The names, moves and times stay as they were; only the mark of the own row is translated.
    QCOMPARE(shown.RowsText(), QStringLiteral("1\tАнна\t14\t1:01\n2\tБорис\t17\t1:42\tyou"));
    QCOMPARE(waiting.StatusText(), QStringLiteral("Loading…"));
    // Still the single request from before the change: a new language must not start another read,
    // and the answer to the first one must still fit.
    QCOMPARE(asked.size(), 1);
    waiting.ShowTable(TableOf(Today, 4, 1, {Anna}));
    QCOMPARE(waiting.StatusText(), QStringLiteral("Solved by 1 player"));
}

QTEST_MAIN(TestDayTableWindow)
#include "test_day_table_window.moc"
