/*
 * Plays whole games in the game's own window with scripted answers, shuffles and time, then checks
 * what the journal kept, what the player was told, and what export, import and replay make of the
 * kept games. Each test starts from cleared folders. It queues its answers in ScriptedDialogs
 * before the action that asks for them, moves the time by hand, and reads the games back through
 * the form's journal. Some tests also open a second SQLite connection to the same file, to lock it
 * or to change a row behind the game's back.
 */
#include "app/ClockLabel.h"
#include "app/Form1.h"
#include "board/view/BoardView.h"
#include "history/GameJournal.h"
#include "history/ReplayWindow.h"
#include "platform/store/DataFolders.h"
#include "scores/best/ResultsLocation.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalTransfer.h"
#include "shuffles/ShuffleCommands.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Time for the form stands still until a test adds milliseconds to now, so the expected times are
// exact. The time source holds the address of this object, which therefore must not be copied or
// moved while the form asks it for the time.
struct HandClock {
    std::int64_t now = 1'000'000;
    explicit HandClock(TForm1& form)
    {
        form.Clock->SetTimeSource([this] { return now; });
    }
};

// A game whose shuffle leaves the board solved, played in `pairs` pairs of
// presses below and above column 1 over `seconds` on the clock: solved in
// 2 × pairs moves.
void PlaySolvedGame(TForm1& form, HandClock& clock, int pairs, int seconds)
{
    // A fresh source for each game hands out the same three numbers again, so every game played
    // here starts from the same draws.
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
    form.N2Click();
    for (int pair = 0; pair < pairs; ++pair)
        PressBelowColumn(form, 1);
    // The time passes between the two halves, while the game is under way, so all of it counts: 90
    // seconds here are told as 1:30.
    clock.now += seconds * 1000;
    // Each press above takes back one press below. With 2 pairs the board is two moves away after
    // the first loop and solved by the fourth move, not earlier.
    for (int pair = 0; pair < pairs; ++pair)
        PressAboveColumn(form, 1);
}

// The two games the journal's export, import and replay tests start from:
// solved in 2 moves over 3 s and in 4 over 9 s, no name given for the best
// results.
void PlayTwoSolvedGames(TForm1& form, HandClock& clock, ScriptedDialogs& dialogs)
{
    // A solved game asks once for a name, and std::nullopt is the answer of a player who gives
    // none. Two games need two answers.
    dialogs.inputAnswers = {std::nullopt, std::nullopt};
    PlaySolvedGame(form, clock, 1, 3);
    PlaySolvedGame(form, clock, 2, 9);
}

// The games come oldest first: after a restart the stopped game is at 0 and the new one at 1.
// Reader() is null when the journal could not be opened, so only tests with a journal that opens
// may call this.
QList<JournalGame> Kept(TForm1& form)
{
    return form.Journal()->Reader()->AllGames();
}

} // namespace

