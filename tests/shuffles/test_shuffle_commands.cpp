/*
 * Drives the main window through the commands that start, repeat and show shuffles, with scripted
 * answers in place of the dialogs. Expected boards do not come from the window: helpers run the
 * shuffle generator from a size and seed and apply its shifts to a fresh board. A test queues its
 * answers before the command that asks for them, then checks the game state and the counts of
 * messages, input boxes and modal dialogs. Games are won by taking the shuffle back. The settings
 * store and results file lie on disk and are shared by the tests, so they are reset for each one.
 */
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "app/PlayInput.h"
#include "board/game/Move.h"
#include "board/shuffle/DailyPuzzle.h"
#include "board/view/BoardView.h"
#include "history/GameJournal.h"
#include "platform/store/DataFolders.h"
#include "scores/best/ResultsLocation.h"
#include "scores/journal/Journal.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "shuffles/ShuffleCodeDialog.h"
#include "shuffles/ShuffleCommands.h"
#include "shuffles/StartRequest.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/util/RefusedWrites.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// What a shuffle command does to a drag under way.
enum class DragCut { CodePlayed, PlayedAgain, PuzzleOfTheDay, CodeShown };

} // namespace

// QTest columns keep their values in a QVariant-like form that needs the type registered. The
// macro specializes a Qt template and must stand at global scope, which is why the unnamed
// namespace is closed here and opened again below.
Q_DECLARE_METATYPE(StartRequest::Game)
Q_DECLARE_METATYPE(DragCut)

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString LevelValue = QStringLiteral("Уровень");
// A code and the Shuffle after it are one pair: tests start a game by the text and compare it with
// the size and seed. Changing one of them means changing the other.
const QString FiveCode = QStringLiteral("5-4HMA-SW9S");
const Shuffle Five{5, 0x123456789};
const QString ThreeCode = QStringLiteral("3-0000-001N");
const Shuffle Three{3, 1};

// Tests compare the bytes of this file before and after a command to show that no setting was
// written.
QString StorePath()
{
    return SettingsFolder() + QStringLiteral("registry.reg");
}

// A file that is missing or cannot be opened gives an empty array, the same as an empty file. A
// test that compares two readings should therefore first make sure that the earlier one has
// content.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ResultsPath()
{
    return BestResultsPath(QStringLiteral("pelmora.ini"));
}

// The shifts of the shuffle of `shuffle`, in order.
std::vector<Move> ShuffleMoves(const Shuffle& shuffle)
{
    std::vector<Move> moves;
    // The generator is seeded anew on each call, so the same shuffle gives the same list of shifts
    // however often it is asked for.
    ShuffleRandom random(shuffle.seed);
    Putanica(shuffle.size, random, [&](int kind, int col, int row) {
        // A column shift is told by its column and a row shift by its row; the other coordinate is
        // dropped. ColumnUp at col 2, row 0 becomes {ColumnUp, 2, 1}, a shift of column 2 by one
        // tile.
        moves.push_back({ShiftKind(kind), kind == ColumnUp || kind == ColumnDown ? col : row, 1});
    });
    return moves;
}

BoardState ShuffledBoard(const Shuffle& shuffle)
{
    BoardState board;
    // Reset comes first because the shifts are relative: they give the right board only when
    // applied in order to the starting position of this size.
    board.Reset(shuffle.size);
    for (const Move& move : ShuffleMoves(shuffle))
        ApplyMove(board, move);
    return board;
}

// Solves the game of `shuffle` by taking its shifts back, the last first.
void SolveByUndoingTheShuffle(TForm1& form, const Shuffle& shuffle)
{
    // The game must stand at its shuffled start, with no moves made. Shifts A, B, C are then
    // undone as C, B, A, each inverted.
    const std::vector<Move> moves = ShuffleMoves(shuffle);
    // The board can be solved before the list runs out, for instance when the first shifts of the
    // shuffle cancel each other. The game ends there, and the InGame test keeps further moves from
    // being made on a finished game.
    for (auto move = moves.rbegin(); move != moves.rend() && form.State().InGame; ++move)
        form.MakeMove(Inverse(*move));
}

// The lines of a message, less the fewest-moves line a 3 x 3 or 4 x 4 game adds
// once the solver's worker has counted them (the hint tests check that line).
QStringList Lines(const QString& text)
{
    // Messages separate their lines with a carriage return. Whether the fewest-moves line is
    // present depends on timing, so it is taken out before tests pick lines by position or compare
    // the whole list.
    QStringList lines = text.split(QLatin1Char('\r'));
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Можно было за ")); });
    return lines;
}

} // namespace

