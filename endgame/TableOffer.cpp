#include "endgame/TableOffer.h"

#include "board/shuffle/DailyPuzzle.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

enum AskButton { SendButton, ShareWhileAskingButton, KeepButton };
enum ShareButton { ShareButton, CloseButton };

} // namespace

bool TableOffer::MaySend(const SolvedGameEnd& game)
{
    return game.puzzleDay && !game.hintUsed && !game.playedBefore;
}

TableOfferAnswer TableOffer::Offer(const SolvedGameEnd& game, std::optional<bool> remembered, const QString& name,
                                   const std::function<QString()>& shareLine)
{
    TableOfferAnswer answer;
    if (!game.puzzleDay)
        return answer;
    const QString share = tr("Поделиться результатом");
    if (MaySend(game) && !remembered) {
        bool remember = false;
        QStringList buttons{tr("Отправить в таблицу дня"), share, tr("Не отправлять")};
        const QString question = tr("Отправить результат в таблицу дня под именем «%1»?").arg(name);
        int pressed = AppDialogs().Choose(question, GameCaption(), buttons, tr("Запомнить ответ"), &remember);
        // The line copied, the question stays: the player has not answered it yet.
        if (pressed == ShareWhileAskingButton) {
            CopyShareLine(shareLine());
            buttons.removeAt(ShareWhileAskingButton);
            pressed = AppDialogs().Choose(question, GameCaption(), buttons, tr("Запомнить ответ"), &remember);
            pressed = pressed == 0 ? SendButton : KeepButton;
        }
        answer.send = pressed == SendButton;
        if (remember)
            answer.remember = answer.send;
        return answer;
    }
    answer.send = MaySend(game) && remembered.value_or(false);
    const QString told = answer.send ? tr("Результат отправляется в таблицу дня под именем «%1».").arg(name)
                                     : tr("Задача дня за %1 собрана.").arg(PuzzleDayText(*game.puzzleDay));
    if (AppDialogs().Choose(told, GameCaption(), {share, tr("Закрыть")}, QString(), nullptr) == ShareButton)
        CopyShareLine(shareLine());
    return answer;
}

void CopyShareLine(const QString& line)
{
    QGuiApplication::clipboard()->setText(line);
}
