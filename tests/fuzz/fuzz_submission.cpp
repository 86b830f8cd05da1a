// A solve sent to the day's table: any body is read whole or refused, and a
// solve the server takes is one its moves prove on the day's own shuffle,
// solved by the last move and at no earlier one.
#include "board/game/Move.h"
#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/SeededShuffle.h"
#include "server/core/DailyVerification.h"
#include "server/core/Submission.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

// The day every input is sent on.
const QDate Today(2026, 12, 17);

void CheckSubmission(const Submission& submission)
{
    FUZZ_CHECK(ReadHexId(submission.install) == submission.install);
    FUZZ_CHECK(ReadHexId(submission.secret) == submission.secret);
    FUZZ_CHECK(ReadPlayerName(submission.name) == submission.name);
    FUZZ_CHECK(submission.moves.size() <= MostSubmissionMoves);
    FUZZ_CHECK(submission.version.size() <= MostVersionLength);
}

void CheckSolve(QDate day, int size, const QList<TimedMove>& moves, const VerifiedSolve& solve)
{
    FUZZ_CHECK(day <= Today && day.addDays(1) >= Today);
    FUZZ_CHECK(size >= SmallestTableSize && size <= LargestTableSize);
    FUZZ_CHECK(!moves.isEmpty() && solve.moves >= moves.size() && solve.timeMs >= 0);
    BoardState state;
    state.Reset(size);
    const QList<int> start = SeededStartBoard(size, DailySeed(day, size));
    std::copy(start.begin(), start.end(), state.Board.begin());
    for (qsizetype index = 0; index < moves.size(); ++index) {
        FUZZ_CHECK(!state.IsSolved());
        FUZZ_CHECK(moves[index].move.cells >= 1 && moves[index].move.cells < size);
        ApplyMove(state, moves[index].move);
    }
    FUZZ_CHECK(state.IsSolved());
}

} // namespace

int FuzzSubmission(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    const std::optional<QDate> day = ReadTableDay(fields.Next());
    const int boardSize = fields.Next().toInt();
    const SubmissionReading reading = ReadSubmission(fields.Rest());
    FUZZ_CHECK(reading.submission.has_value() == reading.error.isEmpty());
    if (!reading.submission)
        return 0;
    CheckSubmission(*reading.submission);
    ImplausibleTimes(reading.submission->moves, PlausibilitySettings());
    if (!day)
        return 0;
    const SolveVerdict verdict = VerifyDailySolve(*day, boardSize, reading.submission->moves, Today);
    FUZZ_CHECK(verdict.solve.has_value() == verdict.error.isEmpty());
    if (verdict.solve)
        CheckSolve(*day, boardSize, reading.submission->moves, *verdict.solve);
    return 0;
}