// The commands of shuffles played again and shared: codes, "Сыграть это
// перемешивание снова", the puzzle of the day, and the command line.
class TestShuffleCommands : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well. With the results file gone, a test that finds one
    // afterwards knows that its own game wrote it.
    void init()
    {
        FreshWindowSettings();
        QFile::remove(ResultsPath());
    }

    void cleanup() { QFile::remove(ResultsPath()); }

    // Every Start has a seed of its own, and its board is that seed's shuffle.
    void startShufflesFromAFreshSeed()
    {
        // Declared before the window and so destroyed after it, which keeps the scripted dialogs
        // in place for the window's whole life. The other tests keep the same order.
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(!form.CurrentShuffle());
        QVERIFY(!form.ShowCodeItem->isEnabled());
        QVERIFY(!form.PlayAgainItem->isEnabled());
        QSet<ShuffleSeed> seeds;
        for (int game = 0; game < 3; ++game) {
            // Assigned in each round, not appended, so an answer that the first round has no use
            // for does not pile up. From the second round on a game is already under way when the
            // command comes.
            dialogs.messageAnswers = {MsgResult::Yes};
            form.N2->trigger();
            QVERIFY(form.State().InGame);
            const std::optional<Shuffle> shuffle = form.CurrentShuffle();
            QVERIFY(shuffle);
            QCOMPARE(shuffle->size, 3);
            // Repeating the shuffle from the reported seed must give the board in play; this ties
            // CurrentShuffle to what the player sees.
            QCOMPARE(form.State().Board, ShuffledBoard(*shuffle).Board);
            seeds.insert(shuffle->seed);
        }
        // A set drops duplicates, so a size of 3 means that no seed was used twice.
        QCOMPARE(seeds.size(), 3);
        QVERIFY(form.ShowCodeItem->isEnabled());
        QVERIFY(form.PlayAgainItem->isEnabled());
        // The window was never shown, so isVisible would be false whatever the label's state.
        // isVisibleTo tells whether the label would appear if the window did.
        QVERIFY(!form.DailyLabel->isVisibleTo(&form));
    }

    void menuItems()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        const QList<QAction*> items = form.N1->actions();
        // Between the hint and "Анимация", so the items counted from either end
        // of the menu keep their places.
        QVERIFY(items.indexOf(form.HintItem) < items.indexOf(form.DailyItem));
        // The four items stand together in a fixed order: daily puzzle, play a code, play again,
        // show the code.
        QCOMPARE(items.indexOf(form.PlayCodeItem), items.indexOf(form.DailyItem) + 1);
        QCOMPARE(items.indexOf(form.PlayAgainItem), items.indexOf(form.DailyItem) + 2);
        QCOMPARE(items.indexOf(form.ShowCodeItem), items.indexOf(form.DailyItem) + 3);
        QVERIFY(items.indexOf(form.ShowCodeItem) < items.indexOf(form.AnimationItem));
        QCOMPARE(form.DailyItem->text(), QStringLiteral("Задача дня"));
        QCOMPARE(form.PlayCodeItem->text(), QStringLiteral("Играть по коду…"));
        QCOMPARE(form.PlayAgainItem->text(), QStringLiteral("Сыграть это перемешивание снова"));
        QCOMPARE(form.ShowCodeItem->text(), QStringLiteral("Код перемешивания…"));

        // A failed comparison returns from the function at once. The guard restores Russian even
        // then, since later tests compare Russian texts.
        const auto russianAgain = qScopeGuard([] { ApplyLanguage(Language::Russian); });
        ApplyLanguage(Language::English);
        // The first text is waited for while events are processed, as the menu may be translated
        // only then. The rest are compared without waiting, so they have to change in the same
        // pass.
        QTRY_COMPARE(form.DailyItem->text(), QStringLiteral("Puzzle of the day"));
        QCOMPARE(form.PlayCodeItem->text(), QStringLiteral("Play a code…"));
        QCOMPARE(form.PlayAgainItem->text(), QStringLiteral("Play this shuffle again"));
        QCOMPARE(form.ShowCodeItem->text(), QStringLiteral("Shuffle code…"));
        QCOMPARE(form.DailyLabel->text(), QStringLiteral("Puzzle of the day"));
    }

    // A bad code is told with what is wrong and changes nothing; a good one
    // starts its shuffle at its size.
    void playByCode_data()
    {
        // An empty problem marks a row whose code is good; otherwise it is the second line of the
        // expected warning.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("good") << FiveCode << QString();
        // Letter case and dashes do not matter and the letter O is read as zero, so 3ooooOO1n
        // stands for 3-0000-001N.
        QTest::newRow("small letters, no dashes, O for 0") << QStringLiteral("3ooooOO1n") << QString();
        // Dashes are not counted: 5, 4HMA and SW9 make 1 + 4 + 3 = 8 characters where 9 are
        // needed.
        QTest::newRow("too short")
            << QStringLiteral("5-4HMA-SW9")
            << QStringLiteral("В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их 8.");
        QTest::newRow("size") << QStringLiteral("1-4HMA-SW9S")
                              << QStringLiteral("Код начинается с размера поля, цифры от 3 до 9, а не с «1».");
        // SW9S has become WS9S. Length and characters are still valid, so the mistake shows only
        // because the code no longer agrees with itself.
        QTest::newRow("two swapped")
            << QStringLiteral("5-4HMA-WS9S")
            << QStringLiteral("Код не сходится: в нём опечатка — неверный знак или два соседних знака переставлены.");
    }

    void playByCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        ScriptedDialogs dialogs;
        TForm1 form;
        const QSize window = form.size();
        // Taken after the window is built, so anything it stores while opening does not count as a
        // change made by the command.
        const QByteArray stored = ReadFile(StorePath());
        dialogs.inputAnswers = {typed};
        form.PlayCodeItem->trigger();
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.inputs[0].caption, QStringLiteral("Играть по коду"));
        QCOMPARE(dialogs.inputs[0].prompt, QStringLiteral("Код перемешивания, например 5-4HMA-SW9S:"));
        QCOMPARE(dialogs.inputs[0].defaultText, QString());
        // A refused code must leave the whole window as it opened: no game, a solved 3 x 3 board,
        // the same window size, no current shuffle and the same stored settings.
        if (!problem.isEmpty()) {
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Код «%1» не подходит.\r").arg(typed) + problem);
            QCOMPARE(dialogs.messages[0].icon, MsgIcon::Warning);
            QVERIFY(!form.State().InGame);
            QVERIFY(form.State().IsSolved());
            QCOMPARE(form.State().BoardSize, 3);
            QCOMPARE(form.size(), window);
            QVERIFY(!form.CurrentShuffle());
            QCOMPARE(ReadFile(StorePath()), stored);
            return;
        }
        // value() throws if the text is not a valid code, so a row with a broken code and no
        // problem text cannot pass unnoticed.
        const Shuffle expected = ReadShuffleCode(typed).shuffle.value();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(expected));
        QCOMPARE(form.State().BoardSize, expected.size);
        QCOMPARE(form.State().Board, ShuffledBoard(expected).Board);
        QCOMPARE(form.PaintBox->BoardSize(), expected.size);
        // At size 3, the size the window opened with, the level is expected to read as 0, which is
        // also the default passed here. For the code of size 5 it must read 5.
        QCOMPARE(RegReadInteger(Section, LevelValue, 0), expected.size == 3 ? 0 : expected.size);
        // Looks at all level items, so an old check mark left beside the new one would be found
        // too.
        for (QAction* item : form.LevelItems())
            QCOMPARE(item->isChecked(), item->data().toInt() == expected.size);
    }

    void cancelledCodeBoxDoesNothing()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        // One answer for each of the two calls: nullopt is a cancelled box, the blanks are a box
        // confirmed without a code. Neither is treated as a bad code, so no warning follows.
        dialogs.inputAnswers = {std::nullopt, QStringLiteral("  ")};
        ShuffleCommands::PlayByCode(form);
        ShuffleCommands::PlayByCode(form);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!form.State().InGame);
    }

    // A code during a game asks first, as Start does; "No" leaves the game.
    void codeDuringAGameAsks()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ShuffleCommands::PlayCode(form, ThreeCode);
        form.MakeMove(Move{RowLeft, 0, 1});
        // A copy, so later changes in the window do not reach it.
        const BoardState before = form.State();

        dialogs.messageAnswers = {MsgResult::No};
        ShuffleCommands::PlayCode(form, FiveCode);
        // Exactly one message in all also shows that the first PlayCode, with no game under way,
        // asked nothing.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Игра не закончена,\rВы хотите начать другую игру ?"));
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(form.State().Board, before.Board);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.State().BoardSize, 3);
        QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(Three));

        // The same command with the other answer, which shows that the refusal above left the
        // window able to start a new game.
        dialogs.messageAnswers = {MsgResult::Yes};
        ShuffleCommands::PlayCode(form, FiveCode);
        QCOMPARE(form.State().BoardSize, 5);
        QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(form.State().InGame);
    }

    // A code whose size cannot be stored changes nothing, like the level command.
    void refusedLevelWriteChangesNothing()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ShuffleCommands::PlayCode(form, ThreeCode);
        form.MakeMove(Move{RowLeft, 0, 1});
        const BoardState before = form.State();
        const QSize window = form.size();
        // Read before writes are refused, as the reference for the last comparison.
        const QByteArray stored = ReadFile(StorePath());
        dialogs.messageAnswers = {MsgResult::Yes};
        // The journal shares the folder: it writes what it has before every write is refused.
        form.Journal()->WaitUntilWritten();
        {
            // Writes are refused until the closing brace destroys this object. The checks after
            // the block then run with the folder back to normal.
            const RefusedWrites refused(QDir(SettingsFolder()).absolutePath());
            // The command runs from the event loop that QTRY_COMPARE turns while it waits. Its
            // first message is the question about the unfinished game, answered Yes, and the
            // second is the error about the refused write.
            QTimer::singleShot(0, &form, [&] {
                dialogs.inputAnswers = {FiveCode};
                form.PlayCodeItem->trigger();
            });
            QTRY_COMPARE(dialogs.messages.size(), 2);
        }
        QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().BoardSize, 3);
        QCOMPARE(form.State().Board, before.Board);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.size(), window);
        QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(Three));
        // The level menu must still mark 3 x 3: a check mark moved before the write failed would
        // stay on the wrong size.
        QVERIFY(form.N331->isChecked());
        QCOMPARE(ReadFile(StorePath()), stored);
    }

    // The same shuffle again, from its start, at its own size even after a level
    // change, and after a game that ended.
    void playTheShuffleAgain()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ShuffleCommands::PlayCode(form, FiveCode);
        // One move takes the board away from its start, so the comparison below fails unless the
        // shuffle is really set up again.
        form.MakeMove(Move{ColumnUp, 2, 1});
        dialogs.messageAnswers = {MsgResult::Yes};
        form.PlayAgainItem->trigger();
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Игра не закончена,\rВы хотите начать игру заново?"));
        QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(form.State().InGame);

        // This Yes lets the level change drop the running game. Playing again afterwards gets no
        // scripted answer, because no game is in progress by then.
        dialogs.messageAnswers = {MsgResult::Yes};
        form.N441->trigger();
        QCOMPARE(form.State().BoardSize, 4);
        QVERIFY(!form.State().InGame);
        form.PlayAgainItem->trigger();
        // The shuffle keeps its own size: the board goes from 4 back to 5, and the menu and the
        // stored level follow it.
        QCOMPARE(form.State().BoardSize, 5);
        QVERIFY(form.N551->isChecked());
        QCOMPARE(RegReadInteger(Section, LevelValue, 0), 5);
        QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);

        // The name for the results table, asked for when the game is solved.
        dialogs.inputAnswers = {QStringLiteral("Ира")};
        SolveByUndoingTheShuffle(form, Five);
        QVERIFY(!form.State().InGame);
        form.PlayAgainItem->trigger();
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);
    }

    // The end-of-game message names the code on a line of its own, the puzzle of
    // the day its day as well; the result is ranked as any other.
    void endOfGameMessageNamesTheShuffle_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::newRow("code") << false;
        QTest::newRow("puzzle of the day") << true;
    }

    void endOfGameMessageNamesTheShuffle()
    {
        QFETCH(bool, daily);
        ScriptedDialogs dialogs;
        TForm1 form;
        // Taken before the game starts, for both the expected seed and the date in the message.
        const QDate day = DailyPuzzleDay();
        if (daily)
            ShuffleCommands::PlayDailyPuzzle(form);
        else
            ShuffleCommands::PlayCode(form, ThreeCode);
        const Shuffle shuffle = form.CurrentShuffle().value();
        // The seed of the day depends on the board size as well as the date; the window is at 3 x
        // 3 here, hence the 3 in both places.
        QCOMPARE(shuffle, daily ? Shuffle({3, DailySeed(day, 3)}) : Three);
        QCOMPARE(form.DailyLabel->isVisibleTo(&form), daily);
        if (daily)
            QCOMPARE(form.DailyLabel->text(), QStringLiteral("Задача дня"));

        dialogs.inputAnswers = {QStringLiteral("Ира")};
        SolveByUndoingTheShuffle(form, shuffle);
        QVERIFY(!form.State().InGame);
        QVERIFY(!form.DailyLabel->isVisibleTo(&form));
        QCOMPARE(dialogs.messages.size(), 1);
        // The first two lines are taken over from the message itself and so are not judged here.
        // What is checked is that the lines added below follow them and that nothing comes after:
        // three lines for a code, four for the puzzle of the day.
        QStringList expected = Lines(dialogs.messages[0].text).mid(0, 2);
        if (daily)
            expected.append(QStringLiteral("Задача дня за ") + day.toString(QStringLiteral("dd.MM.yyyy")));
        expected.append(QStringLiteral("Код перемешивания: ") + ShuffleCodeText(shuffle));
        QCOMPARE(Lines(dialogs.messages[0].text), expected);
        // A ranked game asks for one name and opens one modal dialog, the table. The file exists
        // because this game was entered.
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.modalCount, 1);
        QVERIFY(QFile::exists(ResultsPath()));
    }

    // The puzzle of the day is marked while it is played and stops being marked
    // whatever ends it; playing it again is the day's puzzle again.
    void puzzleOfTheDayMark()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        // The window is on screen, so isVisible can be used directly in this test.
        QVERIFY(ShowOnScreen(form));
        form.DailyItem->trigger();
        QVERIFY(form.DailyLabel->isVisible());
        dialogs.messageAnswers = {MsgResult::Yes};
        form.N3->trigger();
        QVERIFY(!form.DailyLabel->isVisible());
        // The mark returns although the game had been ended in between, so the day has to be
        // remembered together with the shuffle.
        form.PlayAgainItem->trigger();
        QVERIFY(form.DailyLabel->isVisible());
        dialogs.messageAnswers = {MsgResult::Yes};
        form.N2->trigger();
        QVERIFY(!form.DailyLabel->isVisible());
        dialogs.messageAnswers = {MsgResult::Yes};
        form.DailyItem->trigger();
        dialogs.messageAnswers = {MsgResult::Yes};
        form.N19->trigger();
        QVERIFY(!form.DailyLabel->isVisible());
    }

    // A shuffle this player has played before is played as usual, but its result
    // is not entered: one message, no name box, no table, the file untouched.
    void aShufflePlayedBeforeIsNotRanked()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QList<Shuffle> asked;
        QList<Shuffle> played;
        // Stands in for the journal: it answers false the first time a shuffle is seen and true
        // from then on, and notes each question. Three gives false, then true; Five later gives
        // false.
        form.SetPlayedBeforeCheck([&](const Shuffle& shuffle) {
            asked.append(shuffle);
            const bool before = played.contains(shuffle);
            played.append(shuffle);
            return before;
        });
        ShuffleCommands::PlayCode(form, ThreeCode);
        // The question is put when the game starts, before any move. Asked at the end, the game
        // itself could already count as played.
        QCOMPARE(asked, QList<Shuffle>{Three});
        dialogs.inputAnswers = {QStringLiteral("Ира")};
        SolveByUndoingTheShuffle(form, Three);
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.modalCount, 1);
        const QByteArray results = ReadFile(ResultsPath());
        // An empty array would also mean a missing file, and the later comparison would then prove
        // nothing.
        QVERIFY(!results.isEmpty());

        form.PlayAgainItem->trigger();
        QCOMPARE(asked.size(), 2);
        // No new name is scripted, since this result must not bring up the name box.
        SolveByUndoingTheShuffle(form, Three);
        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(Lines(dialogs.messages[1].text).last(),
                 QStringLiteral("Это перемешивание уже было сыграно — результат не записан."));
        // The code still has its place as the third line, with the note about the unranked result
        // after it. value() gives an empty string for a shorter list, so a missing line fails the
        // comparison instead of indexing past the end.
        QCOMPARE(Lines(dialogs.messages[1].text).value(2), QStringLiteral("Код перемешивания: ") + ThreeCode);
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(ReadFile(ResultsPath()), results);

        // A new shuffle is ranked again.
        dialogs.messageAnswers = {};
        // The game before this one has ended, so starting a new code needs no Yes, just a name for
        // the table.
        dialogs.inputAnswers = {QStringLiteral("Ира")};
        ShuffleCommands::PlayCode(form, FiveCode);
        SolveByUndoingTheShuffle(form, Five);
        QCOMPARE(dialogs.inputs.size(), 2);
        QCOMPARE(dialogs.modalCount, 2);
    }

    // The window asks its journal: a shuffle is played before once a game of it
    // has started, in this run (its row perhaps still being written) or an
    // earlier one.
    void theJournalTellsAShufflePlayedBefore()
    {
        ScriptedDialogs dialogs;
        const QString unranked = QStringLiteral("Это перемешивание уже было сыграно — результат не записан.");
        {
            TForm1 form;
            dialogs.inputAnswers = {QStringLiteral("Ира")};
            ShuffleCommands::PlayCode(form, ThreeCode);
            SolveByUndoingTheShuffle(form, Three);
            QCOMPARE(dialogs.inputs.size(), 1);
            // The second game starts right after the first in the same window, so the journal must
            // recognise a shuffle whose row may not have been written yet.
            form.PlayAgainItem->trigger();
            SolveByUndoingTheShuffle(form, Three);
            QCOMPARE(dialogs.inputs.size(), 1);
            QCOMPARE(Lines(dialogs.messages.last().text).last(), unranked);
        }
        // Read once the first window is destroyed. The next window plays the part of a later run
        // and knows of the earlier games through the journal alone.
        const QByteArray results = ReadFile(ResultsPath());
        TForm1 form;
        ShuffleCommands::PlayCode(form, ThreeCode);
        SolveByUndoingTheShuffle(form, Three);
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(Lines(dialogs.messages.last().text).last(), unranked);
        QCOMPARE(ReadFile(ResultsPath()), results);
        dialogs.inputAnswers = {QStringLiteral("Ира")};
        ShuffleCommands::PlayCode(form, FiveCode);
        SolveByUndoingTheShuffle(form, Five);
        QCOMPARE(dialogs.inputs.size(), 2);
        const QList<JournalGame> games = form.Journal()->Reader()->AllGames();
        // Three was played twice in the first window and once in this one, then Five once: four
        // games, oldest first. Unranked games are in the journal too, although the results file
        // leaves them out.
        QCOMPARE(games.size(), 4);
        QCOMPARE(games[0].shuffleSeed, std::optional<std::uint64_t>(Three.seed));
        QCOMPARE(games[3].shuffleSeed, std::optional<std::uint64_t>(Five.seed));
        QCOMPARE(games[3].size, Five.size);
    }

    void showTheCode()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ShuffleCommands::PlayCode(form, FiveCode);
        QString shown;
        QString heading;
        // Called for the modal dialog that the command opens. The code is copied out and compared
        // afterwards, because a failed comparison in here leaves just the lambda and not the test.
        dialogs.onModal = [&](QDialog& dialog) {
            // A cast to a reference throws if some other dialog was opened, so the members below
            // are those of the right class.
            auto& codeDialog = dynamic_cast<ShuffleCodeDialog&>(dialog);
            QCOMPARE(codeDialog.windowTitle(), QStringLiteral("Код перемешивания"));
            shown = codeDialog.CodeBox->text();
            QVERIFY(codeDialog.CodeBox->isReadOnly());
            QCOMPARE(codeDialog.CopyButton->text(), QStringLiteral("Копировать"));
            // Emptied first, so the text found later must have come from the button.
            QGuiApplication::clipboard()->clear();
            codeDialog.CopyButton->click();
        };
        form.ShowCodeItem->trigger();
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(shown, FiveCode);
        QCOMPARE(QGuiApplication::clipboard()->text(), FiveCode);
        // Showing the code leaves the game alone.
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A stored level outside the menu plays as usual, but a code names only the
    // menu's sizes.
    void aBoardWithoutACode()
    {
        // Stored before the window is built, because the window takes its board size from this
        // value when it opens.
        RegWriteString(Section, LevelValue, QStringLiteral("12"));
        ScriptedDialogs dialogs;
        TForm1 form;
        form.N2Click();
        QCOMPARE(form.CurrentShuffle()->size, 12);
        ShuffleCommands::ShowShuffleCode(form);
        // The explanation is a plain message; the code's own dialog must not open with nothing to
        // show.
        QCOMPARE(dialogs.modalCount, 0);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("У игры на поле 12 х 12 нет кода: коды есть у полей от 3 х 3 до 9 х 9."));
        dialogs.messageAnswers = {MsgResult::Yes};
        // Playing again works from the size and seed and needs no code, so it succeeds on a 12 x
        // 12 board as well.
        ShuffleCommands::PlayShuffleAgain(form);
        QCOMPARE(form.State().Board, ShuffledBoard(*form.CurrentShuffle()).Board);
    }

    // A command while a line is dragged: a new game takes the board from under
    // the drag, and the code's own window takes the mouse; either way the drag
    // ends uncounted and its release moves nothing.
    void dragCutByShuffleCommands_data()
    {
        QTest::addColumn<DragCut>("cut");
        QTest::newRow("code played") << DragCut::CodePlayed;
        QTest::newRow("shuffle played again") << DragCut::PlayedAgain;
        QTest::newRow("puzzle of the day") << DragCut::PuzzleOfTheDay;
        QTest::newRow("code shown") << DragCut::CodeShown;
    }

    void dragCutByShuffleCommands()
    {
        QFETCH(DragCut, cut);
        ScriptedDialogs dialogs;
        TForm1 form;
        form.show();
        // The drag is made of real mouse events sent to the view, so the window has to be up and
        // active first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        ShuffleCommands::PlayCode(form, ThreeCode);
        BoardView* view = form.PaintBox;
        const QPoint from = TileMiddle(form, 0, 1);
        // Mostly sideways, so a row is dragged, and longer than one tile, so that an uncut drag
        // would have moved the row past a whole tile.
        const QPoint by(view->Geometry().TileWidth + 11, 2);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // Eight small moves, as a hand would make, not one jump. Multiplying before dividing
        // matters, since points are rounded to whole pixels: the 2 pixels down would already
        // become 0 if divided by 8 first, but 2 * 4 / 8 gives 1.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(view, from + by * step / 8);
        // Without a drag under way the checks after the switch would pass for the wrong reason.
        QVERIFY(form.Play->Dragging());

        // Answers the question about the game in progress for the commands that start a new one.
        dialogs.messageAnswers = {MsgResult::Yes};
        switch (cut) {
        case DragCut::CodePlayed:
            dialogs.inputAnswers = {FiveCode};
            form.PlayCodeItem->trigger();
            QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(Five));
            break;
        case DragCut::PlayedAgain:
            form.PlayAgainItem->trigger();
            QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(Three));
            break;
        case DragCut::PuzzleOfTheDay:
            form.DailyItem->trigger();
            // The board is still 3 x 3, so the seed is the day's seed for that size.
            QCOMPARE(form.CurrentShuffle()->seed, DailySeed(DailyPuzzleDay(), 3));
            break;
        case DragCut::CodeShown:
            // The real modal loop, closed as soon as it runs.
            dialogs.onModal = [](QDialog& dialog) {
                // Queued before exec, which does not return until the dialog closes; the timer
                // fires once its event loop is running.
                QTimer::singleShot(0, &dialog, &QDialog::reject);
                dialog.exec();
            };
            form.ShowCodeItem->trigger();
            QCOMPARE(dialogs.modalCount, 1);
            break;
        }
        QVERIFY(!form.Play->Dragging());
        const BoardState cutAt = form.State();
        // The drag must have left no trace: the board is the unmoved start of the current shuffle,
        // whether that is a new game or the old one.
        QCOMPARE(cutAt.Board, ShuffledBoard(*form.CurrentShuffle()).Board);
        // Released at the far end of the drag, where it would have counted as a shift had the drag
        // still been alive.
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
        QCOMPARE(form.State().Board, cutAt.Board);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(form.State().InGame);
        // The view must not keep a line drawn out of place after the drag is gone.
        QVERIFY(!view->MovedLine());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StartRequest::Game>("game");
        QTest::addColumn<QString>("code");
        // Independent of the game column: a code can be missing while another option still starts
        // a game.
        QTest::addColumn<bool>("codeMissing");
        const QString program = QStringLiteral("pelmora");
        const auto none = StartRequest::Game::None;
        const auto daily = StartRequest::Game::Daily;
        const auto code = StartRequest::Game::Code;
        QTest::newRow("nothing") << QStringList{program} << none << QString() << false;
        QTest::newRow("code") << QStringList{program, "--code", FiveCode} << code << FiveCode << false;
        QTest::newRow("code with =") << QStringList{program, "--code=" + FiveCode} << code << FiveCode << false;
        QTest::newRow("code without one") << QStringList{program, "--code"} << none << QString() << true;
        QTest::newRow("code with = and nothing") << QStringList{program, "--code="} << none << QString() << true;
        // An argument that begins with a dash is not taken as the code, so --daily keeps its own
        // meaning here and -style is left to Qt in the next row.
        QTest::newRow("code followed by daily")
            << QStringList{program, "--code", "--daily"} << daily << QString() << true;
        QTest::newRow("code followed by a Qt option")
            << QStringList{program, "--code", "-style", "fusion"} << none << QString() << true;
        // The first --code lacks its value and the second has one. The code is played, yet the
        // missing one stays noted.
        QTest::newRow("code without one, then one")
            << QStringList{program, "--code", "--code", ThreeCode} << code << ThreeCode << true;
        QTest::newRow("daily") << QStringList{program, "--daily"} << daily << QString() << false;
        // The later option wins and also clears the code, so nothing of the earlier request is
        // left.
        QTest::newRow("the last counts") << QStringList{program, "--code", FiveCode, "--daily"} << daily << QString()
                                         << false;
        QTest::newRow("others left alone")
            << QStringList{program, "-style", "fusion", "--daily", "x"} << daily << QString() << false;
        // The first argument is the program's name and is skipped even when it looks like an
        // option.
        QTest::newRow("program named like an option") << QStringList{"--daily"} << none << QString() << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(StartRequest::Game, game);
        QFETCH(QString, code);
        QFETCH(bool, codeMissing);
        const StartRequest request = ReadStartRequest(arguments);
        QCOMPARE(request.game, game);
        QCOMPARE(request.code, code);
        QCOMPARE(request.codeMissing, codeMissing);
    }

    // A code the command line lacks is told as missing, not played as a code;
    // the game it asks for besides starts as usual.
    void aMissingCodeIsTold_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dailyStarts");
        QTest::newRow("code last") << QStringList{"pelmora", "--code"} << false;
        QTest::newRow("code with = and nothing") << QStringList{"pelmora", "--code="} << false;
        QTest::newRow("code followed by daily") << QStringList{"pelmora", "--code", "--daily"} << true;
    }

    void aMissingCodeIsTold()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dailyStarts);
        ScriptedDialogs dialogs;
        TForm1 form;
        // Goes through the same reading of arguments as the rows above, so parsing and the
        // window's reaction are tested together.
        ShuffleCommands::Begin(form, ReadStartRequest(arguments));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Код перемешивания не указан: после --code пишут код, например --code 5-4HMA-SW9S."));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Warning);
        // In the last row the warning and the puzzle of the day both come, so a missing code does
        // not stop the other request.
        QCOMPARE(form.State().InGame, dailyStarts);
        QCOMPARE(form.PuzzleDay().has_value(), dailyStarts);
    }

    // What the command line asks for once the window is up: a bad code is told
    // and the game starts as usual.
    void beginsAsTheCommandLineAsks()
    {
        ScriptedDialogs dialogs;
        {
            TForm1 form;
            // Five characters of nine, so this is a bad code and not a missing one; codeMissing is
            // left at its default.
            ShuffleCommands::Begin(form, {StartRequest::Game::Code, QStringLiteral("5-4HMA")});
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("Код «5-4HMA» не подходит.\r")));
            QVERIFY(!form.State().InGame);
            QVERIFY(form.State().IsSolved());
        }
        {
            TForm1 form;
            ShuffleCommands::Begin(form, {StartRequest::Game::Code, FiveCode});
            QCOMPARE(form.CurrentShuffle(), std::optional<Shuffle>(Five));
            QCOMPARE(form.State().Board, ShuffledBoard(Five).Board);
        }
        {
            TForm1 form;
            ShuffleCommands::Begin(form, {StartRequest::Game::Daily, QString()});
            // This window opens at 5 because the code played in the previous one stored that
            // level. The puzzle of the day takes the current size, so its seed is the one for 5
            // and not for 3.
            QCOMPARE(form.State().BoardSize, 5);
            QCOMPARE(form.CurrentShuffle()->seed, DailySeed(DailyPuzzleDay(), 5));
            QVERIFY(form.DailyLabel->isVisibleTo(&form));
        }
        // The dialogs are shared by the three windows, so the count shows that the two good
        // requests added no message.
        QCOMPARE(dialogs.messages.size(), 1);
    }
};

int main(int argc, char* argv[])
{
    // The tests create windows, so an application object must exist first; this one is the
    // program's own class, which QTEST_MAIN would not create.
    PelmoraApplication app(argc, argv);
    TestShuffleCommands test;
    // qExec returns the number of failed tests, so the process ends with 0 when none has failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_shuffle_commands.moc"
