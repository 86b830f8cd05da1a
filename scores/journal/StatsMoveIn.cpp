/*
 * Carries an old statistics file into the journal once, in three steps: load it, hand its records
 * to Journal::MoveIn, then rename it. The rename comes last, so a refused MoveIn throws while an
 * undamaged file still has its old name.
 */
#include "scores/journal/StatsMoveIn.h"

#include "platform/AppError.h"
#include "platform/UnusedName.h"
#include "scores/journal/Journal.h"
#include "scores/stats/StatsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

StatsMoveIn MoveInStatsFile(Journal& journal, const QString& statsPath)
{
    StatsMoveIn result;
    if (!QFileInfo::exists(statsPath) || journal.MovedIn())
        return result;
    const StatsLoad load = LoadStats(statsPath);
    result.damagedMovedTo = load.movedAsideTo;
    if (!journal.MoveIn(load.records))
        throw AppError(QCoreApplication::translate("Journal", "Не удалось перенести статистику %1 в журнал игр")
                           .arg(QDir::toNativeSeparators(statsPath)));
    result.movedIn = true;
    // LoadStats has already renamed a damaged file, so nothing is left at statsPath for the rename
    // below.
    if (!result.damagedMovedTo.isEmpty())
        return result;
    const QString target = UnusedName(statsPath + QStringLiteral(".imported"));
    if (!QFile::rename(statsPath, target))
        throw AppError(QCoreApplication::translate("Journal", "Не удалось переименовать файл %1 в %2")
                           .arg(QDir::toNativeSeparators(statsPath), QDir::toNativeSeparators(target)));
    result.renamedTo = target;
    return result;
}
