#pragma once

#include <QString>

class Journal;

struct StatsMoveIn {
    // The games were moved in by this call.
    bool movedIn = false;
    // Where a damaged statistics file was set aside (nothing moved in), or empty.
    QString damagedMovedTo;
    // Where the moved-in file now is: "stats.ini.imported" (".imported.2", ...).
    QString renamedTo;
};

// Moves the old statistics file at `statsPath` into a journal that has not
// taken one in yet: its games and starts in one transaction, then the file is
// renamed "<path>.imported", never deleted. A damaged file is set aside as the
// statistics always did and the journal starts without it. A journal that has
// taken one in leaves any later file alone, so no game is ever counted twice.
// Throws AppError when the file cannot be read or renamed, or the journal
// refuses the write (the file is then left for the next start).
StatsMoveIn MoveInStatsFile(Journal& journal, const QString& statsPath);
