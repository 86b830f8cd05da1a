// The game journal's costs on the disk of the current folder (run it from a
// folder on the disk to be measured): what a move adds on the window's thread,
// the end-of-game write, and with 100,000 games in the journal the row a start
// writes, opening the journal and reading what the statistics window shows.
// Prints the median of each in milliseconds.

#include "board/game/GameSession.h"
#include "history/GameRecorder.h"
#include "scores/journal/Journal.h"
#include "scores/journal/JournalWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int GamesInJournal = 100'000;

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double MedianMs(int runs, Work work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

// A solved 4 × 4 game of `moves` one-cell moves a second apart (the board is
// not checked: the journal stores what it is given).
JournalGame Game(std::int64_t startMs, int moves, std::mt19937& random)
{
    JournalGame game;
    game.startMs = startMs;
    game.size = 4;
    game.pictureNumber = 3;
    for (int tile = 0; tile < 16; ++tile)
        game.startBoard.append(tile);
    std::shuffle(game.startBoard.begin(), game.startBoard.end(), random);
    for (int move = 0; move < moves; ++move)
        game.moves.append({(move + 1) * 1000, {ShiftKind(random() % 4), int(random() % 4), 1}, MoveSource::Press});
    game.outcome = GameOutcome::Solved;
    game.movesCounted = moves;
    game.timeMs = moves * 1000;
    game.endMs = startMs + game.timeMs;
    return game;
}

void Report(const char* what, double ms)
{
    std::printf("%-58s %9.3f ms\n", what, ms);
    std::fflush(stdout);
}

void ReportUs(const char* what, double ms)
{
    std::printf("%-58s %9.3f us\n", what, ms * 1000);
    std::fflush(stdout);
}

// What the journal adds to a move on the window's thread: the session keeps
// the timed move of a game (not of a board played outside one), and once a
// second the recorder hands the moves so far to the writer's thread.
void MeasureMoves(const QString& path)
{
    JournalWriter writer(path, QString());
    GameSession session([] { return std::int64_t(0); });
    GameRecorder recorder(
        writer, session, [] { return std::int64_t(0); }, [] { return std::int64_t(0); });
    session.State().BoardSize = 9;
    session.NewBoard();
    // Moves of every kind and line: a 9 x 9 board they solve by chance never comes.
    std::mt19937 random(7);
    QList<Move> moves;
    for (int made = 0; made < 20'000; ++made)
        moves.append({ShiftKind(random() % 4), int(random() % 9), 1});
    const double free = MedianMs(10'001, [&](int run) { session.Play(moves[run], MoveSource::Press); });
    session.Start();
    recorder.Started(1, QString());
    const double kept = MedianMs(10'001, [&](int run) { session.Play(moves[run], MoveSource::Press); });
    session.Start();
    for (int made = 0; made < 300; ++made)
        session.Play(moves[made], MoveSource::Press);
    const double save = MedianMs(201, [&](int run) {
        session.Play(moves[300 + run], MoveSource::Press);
        recorder.SaveIfChanged();
    });
    writer.WaitUntilWritten();
    ReportUs("a move outside a game, no journal (median of 10,001)", free);
    ReportUs("a move of a game, its timed move kept (median of 10,001)", kept);
    ReportUs("the save a second, a game of 300 moves (median of 201)", save);
    // At most one save a second; counted here as if after every move.
    ReportUs("=> a move's added cost, at worst", (kept - free) + (save - free));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/bench-journal-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    std::mt19937 random(1);
    MeasureMoves(folder.filePath(QStringLiteral("moves.sqlite")));

    {
        std::unique_ptr<Journal> journal = Journal::Open(path).journal;
        QList<std::int64_t> ids;
        for (int game = 0; game < 200; ++game) {
            JournalGame start = Game(game, 0, random);
            start.outcome = GameOutcome::Open;
            start.endMs.reset();
            ids.append(journal->AddGame(start));
        }
        Report("end of a game of 100 moves (median of 200)",
               MedianMs(200, [&](int run) { journal->FinishGame(ids[run], Game(run, 100, random)); }));
        Report("moves saved, a game of 100 moves (median of 200)",
               MedianMs(200, [&](int run) { journal->SaveMoves(ids[run], Game(run, 100, random)); }));

        QList<JournalGame> many;
        for (int game = 0; game < GamesInJournal; ++game)
            many.append(Game(1'000'000 + game, 20 + int(random() % 200), random));
        journal->AddGames(many);
    }
    std::printf("journal of %d games: %.1f MiB\n", GamesInJournal + 200, double(QFileInfo(path).size()) / (1 << 20));

    Report("opening it (median of 5)", MedianMs(5, [&](int) { Journal::Open(path); }));
    std::unique_ptr<Journal> journal = Journal::Open(path).journal;
    Report("a game's row at its start (median of 200)", MedianMs(200, [&](int run) {
               JournalGame start = Game(5'000'000 + run, 0, random);
               start.outcome = GameOutcome::Open;
               journal->AddGame(start);
           }));
    Report("the statistics of every size (median of 5)", MedianMs(5, [&](int) { journal->Statistics(); }));
    Report("the list of 4 x 4 games (median of 5)", MedianMs(5, [&](int) { journal->GameList(4); }));
    Report("the best results of 4 x 4 (median of 20)", MedianMs(20, [&](int) { journal->BestsOf(4, 0); }));
    return 0;
}
