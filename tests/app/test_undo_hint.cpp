#include "app/Form1.h"
#include "app/HintRunner.h"
#include "board/solver/SearchBudget.h"
#include "board/solver/Solver.h"
#include "board/view/BoardView.h"
#include "platform/AppError.h"
#include "scores/best/ResultsLocation.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRandom.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// The first hint of a size waits for its solver's tables: the 4×4 ones took 43 s
// in a sanitizer build beside another one, with room for twice that.
constexpr int HintWaitMs = 120000;

// Replays a fixed list of numbers: a real scramble, the same every time.
class ScriptedShuffle final : public RandomSource {
public:
    void Reseed() override { draws_ = 0; }
    int Below(int bound) override { return Values[draws_++ % Values.size()] % bound; }

private:
    static constexpr std::array<int, 9> Values{2, 1, 0, 5, 2, 2, 9, 0, 1};
    size_t draws_ = 0;
};

void ChooseSize(TForm1& form, int size)
{
    for (QAction* item : form.LevelItems()) {
        if (item->data().toInt() == size)
            item->trigger();
    }
}

// A game on a board that the shuffle left solved: its every step is ColumnUp on
// column 1, and its 10×N shifts of that one column turn it round ten times.
void StartGame(TForm1& form, int size)
{
    ChooseSize(form, size);
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
    form.N2->trigger();
    QVERIFY(form.State().InGame);
    QVERIFY(form.State().IsSolved());
}

BoardState Scrambled(int size)
{
    BoardState state;
    state.Reset(size);
    ScriptedShuffle shuffle;
    Putanica(size, shuffle, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
    return state;
}

// The actions of the tables: p a margin press (one cell), d a drag of two cells
// (one action), k a push of three cells; u and r the menu items.
Move Action(QChar letter)
{
    switch (letter.unicode()) {
    case 'p':
        return Move{ColumnDown, 1, 1};
    case 'd':
        return Move{RowRight, 0, 2};
    default:
        return Move{RowLeft, 2, 1};
    }
}

BoardState BoardAfter(const QString& made)
{
    BoardState state = Scrambled(5);
    for (QChar letter : made)
        ApplyMove(state, Action(letter));
    return state;
}

using Board = std::array<int, BoardCells>;

// A search that takes its time, as on a large board, and counts the searches started.
HintRunner::SolveFunction SlowSolver(std::atomic<int>& started)
{
    return [&started](int boardSize, const Board& board, const std::atomic<bool>& cancel) {
        ++started;
        for (int wait = 0; wait < 30 && !cancel; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Solve(boardSize, board, cancel);
    };
}

enum class Failure { GameError, StandardError, OutOfMemory, NotAnExceptionClass };

// A search that fails as `failure` says; with `whenCancelled`, only once the
// runner cancels it, as it does when the window goes.
HintRunner::SolveFunction FailingSolver(Failure failure, bool whenCancelled)
{
    return [failure, whenCancelled](int, const Board&, const std::atomic<bool>& cancel) -> Solution {
        while (whenCancelled && !cancel)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        switch (failure) {
        case Failure::GameError:
            throw AppError(QStringLiteral("Поиск не удался"));
        case Failure::StandardError:
            throw std::runtime_error("solver broke");
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        case Failure::NotAnExceptionClass:
            throw 42;
        }
        return {};
    };
}

// One press of H, as the keyboard delivers it: through the window's shortcuts,
// `repeat` set for the presses a held key repeats.
void PressH(TForm1& form, bool press, bool repeat)
{
    QTest::simulateEvent(&form, press, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), repeat);
}

// "Можно было за N ходов." with the word's form for N: ход after 1, 21, 31…;
// хода after 2–4, 22–24…; ходов after the rest, 11–14 among them.
QString FewestMovesInRussian(int n)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? "ходов"
        : last == 1                                     ? "ход"
        : (last >= 2 && last <= 4)                      ? "хода"
                                                        : "ходов";
    return QStringLiteral("Можно было за %1 %2.").arg(n).arg(QString::fromUtf8(word));
}

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestUndoHint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tablesOfEverySizeStartedAreMade();
    void init();
    void undoAndRedo_data();
    void undoAndRedo();
    void newBoardClearsTheHistory_data();
    void newBoardClearsTheHistory();
    void hintShowsTheWayBack_data();
    void hintShowsTheWayBack();
    void hintFollowsThePlayer();
    void hintsSolveEveryBoardSize_data();
    void hintsSolveEveryBoardSize();
    void heldHintKeyGivesOneHint_data();
    void heldHintKeyGivesOneHint();
    void failedSearchShowsItsError_data();
    void failedSearchShowsItsError();
    void gameWithAHintIsNotRecorded();
    void endOfGameTellsTheFewest_data();
    void endOfGameTellsTheFewest();
};

