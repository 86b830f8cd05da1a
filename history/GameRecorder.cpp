/*
 * Turns the course of a session into calls to the journal's writer. Started fills game_ with the
 * facts that stay fixed and starts the timer; each save or end sends a Snapshot, a copy of game_
 * with the session's current moves, times and hint. recording_ is true between Started and Ended,
 * and outside that span saves and ends do nothing.
 */
#include "history/GameRecorder.h"

#include "board/game/GameSession.h"
#include "scores/journal/JournalWriter.h"

#include <QTimer>

#include <algorithm>

namespace {

// A crash loses at most this much of a game's moves.
constexpr int SaveEveryMs = 1000;

} // namespace

GameRecorder::GameRecorder(JournalWriter& writer, const GameSession& session, std::function<std::int64_t()> gameTimeMs,
                           std::function<std::int64_t()> utcNowMs, QObject* parent)
    : QObject(parent), writer_(writer), session_(session), gameTimeMs_(std::move(gameTimeMs)),
      utcNowMs_(std::move(utcNowMs)), timer_(new QTimer(this))
{
    timer_->setInterval(SaveEveryMs);
    connect(timer_, &QTimer::timeout, this, &GameRecorder::SaveIfChanged);
}

void GameRecorder::Started(std::optional<int> pictureNumber, const QString& picturePath,
                           std::optional<std::uint64_t> shuffleSeed, std::optional<QDate> puzzleDay)
{
    // A fresh record, so nothing of the previous game carries over, even if that game was not
    // ended.
    game_ = JournalGame();
    game_.startMs = utcNowMs_();
    game_.size = session_.State().BoardSize;
    game_.pictureNumber = pictureNumber;
    if (!pictureNumber)
        game_.picturePath = picturePath;
    game_.startBoard = session_.StartBoard();
    game_.shuffleSeed = shuffleSeed;
    // A puzzle day is kept only along with a seed.
    game_.puzzleDay = shuffleSeed ? puzzleDay : std::nullopt;
    recording_ = true;
    movesSaved_ = 0;
    hintSaved_ = false;
    writer_.GameStarted(game_);
    timer_->start();
}

void GameRecorder::SaveIfChanged()
{
    // A hint counts as a change even when no move was made.
    if (!recording_ || (session_.Moves().size() == movesSaved_ && session_.HintUsed() == hintSaved_))
        return;
    movesSaved_ = session_.Moves().size();
    hintSaved_ = session_.HintUsed();
    writer_.MovesSoFar(Snapshot());
}

void GameRecorder::Ended(GameOutcome outcome)
{
    if (!recording_)
        return;
    timer_->stop();
    recording_ = false;
    // Holds the moves made since the last tick too, so no separate save is needed before the end.
    JournalGame game = Snapshot();
    game.outcome = outcome;
    // On the steady clock: a wall clock set back during the game would end it
    // before its start or its last move.
    game.endMs = game.startMs + std::max(session_.ElapsedMs(), game.timeMs);
    writer_.GameEnded(game);
}

JournalGame GameRecorder::Snapshot() const
{
    JournalGame game = game_;
    game.moves = session_.Moves();
    game.movesCounted = session_.State().MoveCount;
    game.timeMs = gameTimeMs_();
    game.hint = session_.HintUsed();
    return game;
}
