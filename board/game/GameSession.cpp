/*
 * Sends each played, undone or redone move through Apply, which logs and counts it, shifts the
 * board and ends the game once solved. A caller shuffles through State() before Start, which
 * snapshots the board as it then stands.
 */
#include "board/game/GameSession.h"

GameSession::GameSession(Clock clock) : clock_(std::move(clock)) {}

void GameSession::NewBoard()
{
    history_.Clear();
    state_.Reset(state_.BoardSize);
}

void GameSession::Start()
{
    state_.InGame = true;
    state_.MoveCount = 0;
    hintUsed_ = false;
    // Copies only the cells in play: 9 of the array's 201 at 3×3.
    startBoard_ = QList<int>(state_.Board.begin(), state_.Board.begin() + state_.LastCell + 1);
    startMs_ = clock_();
    moves_.clear();
}

void GameSession::Stop()
{
    state_.InGame = false;
}

MoveResult GameSession::Play(const Move& move, MoveSource source)
{
    history_.Record(move);
    return Apply(move, source);
}

std::optional<MadeMove> GameSession::Undo()
{
    if (!history_.CanUndo())
        return std::nullopt;
    const Move move = history_.Undo();
    return MadeMove{move, Apply(move, MoveSource::Undo)};
}

std::optional<MadeMove> GameSession::Redo()
{
    if (!history_.CanRedo())
        return std::nullopt;
    const Move move = history_.Redo();
    return MadeMove{move, Apply(move, MoveSource::Redo)};
}

void GameSession::HintShown()
{
    if (state_.InGame)
        hintUsed_ = true;
}

MoveResult GameSession::Apply(const Move& move, MoveSource source)
{
    MoveResult result;
    if (state_.InGame) {
        // Logged before the shift, while InGame still holds, so the solving move is recorded and
        // counted too.
        moves_.append({ElapsedMs(), move, source});
        result.counted = move.cells;
        state_.MoveCount += move.cells;
    }
    ApplyMove(state_, move);
    // Outside a game, reaching the solved board reports nothing.
    if (state_.InGame && state_.IsSolved()) {
        state_.InGame = false;
        result.solved = true;
    }
    return result;
}
