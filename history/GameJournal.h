#pragma once

#include "scores/journal/Journal.h"
#include "scores/journal/JournalGame.h"
#include "scores/stats/GameStats.h"

#include <QDate>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class GameClock;
class GameRecorder;
class GameSession;
class JournalWriter;
class QWidget;

// The game window's journal: opened once, when the window has painted its
// first board or a game or the statistics need it first, the window's games
// recorded in it, and what the player must hear of it told in one message each
// (a damaged journal or statistics file set aside, a journal that cannot be
// opened, the first refused write).
class GameJournal : public QObject {
    Q_OBJECT

public:
    // Follows `session`; the game's time is `clock`, the one the player sees.
    GameJournal(const GameSession& session, const GameClock& clock, QObject* parent = nullptr);
    ~GameJournal() override;

    // Opens the journal unless it is open already; returns at once.
    void Open();
    // Opens it a moment after `board`'s first frame, while the player looks at
    // it: start-up stays as quick as it was. A start or the statistics before
    // then open it themselves.
    void OpenAfterFirstPaint(QWidget& board);

    // The session's game has just started, on a built-in picture or a file,
    // shuffled from `shuffleSeed` (none for a scripted shuffle), the puzzle of
    // `puzzleDay` if it is one.
    void RecordStart(std::optional<int> pictureNumber, const QString& picturePath,
                     std::optional<std::uint64_t> shuffleSeed = std::nullopt,
                     std::optional<QDate> puzzleDay = std::nullopt);
    // Whether a game of this board size and seed was played before: in the
    // journal, or started in this run (its row may still wait on the writer's
    // thread). Throws AppError when the journal cannot be read.
    bool PlayedBefore(int size, std::uint64_t seed);
    // The game being recorded ends (nothing when none is).
    void RecordEnd(GameOutcome outcome);
    // Hands the moves so far to the journal and waits until everything is
    // written: afterwards nothing is left for the journal to write until the
    // next move, start or end.
    void WaitUntilWritten();
    // The window closes: what is left is written, or told as lost when another
    // running copy of the game still holds the journal. Nothing is recorded
    // afterwards.
    void Close();

    // The journal's writer, the journal opened first unless it is: the day's
    // table keeps its sends there (dailytable/TableOutbox.h).
    JournalWriter& Writer();

    // The fewest moves and the shortest time of the earlier games of `size`
    // without a hint, as they were when the game being played started; nothing
    // when the journal does not know them.
    std::optional<Journal::Bests> BestsBefore(int size);

    // What the statistics window shows, once every write so far is done. Empty
    // when the journal could not be opened. Throws AppError when it cannot be read.
    StatsRecords Statistics();
    // A connection for reading on this thread, once every write so far is
    // done; nothing when the journal could not be opened.
    std::unique_ptr<Journal> Reader();

    // Tells the player how many damaged games the last read of `journal` left
    // out, if it left out any.
    void TellDamagedGames(const Journal& journal);

    // "Статистика": the statistics window above `window` at `boardSize`'s
    // page, its replays with tile numbers when the player has them on.
    void ShowStatistics(int boardSize, bool tileNumbers, QWidget& window);
    // "Повтор последней игры": the game that ended last, in a replay window
    // above `window`.
    void ShowLastReplay(bool tileNumbers, QWidget& window);

    // "Экспорт…": every game of `journal` to a JSON or CSV file the player
    // chooses, but the damaged ones. Throws AppError when the file cannot be
    // written.
    void ExportGames(Journal& journal);
    // "Импорт…": the games of a JSON file the player chooses, added to
    // `journal` all or none, and the player told what came of it. The record
    // as it is then, or nothing when nothing was added.
    std::optional<StatsRecords> ImportGames(Journal& journal);

private:
    // What the writer tells, told to the player.
    void WarnOfWriting(const QString& message);
    void TellSetAside(const QString& movedAsideTo, const QString& statsMovedTo);
    void KeepBests(int size, std::optional<int> moves, std::optional<std::int64_t> timeMs);

    const GameSession& session_;
    const GameClock& clock_;
    JournalWriter* writer_ = nullptr;
    GameRecorder* recorder_ = nullptr;
    // The bests of the size of the game being played, before it.
    int bestsSize_ = 0;
    std::optional<Journal::Bests> bests_;
    // The shuffles started in this run, by size and seed.
    QSet<QPair<int, std::uint64_t>> startedShuffles_;
    // Asked at each start whether a shuffle was played before.
    std::unique_ptr<Journal> shuffleReader_;
};
