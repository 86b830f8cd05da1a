/*
 * Works out moves that solve a day's puzzle and wraps them in a submission body. The day's seed
 * drives both the recorded shuffle and the start board; undoing the first on the second gives
 * timed moves. Those pass through the journal's export to become the JSON array that the body
 * carries beside the identity, name and version.
 */
#include "tests/support/DailySolves.h"

#include "board/shuffle/DailyPuzzle.h"
#include "board/shuffle/SeededShuffle.h"
#include "scores/journal/JournalTransfer.h"

#include <QJsonDocument>
#include <QJsonObject>

QList<TimedMove> DailySolveMoves(QDate day, int size, std::int64_t gapMs)
{
    QList<Move> shuffle;
    // The same seed as the start board's below: the recorded shifts undo that board only if both
    // come from the same random sequence.
    ShuffleRandom random(DailySeed(day, size));
    Putanica(size, random, [&shuffle](int kind, int col, int row) {
        if (kind >= ColumnUp && kind <= RowRight)
            shuffle.append({ShiftKind(kind), kind == ColumnUp || kind == ColumnDown ? col : row, 1});
    });
    BoardState state;
    state.Reset(size);
    const QList<int> start = SeededStartBoard(size, DailySeed(day, size));
    std::copy(start.begin(), start.end(), state.Board.begin());
    QList<TimedMove> moves;
    // The test before each step can end the list early, and leaves it empty for a start board
    // already solved.
    for (qsizetype index = shuffle.size() - 1; index >= 0 && !state.IsSolved(); --index) {
        const Move back = Inverse(shuffle[index]);
        ApplyMove(state, back);
        // The size is read before the append: with a gap of 1000 the moves fall at 1000, 2000,
        // 3000.
        moves.append({(moves.size() + 1) * gapMs, back, MoveSource::Press});
    }
    return moves;
}

QJsonArray MovesJson(const QList<TimedMove>& moves)
{
    // The journal's own export writes them, so they are in its form exactly.
    JournalGame game;
    game.moves = moves;
    const QJsonObject exported = QJsonDocument::fromJson(JournalToJson({game})).object();
    return exported.value(QStringLiteral("games"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("moves"))
        .toArray();
}

QByteArray SubmissionBody(const QString& install, const QString& secret, const QString& name,
                          const QList<TimedMove>& moves, const QString& version)
{
    const QJsonObject body{{QStringLiteral("install"), install},
                           {QStringLiteral("secret"), secret},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("moves"), MovesJson(moves)},
                           {QStringLiteral("version"), version}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString TestHexId(std::uint64_t number, std::uint64_t salt)
{
    // The salt fills the first 16 digits and the number the last 16: number 10 with salt 0 gives
    // 31 zeros and an "a".
    return QStringLiteral("%1%2").arg(salt, 16, 16, QLatin1Char('0')).arg(number, 16, 16, QLatin1Char('0'));
}
