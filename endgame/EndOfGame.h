#pragma once

#include "board/shuffle/ShuffleCode.h"
#include "scores/journal/Journal.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// A game the player has just solved, as its end tells it.
struct SolvedGameEnd {
    int size = 0;
    int moves = 0;
    std::int64_t timeMs = 0;
    // The fewest shifts that solve its shuffle, when they are known.
    std::optional<int> fewest;
    std::optional<Shuffle> shuffle;
    // The day whose puzzle it was, if it was one.
    std::optional<QDate> puzzleDay;
    bool hintUsed = false;
    // Its shuffle was played before.
    bool playedBefore = false;
};

// The end of a solved game: the message that tells it and, for a game that
// counts, the personal records it beats and the best results it enters.
class EndOfGame {
    Q_DECLARE_TR_FUNCTIONS(EndOfGame)

public:
    explicit EndOfGame(const SolvedGameEnd& game) : game_(game) {}

    // The message's lines with a count, each reading right for its number in
    // the language in use.
    static QString SolvedInLine(int moves);
    static QString FewestMovesLine(int moves);

    // A game played with a hint or of a shuffle played before is told but
    // not recorded.
    bool Counts() const;
    // Tells the game; one that counts is compared with `bestsBefore`, the bests
    // of its size before it, and the player, asked for a name from
    // `playerName` (which keeps the answer), enters the best results.
    void Tell(const std::optional<Journal::Bests>& bestsBefore, QString& playerName) const;

private:
    QString Lines() const;
    QStringList PersonalBestLines(const Journal::Bests& before) const;

    SolvedGameEnd game_;
};
