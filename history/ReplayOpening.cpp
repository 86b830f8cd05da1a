/*
 * Checks whether a recorded game can be replayed, then either tells the player why not or opens it
 * in a window of its own.
 */
#include "history/ReplayOpening.h"

#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"
#include "history/ReplayPicture.h"
#include "history/ReplayWindow.h"
#include "platform/Dialogs.h"
#include "scores/journal/GameReplay.h"

#include <QScreen>

void OpenReplay(const std::optional<JournalGame>& game, bool tileNumbers, const QScreen& screen, QWidget* parent)
{
    // An empty start board marks a game without recorded moves. It is sorted out before
    // CheckRecordedGame, so the player reads the real reason and not a damage warning.
    if (!game || game->startBoard.isEmpty()) {
        const QString why = game ? ReplayWindow::tr("Эта игра перенесена из старой статистики: ее ходы не записаны.")
                                 : ReplayWindow::tr("Еще нет ни одной законченной игры.");
        AppDialogs().MessageBox(why, GameCaption(), MsgButtons::Ok, MsgIcon::Information, MsgResult::Ok);
        return;
    }
    // A row of the journal is read from a file anyone may have changed.
    if (const std::optional<QString> wrong = CheckRecordedGame(*game)) {
        AppDialogs().MessageBox(ReplayWindow::tr("Эту игру нельзя воспроизвести: %1.").arg(*wrong), GameCaption(),
                                MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
        return;
    }
    const ReplayPicture picture = PictureOfGame(*game, MaxPictureSize(screen.availableGeometry().size(), game->size));
    auto* replay = new ReplayWindow(*game, picture.image, picture.note, parent);
    replay->View().SetTileNumbers(tileNumbers);
    // show() returns at once and no pointer is kept here, so the window must delete itself when it
    // closes.
    replay->setAttribute(Qt::WA_DeleteOnClose);
    replay->show();
}
