#pragma once

#include <QCoreApplication>
#include <QString>

class ShufflePlayer;
struct StartRequest;

// The commands of shuffles played again and shared: each works out its shuffle
// and hands it to the player's PlayShuffle.
class ShuffleCommands {
    Q_DECLARE_TR_FUNCTIONS(ShuffleCommands)

public:
    // "Игра → Играть по коду…": asks for a code; an empty answer does nothing.
    static void PlayByCode(ShufflePlayer& player);
    // A code as typed or given: a bad one is told with what is wrong and changes
    // nothing; a good one is played at its board size.
    static void PlayCode(ShufflePlayer& player, const QString& code);
    // "Игра → Сыграть это перемешивание снова": the current or last game's
    // shuffle from its start, the puzzle of the day again if it was one.
    static void PlayShuffleAgain(ShufflePlayer& player);
    // "Игра → Задача дня": today's puzzle (UTC) at the board size in use.
    static void PlayDailyPuzzle(ShufflePlayer& player);
    // "Игра → Код перемешивания…".
    static void ShowShuffleCode(ShufflePlayer& player);
    // The game the command line asks for, once the window is up; a code it
    // lacks is told first.
    static void Begin(ShufflePlayer& player, const StartRequest& request);
};
