#pragma once

// The board size the player chose last, kept in the settings store.

// The stored level; 3 when it cannot be read (the error told) or builds no board.
int ReadStoredLevel();
// Stores `level`, with the first window of its board, in one write. Throws
// AppError when the write is refused.
void StoreLevel(int level);
