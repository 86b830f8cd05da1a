#include "endgame/TableOffer.h"

#include "board/shuffle/DailyPuzzle.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

enum AskButton { SendButton, KeepButton };
enum ShareButton { ShareButton, CloseButton };

} // namespace

bool TableOffer::MaySend(const SolvedGameEnd& game)
{
    return game.puzzleDay && !game.hintUsed && !game.playedBefore;
}

TableOfferAnswer TableOffer::Offer(const SolvedGameEnd& game, std::optional<bool> remembered, const QString& name,
                                   const std::function<void()>& send, const std::function<QString()>& shareLine)
{
    TableOfferAnswer answer;
    if (!game.puzzleDay)
        return answer;
    if (MaySend(game) && !remembered) {
        bool remember = false;
        answer.sent = AppDialogs().Choose(tr("Отправить результат в таблицу дня под именем «%1»?").arg(name),
                                          GameCaption(), {tr("Отправить в таблицу дня"), tr("Не отправлять")},
                                          tr("Запомнить ответ"), &remember)
            == SendButton;
        if (remember)
            answer.remember = answer.sent;
    } else {
        answer.sent = MaySend(game) && remembered.value_or(false);
    }
    if (answer.sent)
        send();
    const QString told = answer.sent ? tr("Результат отправляется в таблицу дня под именем «%1».").arg(name)
                                     : tr("Задача дня за %1 собрана.").arg(PuzzleDayText(*game.puzzleDay));
    if (AppDialogs().Choose(told, GameCaption(), {tr("Поделиться результатом"), tr("Закрыть")}, QString(), nullptr)
        == ShareButton)
        CopyShareLine(shareLine());
    return answer;
}

void CopyShareLine(const QString& line)
{
    QGuiApplication::clipboard()->setText(line);
}
