/*
 * Follows a GameSession through free play, a timed game and a new board. The tests start from a
 * board one move from solved, so a single Play can end a game, and they drive time by adding to
 * now_, which the session reads through a function. Between Start and the solving move or Stop,
 * moves are counted and recorded with their time; outside that span they only change the board and
 * the undo history.
 */
#include "board/game/GameSession.h"

#include <QTest>

namespace {

// A 3 × 3 board one push of row 0 to the left away from solved.
void OneMoveFromSolved(GameSession& session)
{
    // The size comes first, since NewBoard lays out the board for it. The shift then goes straight
    // to the state, past Play, so it leaves nothing to undo.
    session.State().BoardSize = 3;
    session.NewBoard();
    session.State().Shift(RowRight, 0, 0);
}

} // namespace

class TestGameSession : public QObject {
    Q_OBJECT

private:
    std::int64_t now_ = 0;
    GameSession NewSession()
    {
        // Starting at 5000 rather than 0 shows that recorded times run from Start. The session
        // reads now_ through `this`, so it must not outlive the test object.
        now_ = 5000;
        return GameSession([this] { return now_; });
    }

private slots:
    void movesOutsideAGameAreNeitherCountedNorTimed()
    {
        GameSession session = NewSession();
        OneMoveFromSolved(session);
        const MoveResult result = session.Play({RowLeft, 0, 1}, MoveSource::Press);
        QCOMPARE(result.counted, 0);
        QVERIFY(!result.solved);
        QVERIFY(session.State().IsSolved());
        QCOMPARE(session.State().MoveCount, 0);
        QVERIFY(session.Moves().isEmpty());
        // An uncounted move can still be undone.
        QVERIFY(session.CanUndo());
    }

    void gameKeepsItsTimedMovesAndEndsWhenSolved()
    {
        GameSession session = NewSession();
        OneMoveFromSolved(session);
        const QList<int> shuffled(session.State().Board.begin(), session.State().Board.begin() + 9);
        session.Start();
        QVERIFY(session.State().InGame);
        QCOMPARE(session.StartBoard(), shuffled);

        now_ += 1200;
        QCOMPARE(session.Play({ColumnUp, 2, 2}, MoveSource::Drag).counted, 2);
        now_ += 300;
        const std::optional<MadeMove> undone = session.Undo();
        QVERIFY(undone);
        // Undo reports the move it made, the opposite of the one taken back, and its shifts count
        // as well.
        QCOMPARE(undone->move, (Move{ColumnDown, 2, 2}));
        QCOMPARE(undone->result.counted, 2);
        now_ += 500;
        QCOMPARE(session.Redo()->move, (Move{ColumnUp, 2, 2}));
        now_ += 100;
        session.Undo();
        now_ += 1000;
        // The second undo has put the board back to one move from solved, so this move ends the
        // game.
        const MoveResult last = session.Play({RowLeft, 0, 1}, MoveSource::Key);
        QCOMPARE(last.counted, 1);
        QVERIFY(last.solved);
        QVERIFY(!session.State().InGame);
        // Undo and redo add to the count: 2 + 2 + 2 + 2 + 1 = 9.
        QCOMPARE(session.State().MoveCount, 9);
        QCOMPARE(session.Moves(),
                 (QList<TimedMove>{{1200, {ColumnUp, 2, 2}, MoveSource::Drag},
                                   {1500, {ColumnDown, 2, 2}, MoveSource::Undo},
                                   {2000, {ColumnUp, 2, 2}, MoveSource::Redo},
                                   {2100, {ColumnDown, 2, 2}, MoveSource::Undo},
                                   {3100, {RowLeft, 0, 1}, MoveSource::Key}}));

        // After the end the board still moves, uncounted, and the record stays.
        QCOMPARE(session.Play({RowLeft, 1, 1}, MoveSource::Press).counted, 0);
        QCOMPARE(session.Moves().size(), 5);
    }

    void hintMarksOnlyAGameInProgress()
    {
        GameSession session = NewSession();
        OneMoveFromSolved(session);
        session.HintShown();
        QVERIFY(!session.HintUsed());
        session.Start();
        session.HintShown();
        QVERIFY(session.HintUsed());
        session.Stop();
        QVERIFY(!session.State().InGame);
        // The mark outlasts the game, and only the next Start clears it.
        QVERIFY(session.HintUsed());
        session.Start();
        QVERIFY(!session.HintUsed());
    }

    void newBoardHasNoHistory()
    {
        GameSession session = NewSession();
        OneMoveFromSolved(session);
        session.Start();
        session.Play({RowLeft, 2, 1}, MoveSource::Press);
        session.Stop();
        session.State().BoardSize = 5;
        session.NewBoard();
        QVERIFY(!session.State().InGame);
        QVERIFY(!session.CanUndo() && !session.CanRedo());
        QVERIFY(!session.Undo());
        // Five by five cells are numbered from 0, so the last is 24.
        QCOMPARE(session.State().LastCell, 24);
        QVERIFY(session.State().IsSolved());
    }
};

QTEST_GUILESS_MAIN(TestGameSession)
#include "test_game_session.moc"
