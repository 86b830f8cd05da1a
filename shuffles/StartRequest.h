#pragma once

#include <QString>
#include <QStringList>

// The game the command line asks for at start-up: "--code N-XXXX-XXXX" (or
// "--code=N-XXXX-XXXX") that shuffle, "--daily" the puzzle of the day; when both
// are given the last counts. Other arguments are left alone.
struct StartRequest {
    enum class Game { None, Code, Daily };
    Game game = Game::None;
    // The code as given, checked only when the game starts.
    QString code;
    // "--code" came without its code: last, with nothing after "=", or followed
    // by another option (an argument beginning with "-", which no code does).
    bool codeMissing = false;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
StartRequest ReadStartRequest(const QStringList& arguments);
