/*
 * Games go into a JournalWriter through GameStarted, MovesSoFar and GameEnded, and what reached
 * the disk is read back through a separate Journal opened on the same path. The signals Opened,
 * BestsKnown and Told are recorded, so a test first waits with WaitUntilWritten, a spy or a QTRY
 * macro and then looks. Both paths lie in one temporary folder that init empties, so no test sees
 * the files of the one before. OtherCopy is a second SQLite connection whose write lock makes the
 * writer's attempts fail for as long as a test wants.
 */
#include "scores/journal/JournalWriter.h"
#include "tests/scores/RecordedGames.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Another running copy of the game holding the journal's write lock, as its
// import of a large file does, until released.
class OtherCopy {
public:
    explicit OtherCopy(const QString& path)
    {
        // The connection stays in Qt's registry under its name after this local handle is gone,
        // which is how Release finds it again.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        database.setDatabaseName(path);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. Reading stays possible, so Kept works while the lock is held.
        held_ = database.open() && QSqlQuery(database).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }

    // The transaction is rolled back first, and the temporary handles in Release are gone when it
    // returns, so no handle made here is in use when the connection is removed.
    ~OtherCopy()
    {
        Release();
        QSqlDatabase::removeDatabase(Connection);
    }

    // A copy would roll back and remove the same named connection a second time.
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool Holds() const { return held_; }

    void Release()
    {
        // The false argument keeps Qt from opening the connection anew. With held_ cleared
        // afterwards, a second call, such as the destructor's after a test has released, does
        // nothing.
        if (held_)
            QSqlQuery(QSqlDatabase::database(Connection, false)).exec(QStringLiteral("ROLLBACK"));
        held_ = false;
    }

private:
    // The name is fixed, so only one OtherCopy may live at a time: adding a connection under a
    // name in use replaces the old one.
    static inline const QString Connection = QStringLiteral("other copy");
    bool held_ = false;
};

} // namespace

class TestJournalWriter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("journal.sqlite")); }
    QString StatsPath() const { return dir_.filePath(QStringLiteral("stats.ini")); }

    // Opens the journal anew on each call, so the answer shows what is on disk and not what the
    // writer still holds. The tests count on the newest game being last.
    QList<JournalGame> Kept() { return Journal::Open(Path()).journal->AllGames(); }

