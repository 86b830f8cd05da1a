#pragma once

#include "board/game/TimedMove.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <cstdint>

// Moves that solve the puzzle of `day` at `size` (3..9) as a player could send
// them to the day's table: the day's shuffle taken back, the last shift first,
// one cell a move, a move every `gapMs` from `gapMs` on, ending with the first
// move that solves the board.
QList<TimedMove> DailySolveMoves(QDate day, int size, std::int64_t gapMs = 1000);

// The moves as the journal's export writes them: the submission's "moves".
QJsonArray MovesJson(const QList<TimedMove>& moves);

// A submission's body of the day's table.
QByteArray SubmissionBody(const QString& install, const QString& secret, const QString& name,
                          const QList<TimedMove>& moves, const QString& version = QStringLiteral("1.0"));

// 32 hex digits made of `number` and `salt`: an install or a secret that a test
// can name again.
QString TestHexId(std::uint64_t number, std::uint64_t salt = 0);