class TestGameJournal : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row too, not just once per function, so a count of games in a test
    // speaks of that row's games alone.
    void init()
    {
        QDir(SettingsFolder()).removeRecursively();
        QDir(WindowsFolder()).removeRecursively();
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    // The number picks the case in the test's switch. The last row, 5, falls to the default, where
    // nothing ends the game.
    void everyWayAGameEndsIsKept_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<GameOutcome>("outcome");
        QTest::newRow("solved") << 0 << GameOutcome::Solved;
        QTest::newRow("stopped") << 1 << GameOutcome::Stopped;
        QTest::newRow("another level") << 2 << GameOutcome::LevelChanged;
        QTest::newRow("another picture") << 3 << GameOutcome::PictureChanged;
        QTest::newRow("window closed") << 4 << GameOutcome::WindowClosed;
        QTest::newRow("still open") << 5 << GameOutcome::Open;
    }

    void everyWayAGameEndsIsKept()
    {
        QFETCH(int, way);
        QFETCH(GameOutcome, outcome);
        ScriptedDialogs dialogs;
        // The answers are there for whichever way asks for them. The ways differ in what they ask,
        // so this test does not check that both were used.
        dialogs.messageAnswers = {MsgResult::Yes};
        dialogs.inputAnswers = {std::nullopt};
        TForm1 form;
        HandClock clock(form);
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
        form.N2Click();
        // One press takes the board one move from solved. The press above in case 0 then solves it
        // at 2 moves, and the other ways leave an unsolved game with 1.
        PressBelowColumn(form, 1);
        clock.now += 4000;
        switch (way) {
        case 0:
            PressAboveColumn(form, 1);
            break;
        case 1:
            form.N3->trigger();
            break;
        case 2:
            form.N551->trigger();
            break;
        case 3:
            form.N21->trigger();
            break;
        case 4:
            form.close();
            break;
        default:
            break;
        }
        form.Journal()->Reader();
        const QList<JournalGame> games = Kept(form);
        QCOMPARE(games.size(), 1);
        QCOMPARE(games[0].outcome, outcome);
        // Size and picture are those the game was played with. In the rows that choose another
        // level or picture, the new choice must not reach the record of the game it ended.
        QCOMPARE(games[0].size, 3);
        QCOMPARE(games[0].pictureNumber, 3);
        // An end time is what tells a finished game from an open one, so only the row "still open"
        // may lack it.
        QCOMPARE(games[0].endMs.has_value(), outcome != GameOutcome::Open);
        // A game still open has its moves saved within a second, not yet.
        QCOMPARE(games[0].moves.size(), outcome == GameOutcome::Open ? 0 : way == 0 ? 2 : 1);
        if (outcome == GameOutcome::Solved)
            QCOMPARE(games[0].timeMs, 4000);
    }

    void startingAgainStopsTheGameFirst_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Старт") << 0;
        QTest::newRow("a code") << 1;
        QTest::newRow("a code of another size") << 2;
        QTest::newRow("the puzzle of the day") << 3;
        QTest::newRow("the shuffle again") << 4;
    }

    void startingAgainStopsTheGameFirst()
    {
        QFETCH(int, way);
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {MsgResult::Yes};
        TForm1 form;
        HandClock clock(form);
        // The seed inside the code is what the journal stores as shuffleSeed, so 12345 later shows
        // that the first record is this game.
        ShuffleCommands::PlayCode(form, ShuffleCodeText({3, 12345}));
        QVERIFY(form.State().InGame);
        PressBelowColumn(form, 1);
        clock.now += 4000;
        PressBelowColumn(form, 0);
        // Neither press may solve this shuffle, or there would be no game left for the new start
        // to stop.
        QVERIFY(form.State().InGame);
        switch (way) {
        case 0:
            form.N2Click();
            break;
        case 1:
            ShuffleCommands::PlayCode(form, ShuffleCodeText({3, 777}));
            break;
        // Here the new board has 4 columns instead of 3, so the old game has to be closed before
        // the size changes under it.
        case 2:
            ShuffleCommands::PlayCode(form, ShuffleCodeText({4, 777}));
            break;
        case 3:
            ShuffleCommands::PlayDailyPuzzle(form);
            break;
        default:
            ShuffleCommands::PlayShuffleAgain(form);
            break;
        }
        // The single Yes must be used up: each of these ways has to ask before it gives up the
        // game under way.
        QVERIFY(dialogs.messageAnswers.isEmpty());
        const QList<JournalGame> games = Kept(form);
        QCOMPARE(games.size(), 2);
        QCOMPARE(games[0].outcome, GameOutcome::Stopped);
        QCOMPARE(games[0].shuffleSeed, std::optional<std::uint64_t>(12345));
        QVERIFY(games[0].endMs);
        // Moves of an open game are saved with a delay, so finding both here shows that stopping
        // the game wrote the ones still waiting.
        QCOMPARE(games[0].moves.size(), 2);
        QCOMPARE(games[0].movesCounted, 2);
        // The clock moved 4000 ms before the second press and not at all after it, so restarting
        // must add no time to the stopped game.
        QCOMPARE(games[0].timeMs, 4000);
        QCOMPARE(games[1].outcome, GameOutcome::Open);
    }

    void gameHeldOffUntilTheWindowClosesIsTold()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        // Opens the journal before the lock is taken, so that what fails later is writing the game
        // and not opening the file.
        QVERIFY(form.Journal()->Reader());
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other copy"));
        other.setDatabaseName(JournalFilePath());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes SQLite's write lock at once. Until the rollback no other
        // connection can write to the file, which holds the game's record off.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
        form.N2Click();
        PressBelowColumn(form, 1);
        // A write that has to wait is not reported during play, since it may still succeed. The
        // player hears of it only when the window closes.
        QVERIFY(dialogs.messages.isEmpty());
        form.close();
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
        // The handle has to be let go before removeDatabase, which otherwise warns that the
        // connection is still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other copy"));
        QCOMPARE(dialogs.messages.size(), 1);
        const QString& told = dialogs.messages[0].text;
        QVERIFY2(told.contains(QDir::toNativeSeparators(JournalFilePath()))
                     && told.contains(QStringLiteral("не записана")),
                 qPrintable(told));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Warning);
        // The lock is gone by now, so an empty journal shows that the game was given up at closing
        // and not written late, which would make the warning false.
        QVERIFY(Kept(form).isEmpty());
    }

    void personalBestsAreTold()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        // One unnamed result for each of the five games below.
        dialogs.inputAnswers = {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        // The first game of a size has nothing to beat, so its message has no record line although
        // it is the best so far.
        PlaySolvedGame(form, clock, 2, 90);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Картинка собрана за 4 перемещений!\rВремя: 1:30"));

        // 2 moves beat 4, but 95 seconds do not beat 90, so only the record for moves is told.
        PlaySolvedGame(form, clock, 1, 95);
        QCOMPARE(dialogs.messages[1].text,
                 QStringLiteral("Картинка собрана за 2 перемещений!\rВремя: 1:35\r"
                                "Личный рекорд: меньше всего ходов!"));
        // The two bests are kept apart and may come from different games: 4 moves lose to the 2 of
        // the second game, while 30 seconds beat the 90 of the first.
        PlaySolvedGame(form, clock, 2, 30);
        QCOMPARE(dialogs.messages[2].text,
                 QStringLiteral("Картинка собрана за 4 перемещений!\rВремя: 0:30\rЛичный рекорд: быстрее всего!"));
        // Equal to the best is no record.
        PlaySolvedGame(form, clock, 1, 30);
        QCOMPARE(dialogs.messages[3].text, QStringLiteral("Картинка собрана за 2 перемещений!\rВремя: 0:30"));
        // Another size has bests of its own: none yet.
        form.N441->trigger();
        // One second would beat the 0:30 of the other size, so a message without a record line
        // shows that the sizes do not share their bests.
        PlaySolvedGame(form, clock, 1, 1);
        QCOMPARE(dialogs.messages[4].text, QStringLiteral("Картинка собрана за 2 перемещений!\rВремя: 0:01"));
    }

    void journalThatCannotBeOpenedIsToldOnceAndTheGameGoesOn()
    {
        // init has removed the folder, and it has to exist before writes to it can be refused.
        QDir().mkpath(WindowsFolder());
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {QStringLiteral("Вера"), QStringLiteral("Вера")};
        TForm1 form;
        HandClock clock(form);
        {
            // Writes are refused only inside this block, while the journal tries to open. The
            // folder takes writes again for the games below.
            RefusedWrites refused(WindowsFolder());
            form.Journal()->Open();
            QVERIFY(!form.Journal()->Reader());
        }
        PlaySolvedGame(form, clock, 1, 5);
        PlaySolvedGame(form, clock, 1, 5);
        // The folder can be written again, yet there is still no reader: one failed opening lasts
        // for the life of the form, which is why the warning comes only once.
        QVERIFY(!form.Journal()->Reader());
        // One warning about the journal and one message for each of the two solved games.
        QCOMPARE(dialogs.messages.size(), 3);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("journal.sqlite")),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Warning);
        QVERIFY(dialogs.messages[1].text.startsWith(QStringLiteral("Картинка собрана")));
        // The best results are written as ever.
        QCOMPARE(dialogs.inputs.size(), 2);
        QVERIFY(QFile::exists(BestResultsPath(QStringLiteral("pelmora.ini"))));
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    void statisticsExportImportAndReplay()
    {
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("games"));
        const QString wrong = dir.filePath(QStringLiteral("wrong.json"));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        PlayTwoSolvedGames(form, clock, dialogs);
        dialogs.messages.clear();

        // The answers are taken in order: the export, the import of the same file, and the import
        // of the altered one. The export gets a name without an ending, and the second answer
        // relies on ".json" being added to it.
        dialogs.fileAnswers = {exported, exported + QStringLiteral(".json"), wrong};
        dialogs.filterAnswer = QStringLiteral("Журнал игр JSON (*.json)");
        // The replay opens above the statistics window and goes with it: read while open.
        int replayMoves = -1;
        QString games;
        // The window comes from its module: reached by the names of its parts.
        dialogs.onModal = [&](QDialog& window) {
            window.findChild<QPushButton*>(QStringLiteral("export"))->click();
            // Brings back the file just exported, whose games are all in the journal, so it must
            // add 0 and count 2 as already there.
            window.findChild<QPushButton*>(QStringLiteral("import"))->click();
            // One game whose moves do not solve it: nothing of the file is added.
            QJsonObject root = QJsonDocument::fromJson(ReadFile(exported + QStringLiteral(".json"))).object();
            QJsonArray list = root[QStringLiteral("games")].toArray();
            QJsonObject game = list[1].toObject();
            // The second game is left with a single move, the first one of the other game. That
            // takes the board away from solved and never back.
            game[QStringLiteral("moves")] = QJsonArray{list[0].toObject()[QStringLiteral("moves")].toArray()[0]};
            // The count is made to agree with the shortened list, so that the only thing wrong
            // with the game is that its moves do not solve it.
            game[QStringLiteral("movesCounted")] = 1;
            // Another start time makes this a game the journal does not hold, so it cannot be
            // passed over as a duplicate before its moves are checked.
            game[QStringLiteral("startMs")] = 5;
            list[1] = game;
            root[QStringLiteral("games")] = list;
            WriteFile(wrong, QJsonDocument(root).toJson());
            window.findChild<QPushButton*>(QStringLiteral("import"))->click();
            window.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(2);
            games = window.property("gamesText").toString();
            // The window is known here only as a QDialog, so its method is called by name. Row 0
            // is the newest game, the one with 4 moves.
            QMetaObject::invokeMethod(&window, "ReplayRow", Q_ARG(int, 0));
            if (const auto* replay = window.findChild<ReplayWindow*>())
                replayMoves = replay->Replay().MoveCount();
        };
        form.StatisticsItem->trigger();
        QCOMPARE(dialogs.fileTitles, (QStringList{"Экспорт журнала игр", "Импорт журнала игр", "Импорт журнала игр"}));
        QCOMPARE(dialogs.messages.size(), 3);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Игр выгружено: 2."));
        QCOMPARE(dialogs.messages[1].text, QStringLiteral("Добавлено игр: 0.\rУже были в журнале: 2."));
        QVERIFY2(dialogs.messages[2].text.startsWith(QStringLiteral("Игра 2 (начата ")),
                 qPrintable(dialogs.messages[2].text));
        QVERIFY(dialogs.messages[2].text.contains(QStringLiteral("ходы не собирают картинку")));
        QCOMPARE(dialogs.messages[2].icon, MsgIcon::Warning);
        QList<JournalGame> kept = Kept(form);
        // The id belongs to the database row and games read from JSON have none, so it is cleared
        // before whole games are compared.
        for (JournalGame& game : kept)
            game.id = 0;
        QCOMPARE(
            ReadJournalJson(ReadFile(exported + QStringLiteral(".json")), QDateTime::currentMSecsSinceEpoch()).games,
            kept);
        // The first game in the altered file was fine, but one bad game refuses the whole file, so
        // the journal still holds the two played.
        QCOMPARE(Kept(form).size(), 2);
        // One line break means two rows, one for each game.
        QCOMPARE(games.count(QLatin1Char('\n')), 1);
        // The list shows the newest game first, the reverse of AllGames, so its first row is game
        // 1 of the journal: 4 moves in 9 seconds.
        QVERIFY(games.startsWith(
            QLocale().toString(QDateTime::fromMSecsSinceEpoch(Kept(form)[1].startMs), QLocale::ShortFormat)
            + QStringLiteral("\t4\t0:09\t\tсобрана")));
        QCOMPARE(replayMoves, 4);
    }

    void damagedGameIsSkippedAndCounted()
    {
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("games.json"));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        PlayTwoSolvedGames(form, clock, dialogs);
        const QList<JournalGame> games = Kept(form);
        QCOMPARE(games.size(), 2);
        {
            // The block ends the life of the connection object before removeDatabase is called for
            // its name.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            database.setDatabaseName(JournalFilePath());
            QVERIFY(database.open());
            // Damages the later game, the one a replay would normally open, and leaves the earlier
            // one whole.
            QVERIFY(QSqlQuery(database).exec(
                QStringLiteral("UPDATE games SET moves = x'0185' WHERE id = %1").arg(games[1].id)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        dialogs.messages.clear();

        form.ReplayItem->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("игр пропущено как поврежденные: 1")),
                 qPrintable(dialogs.messages[0].text));
        auto* replay = form.findChild<ReplayWindow*>();
        QVERIFY(replay);
        // 2 moves show that the replay passed over the damaged game of 4 moves and opened the one
        // before it.
        QCOMPARE(replay->Replay().MoveCount(), 2);
        replay->close();

        dialogs.fileAnswers = {exported};
        dialogs.filterAnswer = QStringLiteral("Журнал игр JSON (*.json)");
        dialogs.onModal = [](QDialog& window) { window.findChild<QPushButton*>(QStringLiteral("export"))->click(); };
        form.StatisticsItem->trigger();
        // The list was not cleared after the replay, so its message is still at 0 and the export's
        // own is at 1.
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].text, QStringLiteral("Игр выгружено: 1, игр пропущено как поврежденные: 1."));
        // Reads the file itself, to show that the damaged game was left out of it and not just
        // counted in the message.
        QCOMPARE(ReadJournalJson(ReadFile(exported), QDateTime::currentMSecsSinceEpoch()).games.size(), 1);
    }

    // The file is read on a worker while a progress dialog offers "Отмена": once
    // pressed, nothing of the file is added, however far the reading got.
    void importReadsOnAWorkerAndCanBeStopped_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("tooLarge");
        // Two games are played before the import, so 4 means that both games of the file were
        // added and 2 that none was.
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("told");
        QTest::newRow("read to the end") << false << false << 4 << "Добавлено игр: 2.\rУже были в журнале: 0.";
        QTest::newRow("Отмена pressed") << true << false << 2 << QString();
        QTest::newRow("a file over the limit")
            << false << true << 2 << "Файл журнала больше 64 МБ: такой файл игра не импортирует.";
    }

    void importReadsOnAWorkerAndCanBeStopped()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, tooLarge);
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("games.json"));
        const QString later = dir.filePath(QStringLiteral("later.json"));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        PlayTwoSolvedGames(form, clock, dialogs);
        dialogs.messages.clear();
        dialogs.fileAnswers = {exported, later};
        dialogs.filterAnswer = QStringLiteral("Журнал игр JSON (*.json)");
        QString cancelText;
        dialogs.onProgress = [&](QProgressDialog& progress) {
            if (!cancel)
                return;
            // The cancel button is the progress dialog's only push button, so it can be found
            // without a name.
            auto* button = progress.findChild<QPushButton*>();
            cancelText = button->text();
            button->click();
        };
        dialogs.onModal = [&](QDialog& window) {
            window.findChild<QPushButton*>(QStringLiteral("export"))->click();
            // The same games begun a second later: games the journal does not hold.
            QJsonObject root = QJsonDocument::fromJson(ReadFile(exported)).object();
            QJsonArray list = root[QStringLiteral("games")].toArray();
            for (QJsonValueRef value : list) {
                QJsonObject game = value.toObject();
                // Taking off 1000 ms moves the start by one second, which is enough to make it
                // another game for the journal. JSON numbers are doubles, which hold such
                // millisecond counts exactly.
                game[QStringLiteral("startMs")] = game[QStringLiteral("startMs")].toDouble() - 1000;
                // The loop variable is a reference into the array, so this assignment puts the
                // changed copy back into the list.
                value = game;
            }
            root[QStringLiteral("games")] = list;
            WriteFile(later, QJsonDocument(root).toJson());
            if (tooLarge)
                QVERIFY(QFile(later).resize(MostImportBytes + 1));
            // The import starts inside the modal window, so the progress dialog and its onProgress
            // call come while this handler is still running.
            window.findChild<QPushButton*>(QStringLiteral("import"))->click();
        };
        form.StatisticsItem->trigger();
        // The progress dialog is counted once in every row: the file over the limit gets one too,
        // and the export shows none.
        QCOMPARE(dialogs.progressCount, 1);
        QCOMPARE(cancelText, cancel ? QStringLiteral("Отмена") : QString());
        QTEST(int(Kept(form).size()), "kept");
        // Stopping the import is the player's own choice and brings no message, so only the
        // export's remains.
        QCOMPARE(dialogs.messages.size(), cancel ? 1 : 2);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Игр выгружено: 2."));
        if (!cancel)
            QTEST(dialogs.messages[1].text, "told");
    }

    void replayOfTheLastGame()
    {
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {std::nullopt};
        TForm1 form;
        HandClock clock(form);
        // With an empty journal the command must tell the player so and open no window.
        form.ReplayItem->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Еще нет ни одной законченной игры."));
        QVERIFY(!form.findChild<ReplayWindow*>());

        PlaySolvedGame(form, clock, 2, 12);
        // Set before the replay opens, so that the check below shows the new window taking the
        // setting over from the board.
        form.PaintBox->SetTileNumbers(true);
        form.ReplayItem->trigger();
        auto* replay = form.findChild<ReplayWindow*>();
        QVERIFY(replay);
        QVERIFY(replay->View().TileNumbers());
        QVERIFY(replay->isVisible());
        QCOMPARE(replay->Replay().MoveCount(), 4);
        QCOMPARE(replay->Note(), QString());
        QCOMPARE(replay->View().Picture().size(), form.PaintBox->Picture().size());
        // The start board is already solved, so an unsolved board here shows that the key really
        // made one step.
        QTest::keyClick(replay, Qt::Key_Right);
        QVERIFY(!replay->Replay().BoardAfter(replay->Done()).IsSolved());
        // End goes to the last of the 4 moves, where the board is solved again.
        QTest::keyClick(replay, Qt::Key_End);
        QVERIFY(replay->Replay().BoardAfter(replay->Done()).IsSolved());
        replay->close();
    }

    // The journal is a file anyone may change: a start board of 4000 cells
    // written into a row is told, never played.
    void replayOfAChangedRowIsRefused()
    {
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {std::nullopt};
        TForm1 form;
        HandClock clock(form);
        PlaySolvedGame(form, clock, 2, 12);
        // The game is written in the background. Without this wait the UPDATE could come before
        // the row and change nothing.
        form.Journal()->WaitUntilWritten();
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("changer"));
            database.setDatabaseName(JournalFilePath());
            QVERIFY(database.open());
            QSqlQuery change(database);
            QVERIFY(change.exec(QStringLiteral("UPDATE games SET start_board = zeroblob(4000)")));
            // Makes sure the row was really changed. With no row changed, the replay would open an
            // intact game and the test would fail for the wrong reason.
            QCOMPARE(change.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("changer"));
        dialogs.messages.clear();
        form.ReplayItem->trigger();
        QVERIFY(!form.findChild<ReplayWindow*>());
        // The journal leaves the row out as damaged, and no game is left to replay.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("игр пропущено как поврежденные: 1")),
                 qPrintable(dialogs.messages[0].text));
    }
};

// The tests open real windows and dialogs, so they need the full application object that this main
// creates.
QTEST_MAIN(TestGameJournal)
#include "test_game_journal.moc"
