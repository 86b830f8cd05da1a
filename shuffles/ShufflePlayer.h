#pragma once

#include "board/shuffle/ShuffleCode.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

// What the shuffle commands need of the game they start: the game window
// plays the shuffle they work out, and tells them which one is on the board.
class ShufflePlayer {
public:
    // A new game of `shuffle` after `question` for a game under way; `puzzleDay`
    // names the puzzle of the day it is.
    virtual void PlayShuffle(Shuffle shuffle, std::optional<QDate> puzzleDay, const QString& question) = 0;
    // The shuffle of the game under way or of the last one, if it has one.
    virtual const std::optional<Shuffle>& CurrentShuffle() const = 0;
    // The day whose puzzle the current shuffle is, if it is one.
    virtual const std::optional<QDate>& PuzzleDay() const = 0;
    // The board size in use, for a shuffle made at it.
    virtual int PlayedSize() const = 0;
    // The window a command's own dialog opens above.
    virtual QWidget* CommandWindow() = 0;

protected:
    ~ShufflePlayer() = default;
};
