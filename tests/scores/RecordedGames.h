#pragma once

#include "scores/journal/JournalGame.h"

#include <cstdint>

// A game as the game would record it: a board of `size` shuffled by `shuffles`
// random moves of one or two cells from solved, then solved by taking them back
// one a second, each made by a press, a key, a drag, an undo or a redo in turn.
// The same seed gives the same game. `size` at least 2.
JournalGame SolvedRecordedGame(int size, int shuffles, unsigned seed, std::int64_t startMs);

// A game of the shuffle of `seed` as the game would record it: its start board
// the seed's, solved by taking the shuffle's shifts back one a second.
JournalGame SeededRecordedGame(int size, std::uint64_t seed, std::int64_t startMs);

// The game as its row is written at the start: no end, no outcome, no moves.
JournalGame AtStart(JournalGame game);
