#pragma once

#include "scores/journal/JournalGame.h"

#include <optional>

class QScreen;
class QWidget;

// A game of the journal in a replay window of its own above `parent`, its
// picture no larger than `screen` holds for it, with tile numbers when the
// player has them on the game's board. A message instead when there is no
// game, when it has no moves (moved in from the old statistics) or when its
// row cannot be played back.
void OpenReplay(const std::optional<JournalGame>& game, bool tileNumbers, const QScreen& screen, QWidget* parent);
