/*
 * Replays recorded moves on a board, to judge whether a game could have gone as recorded and to
 * show its board at any point. ProvePlay checks the start board and each move before applying it,
 * and CheckRecordedGame compares the recorded figures with what that play yields. GameReplay runs
 * CheckRecordedGame first and keeps moves only from a game that passed, so its later lookups can
 * rely on moves that fit the board and stand in order of time.
 */
#include "scores/journal/GameReplay.h"

#include "board/game/Move.h"
#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/SeededShuffle.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// With the length right, no number out of range and none seen twice, none can be missing either.
// The range test comes before seen[tile] because the tile is used as an index there.
bool IsPermutation(const QList<int>& board, int size)
{
    if (board.size() != qsizetype(size) * size)
        return false;
    QList<bool> seen(board.size(), false);
    for (const int tile : board) {
        if (tile < 0 || tile >= board.size() || seen[tile])
            return false;
        seen[tile] = true;
    }
    return true;
}

// The board must already have passed IsPermutation for this size: the copy goes by the length of
// startBoard and does not look at the room in state.Board.
BoardState StartState(int size, const QList<int>& startBoard)
{
    BoardState state;
    state.Reset(size);
    std::copy(startBoard.begin(), startBoard.end(), state.Board.begin());
    return state;
}

bool FitsBoard(const Move& move, int size)
{
    return move.line >= 0 && move.line < size && move.cells >= 1 && move.cells < size;
}

void Play(BoardState& state, const Move& move)
{
    ApplyMove(state, move);
    state.MoveCount += move.cells;
}

PlayProof Refuse(const QString& error)
{
    return {std::nullopt, error};
}

} // namespace

PlayProof ProvePlay(int size, const QList<int>& startBoard, const QList<TimedMove>& moves)
{
    if (size < MinBoardSize || size > MaxBoardSize)
        return Refuse(QCoreApplication::translate("GameReplay", "доски %1×%1 в игре нет").arg(size));
    if (!IsPermutation(startBoard, size))
        return Refuse(QCoreApplication::translate(
            "GameReplay", "доска после перемешивания не содержит каждую плитку ровно один раз"));
    BoardState state = StartState(size, startBoard);
    ProvedPlay play;
    std::int64_t previousMs = 0;
    for (qsizetype index = 0; index < moves.size(); ++index) {
        const TimedMove& timed = moves[index];
        if (!FitsBoard(timed.move, size))
            return Refuse(
                QCoreApplication::translate("GameReplay", "ход %1 не подходит к доске %2×%2").arg(index + 1).arg(size));
        // Equal times pass. previousMs starts at 0, so the first move cannot have a negative time.
        if (timed.atMs < previousMs || timed.atMs > MostGameMs)
            return Refuse(
                QCoreApplication::translate("GameReplay", "ход %1 сделан раньше предыдущего или вне времени игры")
                    .arg(index + 1));
        previousMs = timed.atMs;
        ApplyMove(state, timed.move);
        play.movesCounted += timed.move.cells;
    }
    play.solved = state.IsSolved();
    if (!moves.isEmpty()) {
        play.firstMoveMs = moves.front().atMs;
        play.lastMoveMs = moves.back().atMs;
    }
    return {play, QString()};
}

