#pragma once

#include "board/game/TimedMove.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// How a game of the journal ended. The numbers are stored; never renumber them.
enum class GameOutcome {
    // Still being played, or the game stopped without ending it (a crash).
    Open = 0,
    Solved = 1,
    Stopped = 2,
    LevelChanged = 3,
    PictureChanged = 4,
    WindowClosed = 5,
};
constexpr int GameOutcomeCount = 6;

// The outcome's name in an exported file ("solved", "stopped", ...), and back.
QString OutcomeName(GameOutcome outcome);
std::optional<GameOutcome> OutcomeFromName(const QString& name);

// The SHA-256 of a picture file's bytes, by which a replay knows the file is
// still the game's picture; nothing when the path is not a regular file that
// can be read.
QByteArray PictureFileSha256(const QString& path);

// One game as the journal keeps it.
struct JournalGame {
    // The journal's row; 0 for a game not in a journal.
    std::int64_t id = 0;
    // UTC, milliseconds since the epoch; the end only once the game has ended.
    std::int64_t startMs = 0;
    std::optional<std::int64_t> endMs;
    int size = 3;
    // A built-in picture by its number, or a file by its path and the SHA-256
    // of its bytes.
    std::optional<int> pictureNumber;
    QString picturePath;
    QByteArray pictureSha256;
    // Board[c] is the home index of the tile in cell c right after the shuffle.
    // Empty for a game moved in from the old statistics file, which kept no
    // board and no moves.
    QList<int> startBoard;
    GameOutcome outcome = GameOutcome::Open;
    int movesCounted = 0;
    std::int64_t timeMs = 0;
    bool hint = false;
    QList<TimedMove> moves;
    // The seed the board's shuffle was made from (35 bits; with the size, the
    // shuffle's code). None for a board no seed made: a game moved in from the
    // old statistics file or one older than the codes.
    std::optional<std::uint64_t> shuffleSeed;
    // The day whose puzzle of the day the game was.
    std::optional<QDate> puzzleDay;

    friend bool operator==(const JournalGame&, const JournalGame&) = default;
};
