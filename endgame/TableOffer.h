#pragma once

#include "endgame/EndOfGame.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

// What the player said to the day's table at the end of a puzzle of the day.
struct TableOfferAnswer {
    bool sent = false;
    // The answer to remember for the next games: send them always (true) or
    // never (false); nothing when the player did not ask for it.
    std::optional<bool> remember;
};

// After the end of a solved puzzle of the day: the offer to send it to the
// day's table, and to copy its share line.
class TableOffer {
    Q_DECLARE_TR_FUNCTIONS(TableOffer)

public:
    // Only the first play of a puzzle of the day, without a hint, goes to the
    // table: the table compares players on the same first try.
    static bool MaySend(const SolvedGameEnd& game);

    // `remembered` is the answer the player chose to remember (nothing: ask).
    // A game that may go to the table and is not to stay off it is offered
    // under `name` (or goes without a question when the player always sends
    // it) and handed to `send`; then, as to every puzzle of the day, the share
    // line is offered, asked of `shareLine` when the player takes it, so that
    // it holds what the table has answered by then.
    static TableOfferAnswer Offer(const SolvedGameEnd& game, std::optional<bool> remembered, const QString& name,
                                  const std::function<void()>& send, const std::function<QString()>& shareLine);
};

// Copies a share line to the clipboard.
void CopyShareLine(const QString& line);