std::optional<QString> CheckRecordedGame(const JournalGame& game)
{
    if (game.size < MinBoardSize || game.size > MaxBoardSize)
        return QCoreApplication::translate("GameReplay", "доски %1×%1 в игре нет").arg(game.size);
    // Refuses both mismatches: an open game with an end, and an ended one without.
    if ((game.outcome == GameOutcome::Open) == game.endMs.has_value())
        return QCoreApplication::translate("GameReplay", "время конца игры не соответствует ее исходу");
    if (game.endMs && (*game.endMs < game.startMs || *game.endMs > MostGameMs))
        return QCoreApplication::translate("GameReplay", "игра закончена раньше, чем начата");
    if (game.timeMs < 0 || game.timeMs > MostGameMs || game.movesCounted < 0)
        return QCoreApplication::translate("GameReplay", "число ходов или время игры вне допустимых пределов");
    if (game.startBoard.isEmpty()) {
        if (!game.moves.isEmpty())
            return QCoreApplication::translate("GameReplay", "есть ходы, но нет доски после перемешивания");
        if (game.shuffleSeed || game.puzzleDay)
            return QCoreApplication::translate("GameReplay",
                                               "есть код перемешивания, но нет доски после перемешивания");
        return std::nullopt;
    }
    const PlayProof proof = ProvePlay(game.size, game.startBoard, game.moves);
    if (!proof.play)
        return proof.error;
    const ProvedPlay& play = *proof.play;
    if (play.movesCounted != game.movesCounted)
        return QCoreApplication::translate("GameReplay", "записано ходов: %1, а по списку ходов их %2")
            .arg(game.movesCounted)
            .arg(play.movesCounted);
    if (game.outcome == GameOutcome::Solved && !play.solved)
        return QCoreApplication::translate("GameReplay",
                                           "игра записана как собранная, но ее ходы не собирают картинку");
    // Covers the outcomes that ended without a solution. An open game may already stand solved,
    // and a game without moves is not judged by its start board.
    if (game.outcome != GameOutcome::Solved && game.outcome != GameOutcome::Open && !game.moves.isEmpty()
        && play.solved)
        return QCoreApplication::translate("GameReplay", "ходы собирают картинку, но игра не записана как собранная");
    // The clock starts with the first move and stops with the solving one, or
    // later for a game left unsolved: never shorter than the moves took. A time
    // longer than that only makes the game look worse than it was.
    const std::int64_t span = play.lastMoveMs - play.firstMoveMs;
    // With moves from 2000 to 62000 ms the span is 60000: a recorded time of 59000 still passes,
    // 58999 is refused.
    if (game.timeMs + GameClockSlackMs < span)
        return QCoreApplication::translate("GameReplay", "записано время %1 мс, а по ходам игра шла %2 мс")
            .arg(game.timeMs)
            .arg(span);
    if (game.shuffleSeed && SeededStartBoard(game.size, *game.shuffleSeed) != game.startBoard)
        return QCoreApplication::translate("GameReplay", "доска после перемешивания не та, что дает код перемешивания");
    // The check above has tied the seed to the start board, so a day that gives this seed accounts
    // for the board as well.
    if (game.puzzleDay && (!game.shuffleSeed || DailySeed(*game.puzzleDay, game.size) != *game.shuffleSeed))
        return QCoreApplication::translate("GameReplay", "перемешивание не то, что у задачи дня за %1")
            .arg(game.puzzleDay->toString(Qt::ISODate));
    return std::nullopt;
}

GameReplay::GameReplay(const JournalGame& game) : error_(CheckRecordedGame(game))
{
    if (!error_ && game.startBoard.isEmpty())
        error_ = QCoreApplication::translate("GameReplay", "это игра из старой статистики: ее ходы не записаны");
    if (error_) {
        // One board is kept even here, because BoardAfter reads checkpoint 0 when there are no
        // moves.
        checkpoints_.append(BoardState());
        return;
    }
    size_ = game.size;
    moves_ = game.moves;
    BoardState state = StartState(size_, game.startBoard);
    checkpoints_.append(state);
    // Checkpoint k is the board after k * 32 moves: a game of 70 moves leaves three, after 0, 32
    // and 64.
    for (int index = 0; index < moves_.size(); ++index) {
        Play(state, moves_[index].move);
        if ((index + 1) % CheckpointEvery == 0)
            checkpoints_.append(state);
    }
}

std::int64_t GameReplay::DurationMs() const
{
    return moves_.isEmpty() ? 0 : moves_.back().atMs;
}

// For done = 70 it copies checkpoint 2, the board after 64 moves, and plays moves 64 to 69 on the
// copy; no call plays more than 31.
BoardState GameReplay::BoardAfter(int done) const
{
    done = std::clamp(done, 0, MoveCount());
    const int checkpoint = done / CheckpointEvery;
    BoardState state = checkpoints_[checkpoint];
    for (int index = checkpoint * CheckpointEvery; index < done; ++index)
        Play(state, moves_[index].move);
    return state;
}

// Needs the times in rising order, which the constructor's check ensures. With moves at 100, 250,
// 250 and 400 ms, 250 gives 3 and 99 gives 0.
int GameReplay::MovesDoneAt(std::int64_t ms) const
{
    const auto after = std::upper_bound(moves_.begin(), moves_.end(), ms,
                                        [](std::int64_t at, const TimedMove& timed) { return at < timed.atMs; });
    return int(after - moves_.begin());
}
