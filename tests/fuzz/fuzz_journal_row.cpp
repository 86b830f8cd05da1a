// A game's row of the journal as another program or a damaged disk may leave
// it: the row either reads back as a game the game could have written, or is
// left out and counted, and the games beside it read on.
#include "board/game/BoardModel.h"
#include "scores/journal/Journal.h"
#include "scores/journal/MoveColumn.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

const QString RowWriter = QStringLiteral("fuzz-row-writer");

// A journal of two games: the first is whole, the second's row is what the
// input makes it. Opened once; every input rewrites the second row.
struct RowJournal {
    std::unique_ptr<Journal> journal;
    JournalGame whole;
    std::int64_t rowId = 0;
};

RowJournal& TheJournal()
{
    static RowJournal opened = [] {
        EnsureCoreApplication();
        RowJournal made;
        made.journal = Journal::Open(FuzzScratchFolder() + QStringLiteral("journal.sqlite")).journal;
        made.whole.size = 2;
        made.whole.startBoard = {1, 0, 2, 3};
        made.whole.moves = {{500, Move{RowLeft, 0, 1}, MoveSource::Press}};
        made.whole.movesCounted = 1;
        made.whole.timeMs = 500;
        made.whole.endMs = 600;
        made.whole.outcome = GameOutcome::Solved;
        made.whole.id = made.journal->AddGame(made.whole);
        JournalGame other = made.whole;
        other.startMs = 1000;
        other.endMs = 1600;
        made.rowId = made.journal->AddGame(other);
        FUZZ_CHECK(made.whole.id > 0 && made.rowId > made.whole.id);
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), RowWriter);
        database.setDatabaseName(made.journal->Path());
        FUZZ_CHECK(database.open());
        return made;
    }();
    return opened;
}

bool IsBoardOfSize(const QList<int>& board, int size)
{
    QList<int> sorted = board;
    std::sort(sorted.begin(), sorted.end());
    for (int cell = 0; cell < sorted.size(); ++cell) {
        if (sorted[cell] != cell)
            return false;
    }
    return sorted.size() == size * size;
}

} // namespace

int FuzzJournalRow(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    bool number = false;
    const int boardSize = fields.Next().toInt(&number);
    const QByteArray board = fields.Next();
    const QByteArray column = fields.Rest();
    RowJournal& rows = TheJournal();

    QSqlQuery update(QSqlDatabase::database(RowWriter, false));
    update.prepare(QStringLiteral("UPDATE games SET size = ?, start_board = ?, moves = ? WHERE id = ?"));
    update.addBindValue(number ? boardSize : 3);
    update.addBindValue(board.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(board));
    update.addBindValue(column.isEmpty() ? QVariant(QByteArray("", 0)) : QVariant(column));
    update.addBindValue(qint64(rows.rowId));
    FUZZ_CHECK(update.exec() && update.numRowsAffected() == 1);

    const std::optional<QList<TimedMove>> decoded = DecodeMoves(column);
    if (decoded) {
        // What the decoder accepts, the encoder writes again as the same moves.
        FUZZ_CHECK(DecodeMoves(EncodeMoves(*decoded)) == decoded);
        for (const TimedMove& timed : *decoded)
            FUZZ_CHECK(timed.move.line >= 0 && timed.move.line < MaxBoardSize && timed.move.cells >= 1);
    }

    const QList<JournalGame> games = rows.journal->AllGames();
    const int skipped = rows.journal->DamagedGamesSkipped();
    FUZZ_CHECK(games.size() + skipped == 2);
    FUZZ_CHECK(!games.isEmpty() && games.front() == rows.whole);
    if (games.size() == 2) {
        const JournalGame& read = games.back();
        FUZZ_CHECK(read.size >= MinBoardSize && read.size <= MaxBoardSize);
        FUZZ_CHECK(read.startBoard.isEmpty() || IsBoardOfSize(read.startBoard, read.size));
        FUZZ_CHECK(decoded && read.moves == *decoded);
        FUZZ_CHECK(rows.journal->LastEndedGame() == read);
    } else {
        FUZZ_CHECK(!rows.journal->Game(rows.rowId));
        FUZZ_CHECK(rows.journal->LastEndedGame() == rows.whole);
    }
    FUZZ_CHECK(rows.journal->GameList().size() + rows.journal->DamagedGamesSkipped() == 2);
    return 0;
}
