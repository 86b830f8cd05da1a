/*
 * Works out which shuffle to play or show and leaves the playing to a ShufflePlayer. A shuffle
 * comes from a code, from the day's seed or from the player's current one, and PlayShuffle gets it
 * with its puzzle day, if any, and the question to ask. No state is kept here: the board size,
 * shuffle and day are read from the player at each call.
 */
#include "shuffles/ShuffleCommands.h"

#include "board/shuffle/DailyPuzzle.h"
#include "platform/Dialogs.h"
#include "shuffles/ShuffleCodeDialog.h"
#include "shuffles/ShufflePlayer.h"
#include "shuffles/StartRequest.h"

void ShuffleCommands::PlayByCode(ShufflePlayer& player)
{
    const QString code
        = AppDialogs().InputBox(tr("Играть по коду"), tr("Код перемешивания, например 5-4HMA-SW9S:"), QString(), 40);
    // Trimmed only for this test: an answer of spaces counts as none, while PlayCode gets the text
    // as typed.
    if (!code.trimmed().isEmpty())
        PlayCode(player, code);
}

void ShuffleCommands::PlayCode(ShufflePlayer& player, const QString& code)
{
    const ShuffleCodeReading reading = ReadShuffleCode(code);
    if (!reading.shuffle) {
        AppDialogs().MessageBox(tr("Код «%1» не подходит.").arg(code.trimmed().left(40)) + QLatin1Char('\r')
                                    + reading.message,
                                GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
        return;
    }
    // No day goes with it, so a game by code is not named a puzzle of the day, even if its shuffle
    // equals today's.
    player.PlayShuffle(*reading.shuffle, std::nullopt, tr("Вы хотите начать другую игру ?"));
}

void ShuffleCommands::PlayShuffleAgain(ShufflePlayer& player)
{
    // A copy of what the player refers to, so it stays the same whatever starting the new game
    // does to the player's own.
    if (const std::optional<Shuffle> shuffle = player.CurrentShuffle())
        player.PlayShuffle(*shuffle, player.PuzzleDay(), tr("Вы хотите начать игру заново?"));
}

void ShuffleCommands::PlayDailyPuzzle(ShufflePlayer& player)
{
    // Read once, so the seed and the day named belong together even if the date changes meanwhile.
    const QDate day = DailyPuzzleDay();
    const int size = player.PlayedSize();
    player.PlayShuffle({size, DailySeed(day, size)}, day, tr("Вы хотите начать другую игру ?"));
}

void ShuffleCommands::ShowShuffleCode(ShufflePlayer& player)
{
    const std::optional<Shuffle> shuffle = player.CurrentShuffle();
    if (!shuffle)
        return;
    if (!HasShuffleCode(shuffle->size)) {
        AppDialogs().MessageBox(
            tr("У игры на поле %1 х %1 нет кода: коды есть у полей от 3 х 3 до 9 х 9.").arg(shuffle->size),
            GameCaption(), MsgButtons::Ok, MsgIcon::Information, MsgResult::Ok);
        return;
    }
    const std::optional<QDate> day = player.PuzzleDay();
    ShuffleCodeDialog dialog(ShuffleCodeText(*shuffle), day ? PuzzleDayText(*day) : QString(), player.CommandWindow());
    AppDialogs().ShowModal(dialog);
}

void ShuffleCommands::Begin(ShufflePlayer& player, const StartRequest& request)
{
    // No return after the message: --daily --code tells of the missing code and then starts the
    // daily puzzle.
    if (request.codeMissing) {
        AppDialogs().MessageBox(tr("Код перемешивания не указан: после --code пишут код, например --code 5-4HMA-SW9S."),
                                GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
    }
    switch (request.game) {
    case StartRequest::Game::Code:
        PlayCode(player, request.code);
        break;
    case StartRequest::Game::Daily:
        PlayDailyPuzzle(player);
        break;
    case StartRequest::Game::None:
        break;
    }
}
