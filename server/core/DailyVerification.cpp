/*
 * Judges a solve by replaying it. VerifyDailySolve tests the day, the size and that there are
 * moves before it builds the day's board from its seed, then replays the moves and returns the
 * count and time that the replay yields, or a reason to refuse. ImplausibleTimes stands apart: it
 * looks at the timestamps alone and gives a reason without refusing anything. Nothing is kept
 * between calls.
 */
#include "server/core/DailyVerification.h"

#include "board/game/Move.h"
#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/SeededShuffle.h"
#include "scores/journal/GameReplay.h"

#include <QCoreApplication>

namespace {

SolveVerdict Refuse(const QString& error)
{
    return {std::nullopt, error};
}

// The first move after which the board is solved, counted from 1; 0 when none.
qsizetype FirstSolvingMove(int size, const QList<int>& startBoard, const QList<TimedMove>& moves)
{
    BoardState state;
    // Runs before the copy, which writes into Board without growing it.
    state.Reset(size);
    std::copy(startBoard.begin(), startBoard.end(), state.Board.begin());
    for (qsizetype index = 0; index < moves.size(); ++index) {
        ApplyMove(state, moves[index].move);
        if (state.IsSolved())
            return index + 1;
    }
    return 0;
}

} // namespace

std::optional<QDate> ReadTableDay(QByteArrayView text)
{
    if (text.size() != 10)
        return std::nullopt;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char letter = text[index];
        const bool dash = index == 4 || index == 7;
        if (dash ? letter != '-' : letter < '0' || letter > '9')
            return std::nullopt;
    }
    // The shape alone lets "2026-02-30" through; isValid refuses it.
    const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

SolveVerdict VerifyDailySolve(QDate day, int size, const QList<TimedMove>& moves, QDate today)
{
    if (!day.isValid() || day > today)
        return Refuse(QCoreApplication::translate("DailyVerification", "задача этого дня еще не вышла"));
    // A puzzle of 17 December is open on the 17th and the 18th; on the 19th, 18 < 19 closes it.
    if (day.addDays(1) < today)
        return Refuse(QCoreApplication::translate("DailyVerification", "таблица дня закрыта"));
    if (size < SmallestTableSize || size > LargestTableSize)
        return Refuse(QCoreApplication::translate("DailyVerification", "доски %1×%1 в таблице дня нет").arg(size));
    if (moves.isEmpty())
        return Refuse(QCoreApplication::translate("DailyVerification", "нет ни одного хода"));
    const QList<int> startBoard = SeededStartBoard(size, DailySeed(day, size));
    const PlayProof proof = ProvePlay(size, startBoard, moves);
    if (!proof.play)
        return Refuse(proof.error);
    if (!proof.play->solved)
        return Refuse(QCoreApplication::translate("DailyVerification", "ходы не собирают картинку задачи этого дня"));
    // A second replay finds when the picture first came together: if that is move 40 of 42, the
    // refusal names move 41.
    const qsizetype solving = FirstSolvingMove(size, startBoard, moves);
    if (solving != moves.size())
        return Refuse(QCoreApplication::translate("DailyVerification", "ход %1 сделан после того, как картинка собрана")
                          .arg(solving + 1));
    return {VerifiedSolve{proof.play->movesCounted, proof.play->lastMoveMs - proof.play->firstMoveMs}, QString()};
}

std::optional<QString> ImplausibleTimes(const QList<TimedMove>& moves, const PlausibilitySettings& settings)
{
    // Also keeps the division below from a zero count of gaps.
    if (moves.size() < 2)
        return std::nullopt;
    for (qsizetype index = 1; index < moves.size(); ++index) {
        const std::int64_t gap = moves[index].atMs - moves[index - 1].atMs;
        // The text numbers moves from 1: index 1 compares moves[0] with moves[1] and reports moves
        // 1 and 2.
        if (gap < settings.minGapMs)
            return QStringLiteral("moves %1 and %2 are %3 ms apart (under %4 ms)")
                .arg(index)
                .arg(index + 1)
                .arg(gap)
                .arg(settings.minGapMs);
    }
    // Four moves over 359 ms have three gaps: with a minimum of 120, 359 < 360 is flagged as a
    // mean of 119 ms, and 360 passes.
    const std::int64_t span = moves.back().atMs - moves.front().atMs;
    const std::int64_t gaps = moves.size() - 1;
    if (span < settings.minMeanMs * gaps)
        return QStringLiteral("a mean of %1 ms between moves (under %2 ms)").arg(span / gaps).arg(settings.minMeanMs);
    return std::nullopt;
}