// The hints' searches go as far as a quiet machine takes them in their time,
// whatever the load: the same hints on every run.
void TestUndoHint::initTestCase()
{
    BoundSearchesByWork();
}

// A game of another size starting while the tables of the first are still being
// made: both sizes' tables are made, one after the other. First of the tests,
// so that no other has made them.
void TestUndoHint::tablesOfEverySizeStartedAreMade()
{
    // The 8×8 table takes more than half a second to make; a sanitizer build
    // takes seconds over the 7×7 one and minutes over the 8×8 one.
#ifdef PELMORA_SLOW_BUILD
    const int first = 7;
#else
    const int first = 8;
#endif
    const int second = first - 1;
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Tandrel/");
    const QStringList files{folder + QStringLiteral("solver-beam-%1x%1.bin").arg(first),
                            folder + QStringLiteral("solver-beam-%1x%1.bin").arg(second)};
    for (const QString& file : files)
        QFile::remove(file);
    HintRunner runner;
    runner.GameStarting(first);
    QTest::qWait(200);
    runner.GameStarting(second);
    for (const QString& file : files)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), HintWaitMs);
}

void TestUndoHint::init()
{
    QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
}

void TestUndoHint::undoAndRedo_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::newRow("nothing made") << ""
                                  << "" << 0 << false << false;
    QTest::newRow("undo with nothing to undo") << "uu"
                                               << "" << 0 << false << false;
    QTest::newRow("press undone") << "pu"
                                  << "" << 2 << false << true;
    QTest::newRow("drag undone as a whole") << "pdu"
                                            << "p" << 5 << true << true;
    QTest::newRow("drag undone and redone") << "dur"
                                            << "d" << 6 << true << false;
    QTest::newRow("two undone, one redone") << "pdkuur"
                                            << "pd" << 1 + 2 + 1 + 1 + 2 + 2 << true << true;
    QTest::newRow("new action drops the redo") << "pdukr"
                                               << "pk" << 1 + 2 + 2 + 1 << true << false;
    QTest::newRow("everything undone") << "pdkuuuu"
                                       << "" << 8 << false << true;
}

// A scrambled 5×5 game: every shift of an undo or redo counts as a move, the items follow
// what can be done.
void TestUndoHint::undoAndRedo()
{
    QFETCH(QString, actions);
    QFETCH(QString, made);
    QFETCH(int, moves);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);
    ScriptedDialogs dialogs;
    TForm1 form;
    ChooseSize(form, 5);
    form.SetRandomSource(std::make_unique<ScriptedShuffle>());
    form.N2->trigger();
    QCOMPARE(form.State().Board, Scrambled(5).Board);
    QVERIFY(!form.State().IsSolved());
    QVERIFY(!form.UndoItem->isEnabled());
    QVERIFY(!form.RedoItem->isEnabled());
    for (QChar letter : actions) {
        if (letter == 'u')
            form.UndoItem->trigger();
        else if (letter == 'r')
            form.RedoItem->trigger();
        else
            form.MakeMove(Action(letter));
    }
    QCOMPARE(form.State().Board, BoardAfter(made).Board);
    QCOMPARE(form.State().MoveCount, moves);
    QCOMPARE(form.UndoItem->isEnabled(), canUndo);
    QCOMPARE(form.RedoItem->isEnabled(), canRedo);
    QVERIFY(form.State().InGame);
    QVERIFY(dialogs.messages.isEmpty());
}

