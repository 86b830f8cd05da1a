#pragma once

#include "scores/journal/JournalGame.h"

#include <QObject>

#include <cstdint>
#include <functional>

class GameSession;
class JournalWriter;
class QTimer;

// Keeps the journal in step with the game window's game: its row when it
// starts, its moves at most once a second while it goes on, its end. Only
// hands copies to the journal's writer, which writes them on its own thread.
class GameRecorder : public QObject {
    Q_OBJECT

public:
    // Reads the game from `session`, its time from `gameTimeMs` (the clock the
    // player sees) and its start from `utcNowMs`; its end is its start and the
    // time since on the session's steady clock.
    GameRecorder(JournalWriter& writer, const GameSession& session, std::function<std::int64_t()> gameTimeMs,
                 std::function<std::int64_t()> utcNowMs, QObject* parent = nullptr);

    // The session's game has just started on a built-in picture or a file, its
    // board shuffled from `shuffleSeed` (none for a scripted shuffle), the
    // puzzle of `puzzleDay` if it is one.
    void Started(std::optional<int> pictureNumber, const QString& picturePath,
                 std::optional<std::uint64_t> shuffleSeed = std::nullopt,
                 std::optional<QDate> puzzleDay = std::nullopt);
    // The game ends: nothing when no game is being recorded.
    void Ended(GameOutcome outcome);
    bool Recording() const { return recording_; }

    // The moves made since the last save, if any, handed to the writer: what
    // the timer does every second.
    void SaveIfChanged();

private:
    JournalGame Snapshot() const;

    JournalWriter& writer_;
    const GameSession& session_;
    std::function<std::int64_t()> gameTimeMs_;
    std::function<std::int64_t()> utcNowMs_;
    QTimer* timer_;
    JournalGame game_;
    bool recording_ = false;
    qsizetype movesSaved_ = 0;
    bool hintSaved_ = false;
};
