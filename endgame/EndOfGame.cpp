#include "endgame/EndOfGame.h"

#include "board/game/GameClock.h"
#include "board/shuffle/DailyPuzzle.h"
#include "endgame/ResultName.h"
#include "endgame/master.h"
#include "platform/Dialogs.h"
#include "util/TextUtils.h"

namespace {

void Inform(const QString& message)
{
    AppDialogs().MessageBox(message, GameCaption(), MsgButtons::Ok, MsgIcon::Information, MsgResult::Ok);
}

} // namespace

QString EndOfGame::SolvedInLine(int moves)
{
    //: The Russian sentence is the game's own and stays word for word for every
    //: count: its Russian forms are all three the same.
    return tr("Картинка собрана за %n перемещений!", nullptr, moves);
}

QString EndOfGame::FewestMovesLine(int moves)
{
    return tr("Можно было за %n ходов.", nullptr, moves);
}

bool EndOfGame::Counts() const
{
    return !game_.hintUsed && !game_.playedBefore;
}

QString EndOfGame::Lines() const
{
    QString lines
        = SolvedInLine(game_.moves) + QLatin1Char('\r') + tr("Время: %1").arg(FormatClockTime(game_.timeMs / 1000));
    // A shuffle that left the board solved has nothing to measure the player by.
    if (game_.fewest && *game_.fewest > 0)
        lines += QLatin1Char('\r') + FewestMovesLine(*game_.fewest);
    if (game_.puzzleDay)
        lines += QLatin1Char('\r') + tr("Задача дня за %1").arg(PuzzleDayText(*game_.puzzleDay));
    if (game_.shuffle && HasShuffleCode(game_.shuffle->size))
        lines += QLatin1Char('\r') + tr("Код перемешивания: %1").arg(ShuffleCodeText(*game_.shuffle));
    return lines;
}

QStringList EndOfGame::PersonalBestLines(const Journal::Bests& before) const
{
    QStringList lines;
    if (before.moves && game_.moves < *before.moves)
        lines.append(tr("Личный рекорд: меньше всего ходов!"));
    // The clock shows whole seconds: a record is a second shown less.
    if (before.timeMs && game_.timeMs / 1000 < *before.timeMs / 1000)
        lines.append(tr("Личный рекорд: быстрее всего!"));
    return lines;
}

void EndOfGame::Tell(const std::optional<Journal::Bests>& bestsBefore, QString& playerName) const
{
    QString message = Lines();
    if (!Counts()) {
        Inform(message + QLatin1Char('\r')
               + (game_.hintUsed ? tr("С подсказкой — результат не записан.")
                                 : tr("Это перемешивание уже было сыграно — результат не записан.")));
        return;
    }
    if (bestsBefore) {
        for (const QString& record : PersonalBestLines(*bestsBefore))
            message += QLatin1Char('\r') + record;
    }
    Inform(message);
    playerName = AppDialogs().InputBox(tr("Кромбель"), tr("Как тебя зовут?"), TrimBlanksAndControls(playerName), 255);
    WarnOfUnstorableLetters(playerName);
    const QString size = QString::number(game_.size);
    ShowBestResults({QStringLiteral("pelmora.ini"), size, playerName, QString::number(game_.moves),
                     size + QStringLiteral(" X ") + size});
}