void TestUndoHint::newBoardClearsTheHistory_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("start") << 0;
    QTest::newRow("stop") << 1;
    QTest::newRow("level") << 2;
    QTest::newRow("picture") << 3;
}

void TestUndoHint::newBoardClearsTheHistory()
{
    QFETCH(int, command);
    ScriptedDialogs dialogs;
    TForm1 form;
    StartGame(form, 3);
    form.MakeMove(Action('p'));
    form.MakeMove(Action('d'));
    form.UndoItem->trigger();
    QVERIFY(form.UndoItem->isEnabled());
    QVERIFY(form.RedoItem->isEnabled());
    dialogs.messageAnswers = {MsgResult::Yes};
    LeaveTheGame(form, command);
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(!form.UndoItem->isEnabled());
    QVERIFY(!form.RedoItem->isEnabled());
    const auto board = form.State().Board;
    form.UndoItem->trigger();
    QCOMPARE(form.State().Board, board);
}

void TestUndoHint::hintShowsTheWayBack_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<Move>("move");
    QTest::newRow("3x3 row") << 3 << Move{RowLeft, 1, 1};
    QTest::newRow("4x4 column") << 4 << Move{ColumnUp, 3, 1};
    QTest::newRow("6x6 column") << 6 << Move{ColumnDown, 0, 1};
    QTest::newRow("9x9 row") << 9 << Move{RowRight, 8, 1};
}

// A board one shift from solved: the hint is that shift's inverse, shown in the
// margin for a while and gone once the move is made.
void TestUndoHint::hintShowsTheWayBack()
{
    QFETCH(int, size);
    QFETCH(Move, move);
    ScriptedDialogs dialogs;
    TForm1 form;
    StartGame(form, size);
    form.MakeMove(move);
    QVERIFY(!form.PaintBox->Hint());
    form.HintItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
    QCOMPARE(*form.PaintBox->Hint(), Inverse(move));
    QVERIFY(form.HintUsed());
    // Shown for a second and a half; then gone, however late the timer's turn.
    QTRY_VERIFY_WITH_TIMEOUT(!form.PaintBox->Hint().has_value(), 15000);

    form.HintItem->trigger();
    QVERIFY(form.PaintBox->Hint().has_value());
    form.MakeMove(Inverse(move));
    QVERIFY(!form.PaintBox->Hint().has_value());
    QVERIFY(form.State().IsSolved());
}

// Pressing H again shows the following step once the shown one was made; a move
// of the player's own makes a new search, whose answer fits the new board.
void TestUndoHint::hintFollowsThePlayer()
{
    ScriptedDialogs dialogs;
    TForm1 form;
    StartGame(form, 5);
    form.MakeMove(Move{ColumnUp, 2, 1});
    form.MakeMove(Move{RowLeft, 4, 2});
    form.HintItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
    const Move first = *form.PaintBox->Hint();
    QCOMPARE(first.cells, 1);
    form.MakeMove(first);
    form.HintItem->trigger();
    QVERIFY2(form.PaintBox->Hint().has_value(), "the next step comes without a new search");
    QVERIFY(!form.HintSearching());
    form.MakeMove(*form.PaintBox->Hint());

    form.MakeMove(Move{ColumnDown, 0, 1});
    form.HintItem->trigger();
    QVERIFY(!form.PaintBox->Hint().has_value());
    QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
    for (int guard = 0; guard < 20 && !form.State().IsSolved(); ++guard) {
        form.HintItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
        form.MakeMove(*form.PaintBox->Hint());
        QVERIFY(!form.PaintBox->Hint().has_value());
    }
    QVERIFY(form.State().IsSolved());
    QVERIFY(!form.State().InGame);
}

