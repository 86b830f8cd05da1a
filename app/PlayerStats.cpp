/*
 * Passes each read or update of the player's statistics to the scores functions with the file's
 * path, then tells the player if they hand back the path of a file moved aside.
 */
#include "app/PlayerStats.h"

#include "platform/Dialogs.h"
#include "scores/StatsFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void TellIfMovedAside(const QString& movedAsideTo)
{
    // An empty path means that nothing was moved, so no message appears.
    if (movedAsideTo.isEmpty())
        return;
    AppDialogs().MessageBox(
        QCoreApplication::translate("PlayerStats",
                                    "Файл статистики был поврежден и сохранен как %1.\r"
                                    "Статистика игр начата заново.")
            .arg(QDir::toNativeSeparators(movedAsideTo)),
        GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
}

} // namespace

StatsRecords ReadPlayerStats()
{
    StatsLoad load = LoadStats(StatsFilePath());
    TellIfMovedAside(load.movedAsideTo);
    // A member of a local is not moved on return by itself; without std::move the records would be
    // copied.
    return std::move(load.records);
}

void CountStartedGame(int size)
{
    TellIfMovedAside(AddStartedGame(StatsFilePath(), size));
}

void RecordSolvedGame(int size, const SolvedGame& game)
{
    TellIfMovedAside(AddSolvedGame(StatsFilePath(), size, game));
}