private slots:
    void init()
    {
        // This removes the folder itself too, with any subfolder a test made, so it has to be
        // created again: QTemporaryDir makes it only once.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void followsAGameFromStartToEnd()
    {
        const JournalGame earlier = SolvedRecordedGame(4, 10, 1, 1000);
        const JournalGame game = SolvedRecordedGame(4, 3, 2, 500'000);
        {
            JournalWriter writer(Path(), StatsPath());
            QSignalSpy opened(&writer, &JournalWriter::Opened);
            QSignalSpy bests(&writer, &JournalWriter::BestsKnown);
            QSignalSpy told(&writer, &JournalWriter::Told);
            writer.GameStarted(AtStart(earlier));
            writer.GameEnded(earlier);
            writer.GameStarted(AtStart(game));
            // A state in the middle of the game: its first move only, with the count taken from
            // that move's cells.
            JournalGame half = AtStart(game);
            half.moves = game.moves.first(1);
            half.movesCounted = game.moves[0].move.cells;
            writer.MovesSoFar(half);
            // Kept reads through another connection, so the writer has to finish its waiting work
            // first.
            writer.WaitUntilWritten();
            QCOMPARE(Kept().back().moves, half.moves);
            QCOMPARE(Kept().back().outcome, GameOutcome::Open);
            writer.GameEnded(game);

            // Two signals for two games. The first has no best number of moves, as nothing was
            // solved before it; the second carries the moves and time of the earlier game.
            QTRY_COMPARE(bests.size(), 2);
            QCOMPARE(opened.size(), 1);
            // The arguments name the places where unreadable files were put, the journal's first
            // and the statistics file's second. Here there were none.
            QCOMPARE(opened[0], (QVariantList{QString(), QString()}));
            QVERIFY(writer.IsOpen());
            QVERIFY(!bests[0][1].value<std::optional<int>>());
            QCOMPARE(bests[1][0].toInt(), 4);
            QCOMPARE(bests[1][1].value<std::optional<int>>(), earlier.movesCounted);
            QCOMPARE(bests[1][2].value<std::optional<std::int64_t>>(), earlier.timeMs);
            QVERIFY(told.isEmpty());
        }
        QList<JournalGame> kept = Kept();
        QCOMPARE(kept.size(), 2);
        // The stored game has an id given by the journal, which the recorded game lacks, so it is
        // cleared before whole games are compared.
        kept[1].id = 0;
        QCOMPARE(kept[1], game);
    }

    void gameHeldOffByAnotherCopyIsWrittenWhenItLetsGo_data()
    {
        QTest::addColumn<bool>("letsGo");
        QTest::newRow("lets go during the game") << true;
        QTest::newRow("holds on until the close") << false;
    }

    void gameHeldOffByAnotherCopyIsWrittenWhenItLetsGo()
    {
        QFETCH(bool, letsGo);
        const JournalGame game = SolvedRecordedGame(4, 3, 2, 500'000);
        JournalGame half = AtStart(game);
        half.moves = game.moves.first(1);
        half.movesCounted = 1;
        // Declared outside the block so that it outlives the writer: the last check then also
        // covers anything told while the writer is destroyed.
        QStringList told;
        {
            JournalWriter writer(Path(), StatsPath());
            connect(&writer, &JournalWriter::Told, this, [&told](const QString& message) { told.append(message); });
            // The journal must be open before the lock is taken, so that the lock holds off the
            // game's writes and not the opening.
            writer.WaitUntilWritten();
            QVERIFY(writer.IsOpen());
            // Declared after the writer, so it is destroyed first. Without a release during the
            // game, the lock still goes before the writer does, and the journal must stay empty
            // even then.
            OtherCopy other(Path());
            QVERIFY(other.Holds());
            writer.GameStarted(AtStart(game));
            writer.MovesSoFar(half);
            writer.WaitUntilWritten();
            // A write that was held off is no reason to disturb the player yet, so nothing is
            // told.
            QVERIFY(told.isEmpty());
            QVERIFY(Kept().isEmpty());
            if (letsGo) {
                other.Release();
                // Tried again a second after each try, untold.
                QTRY_COMPARE_WITH_TIMEOUT(Kept().size(), 1, 60'000);
                // No further call was made to the writer: it kept the held off state and wrote it
                // by itself, with the moves of the later MovesSoFar.
                QCOMPARE(Kept()[0].moves, half.moves);
            }
            writer.GameEnded(game);
            // Closing is the last chance to write. If the lock is still held, the game is lost and
            // told once, and the message must have arrived by the time Close returns, since no
            // event loop runs before the check.
            writer.Close();
            if (letsGo) {
                QVERIFY(told.isEmpty());
            } else {
                QCOMPARE(told.size(), 1);
                const QString& message = told[0];
                QVERIFY2(message.contains(QDir::toNativeSeparators(Path())), qPrintable(message));
                // The message names the game by its start time, in the short format of the user's
                // locale.
                QVERIFY2(message.contains(
                             QLocale().toString(QDateTime::fromMSecsSinceEpoch(game.startMs), QLocale::ShortFormat)),
                         qPrintable(message));
            }
        }
        QList<JournalGame> kept = Kept();
        if (!letsGo) {
            QVERIFY(kept.isEmpty());
            return;
        }
        QCOMPARE(kept.size(), 1);
        kept[0].id = 0;
        QCOMPARE(kept[0], game);
        QVERIFY(told.isEmpty());
    }

    void keepsTheHashOfThePictureFile()
    {
        // The Cyrillic name shows that a path outside ASCII is opened correctly for hashing.
        const QString picture = dir_.filePath(QStringLiteral("рисунок.png"));
        WriteFile(picture, "picture bytes");
        JournalGame game = AtStart(SolvedRecordedGame(3, 3, 1, 1));
        game.pictureNumber.reset();
        game.picturePath = picture;
        {
            JournalWriter writer(Path(), StatsPath());
            // Nothing waits here: the destructor alone has to see that the game and the hash are
            // written.
            writer.GameStarted(game);
        }
        QCOMPARE(Kept().front().pictureSha256, QCryptographicHash::hash("picture bytes", QCryptographicHash::Sha256));
    }

    void movesTheStatisticsFileIn()
    {
        WriteFile(StatsPath(), "[5]\r\nStarted=3\r\nGame1=2026-01-01T08:00:00Z,20,45,0\r\n");
        JournalWriter writer(Path(), StatsPath());
        QSignalSpy opened(&writer, &JournalWriter::Opened);
        // wait() counts only signals sent after it begins, so this works because Opened comes
        // through the event loop and not from inside the constructor.
        QVERIFY(opened.wait());
        QVERIFY(QFileInfo::exists(StatsPath() + ".imported"));
        QCOMPARE(Journal::Open(Path()).journal->Statistics().at(5).started, 3);
    }

    void damagedFilesAreToldWhenOpened()
    {
        WriteFile(Path(), "not a journal");
        WriteFile(StatsPath(), "not statistics");
        JournalWriter writer(Path(), StatsPath());
        QSignalSpy opened(&writer, &JournalWriter::Opened);
        QVERIFY(opened.wait());
        // Both files are put aside under ".bad" and the journal still opens, with a new file in
        // place of the damaged one.
        QCOMPARE(opened[0], (QVariantList{Path() + ".bad", StatsPath() + ".bad"}));
    }

    void journalOfAnUnknownVersionIsToldOnce()
    {
        Journal::Open(Path());
        {
            // The handle and its query must be gone before removeDatabase, hence the inner block.
            QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer game"));
            newer.setDatabaseName(Path());
            QVERIFY(newer.open());
            QVERIFY(QSqlQuery(newer).exec(QStringLiteral("PRAGMA user_version=99")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer game"));
        // The first round finds version 99, puts the file aside and tells it. The second finds the
        // journal that the first one made and says nothing. Opened names no file in either round,
        // since this case is reported through Told.
        for (const bool first : {true, false}) {
            JournalWriter writer(Path(), StatsPath());
            QSignalSpy told(&writer, &JournalWriter::Told);
            QSignalSpy opened(&writer, &JournalWriter::Opened);
            writer.GameStarted(AtStart(SolvedRecordedGame(3, 3, 1, 1)));
            writer.WaitUntilWritten();
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0], (QVariantList{QString(), QString()}));
            QCOMPARE(told.size(), first ? 1 : 0);
            if (first)
                QVERIFY2(told[0][0].toString().contains(QDir::toNativeSeparators(Path() + ".bad")),
                         qPrintable(told[0][0].toString()));
        }
        // One game from each round: the first was written too, into the new journal.
        QCOMPARE(Kept().size(), 2);
    }

    void journalThatCannotBeOpenedIsToldAndTheGameGoesOn()
    {
        const QString folder = dir_.filePath(QStringLiteral("locked"));
        QDir().mkpath(folder);
        // Declared before the writer, so writes stay refused until the writer is gone.
        RefusedWrites refused(folder);
        JournalWriter writer(folder + "/journal.sqlite", StatsPath());
        QSignalSpy told(&writer, &JournalWriter::Told);
        QSignalSpy opened(&writer, &JournalWriter::Opened);
        const JournalGame game = SolvedRecordedGame(3, 3, 1, 1);
        writer.GameStarted(AtStart(game));
        writer.MovesSoFar(game);
        writer.GameEnded(game);
        writer.WaitUntilWritten();
        // Three calls about the game give one message, not one for each.
        QTRY_COMPARE(told.size(), 1);
        QVERIFY(told[0][0].toString().contains(QStringLiteral("journal.sqlite")));
        QVERIFY(opened.isEmpty());
        QVERIFY(!writer.IsOpen());
    }
};

QTEST_GUILESS_MAIN(TestJournalWriter)
#include "test_journal_writer.moc"
