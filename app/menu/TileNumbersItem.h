#pragma once

class BoardView;
class QAction;

// "Рисунок → Номера на плитках": the item shows or hides the tiles' home numbers
// on the board and keeps the choice in the settings store as "Номера" ("1" or
// "0", off when never chosen), read back here at start. A refused write leaves
// the item and the board as they were.
void ConnectTileNumbersItem(QAction& item, BoardView& view);
