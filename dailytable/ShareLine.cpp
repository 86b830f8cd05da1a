/*
 * Builds the shared text from a fixed set of parts, adds the two optional ones when their values
 * are present, and joins them all with dots.
 */
#include "dailytable/ShareLine.h"

#include "board/game/GameClock.h"
#include "board/shuffle/DailyPuzzle.h"

#include <QCoreApplication>
#include <QStringList>

QString ShareLine(const SharedSolve& solve)
{
    // Milliseconds are cut to whole seconds, not rounded: 102999 becomes 102.
    QStringList parts{
        QCoreApplication::translate("ShareLine", "Пельмора"),
        QCoreApplication::translate("ShareLine", "Задача дня %1").arg(PuzzleDayText(solve.day)),
        QStringLiteral("%1×%1").arg(solve.size),
        QCoreApplication::translate("ShareLine", "%n ходов", nullptr, solve.moves),
        FormatClockTime(solve.timeMs / 1000),
    };
    if (solve.fewestMoves)
        parts.append(QCoreApplication::translate("ShareLine", "можно было за %1").arg(*solve.fewestMoves));
    // A place without its number of solvers is left out.
    if (solve.place && solve.solvers)
        parts.append(QCoreApplication::translate("ShareLine", "место %1 из %2").arg(*solve.place).arg(*solve.solvers));
    return parts.join(QStringLiteral(" · "));
}
