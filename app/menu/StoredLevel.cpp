/*
 * Reads and writes the chosen board size in the settings store, checking the range on reading
 * only.
 */
#include "app/menu/StoredLevel.h"

#include "app/menu/WindowScale.h"
#include "board/game/BoardModel.h"
#include "platform/ErrorBox.h"
#include "settings/Settings.h"

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString LevelValue = QStringLiteral("Уровень");
constexpr int DefaultLevel = 3;

} // namespace

int ReadStoredLevel()
{
    int level = DefaultLevel;
    RunShowingErrors([&] { level = RegReadInteger(Section, LevelValue, DefaultLevel); });
    // Catches values that read without error but lie out of range: a stored 0 or MaxBoardSize + 1
    // gives 3.
    return level < 1 || level > MaxBoardSize ? DefaultLevel : level;
}

void StoreLevel(int level)
{
    RegWriteStrings(Section, {{LevelValue, QString::number(level)}, WindowScale::FirstWindowValue()});
}