void TestUndoHint::hintsSolveEveryBoardSize_data()
{
    QTest::addColumn<int>("size");
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size)
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

// Every size a stored level builds, the menu's and those beyond it: a scrambled
// game played by its hints alone ends solved, with no error on the way. A 1×1
// board is never out of place, so it has no hint to give.
void TestUndoHint::hintsSolveEveryBoardSize()
{
    QFETCH(int, size);
    RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), size);
    ScriptedDialogs dialogs;
    TForm1 form;
    QCOMPARE(form.State().BoardSize, size);
    form.SetRandomSource(std::make_unique<SeededRandom>(2024));
    form.N2->trigger();
    QCOMPARE(form.State().Board, GameShuffle(size, 2024).Board);
    if (size == 1) {
        form.HintItem->trigger();
        QVERIFY(!form.HintSearching());
        QVERIFY(!form.PaintBox->Hint().has_value());
        QVERIFY(dialogs.messages.isEmpty());
        return;
    }
    QVERIFY(!form.State().IsSolved());
    for (int step = 0; step < 100 * size * size && !form.State().IsSolved(); ++step) {
        form.HintItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
        form.MakeMove(*form.PaintBox->Hint());
    }
    QVERIFY(form.State().IsSolved());
    QVERIFY(!form.State().InGame);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, MsgIcon::Information);
}

void TestUndoHint::heldHintKeyGivesOneHint_data()
{
    QTest::addColumn<bool>("autoRepeat");
    QTest::newRow("H held down") << true;
    QTest::newRow("H pressed again and again") << false;
}

// H pressed on a 9×9 board and kept coming, as a held key repeats it, while the
// search runs: the one search runs to its end and its hint is shown.
void TestUndoHint::heldHintKeyGivesOneHint()
{
    QFETCH(bool, autoRepeat);
    std::atomic<int> started{0};
    ScriptedDialogs dialogs;
    TForm1 form;
    ChooseSize(form, 9);
    form.SetRandomSource(std::make_unique<ScriptedShuffle>());
    form.N2->trigger();
    auto* runner = form.findChild<HintRunner*>();
    runner->SetSolver(SlowSolver(started));
    int hints = 0;
    connect(runner, &HintRunner::Solved, this, [&hints] { ++hints; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    PressH(form, true, false);
    QElapsedTimer held;
    held.start();
    while (!form.PaintBox->Hint().has_value() && held.elapsed() < HintWaitMs) {
        QTest::qWait(30);
        PressH(form, false, autoRepeat);
        PressH(form, true, autoRepeat);
    }
    PressH(form, false, false);
    QVERIFY(form.PaintBox->Hint().has_value());
    QCOMPARE(started.load(), 1);
    QCOMPARE(hints, 1);
    QVERIFY(dialogs.messages.isEmpty());
}

void TestUndoHint::failedSearchShowsItsError_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("whileClosing");
    QTest::addColumn<QString>("text");
    QTest::newRow("game's own error") << Failure::GameError << false << "Поиск не удался";
    QTest::newRow("standard error") << Failure::StandardError << false << "solver broke";
    QTest::newRow("out of memory") << Failure::OutOfMemory << false << "Out of memory";
    QTest::newRow("not an exception class") << Failure::NotAnExceptionClass << false << "Unknown error";
    QTest::newRow("game's own error while the window goes") << Failure::GameError << true << "";
    QTest::newRow("out of memory while the window goes") << Failure::OutOfMemory << true << "";
}

// A search that throws: its text comes up in the error box, a new H searches
// again, and the window still closes and goes as usual, also while the failing
// search is under way.
void TestUndoHint::failedSearchShowsItsError()
{
    QFETCH(Failure, failure);
    QFETCH(bool, whileClosing);
    QFETCH(QString, text);
    ScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>();
    StartGame(*form, 4);
    form->MakeMove(Move{RowLeft, 1, 1});
    form->findChild<HintRunner*>()->SetSolver(FailingSolver(failure, whileClosing));
    form->HintItem->trigger();
    if (whileClosing) {
        QVERIFY(form->close());
        form.reset();
        QVERIFY(dialogs.messages.isEmpty());
        return;
    }
    QTRY_COMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, ErrorBoxText(text));
    QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
    QVERIFY(!form->HintSearching());
    QVERIFY(!form->PaintBox->Hint().has_value());
    form->HintItem->trigger();
    QTRY_COMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[1].text, ErrorBoxText(text));
    QVERIFY(form->close());
    form.reset();
    QCOMPARE(dialogs.messages.size(), 2);
}

// Solved with a hint: the message says so in a second line, no name is asked, no
// table is shown and the results file stays as it was.
void TestUndoHint::gameWithAHintIsNotRecorded()
{
    const QString results = BestResultsPath(QStringLiteral("pelmora.ini"));
    QDir().mkpath(QFileInfo(results).absolutePath());
    const QByteArray before = "[3]\r\n1=Аня\r\n1_=000004\r\n";
    {
        QFile file(results);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    ScriptedDialogs dialogs;
    TForm1 form;
    StartGame(form, 3);
    form.MakeMove(Move{ColumnDown, 1, 1});
    form.MakeMove(Move{RowRight, 2, 1});
    QVERIFY(!form.HintUsed());
    form.HintItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), HintWaitMs);
    QVERIFY(form.HintUsed());
    form.MakeMove(Move{RowLeft, 2, 1});
    form.MakeMove(Move{ColumnUp, 1, 1});

    QVERIFY(!form.State().InGame);
    QCOMPARE(dialogs.messages.size(), 1);
    // The time between the two lines is the clock's and may have ticked.
    const QStringList lines = dialogs.messages[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Картинка собрана за 4 перемещений!"));
    QVERIFY(lines[1].startsWith(QStringLiteral("Время: ")));
    QCOMPARE(lines[2], QStringLiteral("С подсказкой — результат не записан."));
    QCOMPARE(dialogs.messages[0].icon, MsgIcon::Information);
    QVERIFY(dialogs.inputs.isEmpty());
    QCOMPARE(dialogs.modalCount, 0);
    QFile file(results);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    // The next game starts without the mark.
    form.N2->trigger();
    QVERIFY(!form.HintUsed());
}

void TestUndoHint::endOfGameTellsTheFewest_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("told");
    QTest::newRow("3x3") << 3 << true;
    QTest::newRow("4x4") << 4 << true;
    QTest::newRow("5x5: nothing claimed") << 5 << false;
}

// A real shuffle solved by the solver's own moves: at 3×3 and 4×4 the message
// ends with the fewest shifts for that shuffle.
void TestUndoHint::endOfGameTellsTheFewest()
{
    QFETCH(int, size);
    QFETCH(bool, told);
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("Аня")};
    // In Russian, as the game starts in a Russian system.
    ApplyLanguage(Language::Russian);
    TForm1 form;
    ChooseSize(form, size);
    form.SetRandomSource(std::make_unique<ScriptedShuffle>());
    form.N2->trigger();
    QVERIFY(!form.State().IsSolved());
    const std::atomic<bool> cancel{false};
    const Solution solution = Solve(size, form.State().Board, cancel);
    QCOMPARE(solution.optimal, told);
    if (told)
        QTRY_COMPARE_WITH_TIMEOUT(form.ShuffleFewest(), std::optional(ShiftCount(solution.moves)), 10000);
    else
        QCOMPARE(form.ShuffleFewest(), std::nullopt);
    for (const Move& move : solution.moves)
        form.MakeMove(move);
    QVERIFY(!form.State().InGame);
    QVERIFY(!dialogs.messages.isEmpty());
    const QStringList lines = dialogs.messages[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), told ? 3 : 2);
    if (told)
        QCOMPARE(lines[2], FewestMovesInRussian(ShiftCount(solution.moves)));
}

QTEST_MAIN(TestUndoHint)
#include "test_undo_hint.moc"
