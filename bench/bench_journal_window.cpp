// The journal as the game window meets it, with 100,000 games in it against an
// empty one: what "Старт" costs on the window's thread, and how long the
// statistics window takes to open, from the command to its first paint.
// Run offscreen (QT_QPA_PLATFORM=offscreen) from a folder on the disk to measure.

#include "app/Form1.h"
#include "history/GameJournal.h"
#include "platform/Dialogs.h"
#include "scores/journal/Journal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int GamesInJournal = 100'000;

// Yes to every question, and a modal window shown and painted once, then closed.
class BenchDialogs final : public Dialogs {
public:
    MsgResult MessageBox(const QString&, const QString&, MsgButtons, MsgIcon, MsgResult) override
    {
        return MsgResult::Yes;
    }
    QString InputBox(const QString&, const QString&, const QString& text, int) override { return text; }
    QString OpenPicture(const QString&, const QString&, const QString&) override { return {}; }
    void ShowModal(QDialog& dialog) override
    {
        // Shown without an event loop of its own: repaint() paints at once, before the next line
        // reads the clock, and the window closes again so that the caller goes on.
        dialog.show();
        dialog.repaint();
        shownAfterMs = double(timer.nsecsElapsed()) / 1e6;
        dialog.close();
    }
    QString SaveFile(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString OpenFile(const QString&, const QString&, const QString&) override { return {}; }
    int Choose(const QString&, const QString&, const QStringList& buttons, const QString&, bool*) override
    {
        return int(buttons.size()) - 1;
    }

    // Started by Measure just before it asks for the window; ShowModal only reads it.
    QElapsedTimer timer;
    double shownAfterMs = 0;
};

// Sorts its own copy. An even count yields the upper of the two middle values; the list must not
// be empty.
double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Fill(const QString& path, int games)
{
    std::mt19937 random(1);
    QList<JournalGame> all;
    for (int index = 0; index < games; ++index) {
        JournalGame game;
        game.size = 3 + index % 7;
        // Games begin ten minutes apart. The longest, 219 moves of 700 ms, lasts 153.3 seconds, so
        // no two overlap.
        game.startMs = 1'600'000'000'000 + std::int64_t(index) * 600'000;
        game.pictureNumber = 1 + index % 4;
        for (int tile = 0; tile < game.size * game.size; ++tile)
            game.startBoard.append(tile);
        std::shuffle(game.startBoard.begin(), game.startBoard.end(), random);
        const int moves = 20 + int(random() % 200);
        for (int move = 0; move < moves; ++move)
            game.moves.append({(move + 1) * 700, {ShiftKind(random() % 4), int(random() % 3), 1}, MoveSource::Press});
        game.movesCounted = moves;
        game.timeMs = moves * 700;
        game.endMs = game.startMs + game.timeMs;
        // Four games in five are solved. As 5, 7 and 17 share no factor, outcomes and hints spread
        // over all seven sizes.
        game.outcome = index % 5 == 4 ? GameOutcome::Stopped : GameOutcome::Solved;
        game.hint = index % 17 == 0;
        all.append(game);
    }
    // One call stores all the games, and the temporary journal closes at the end of the statement,
    // before anything reads the file.
    Journal::Open(path).journal->AddGames(all);
}

// Milliseconds; start and statistics are medians, firstStatistics is a single reading.
struct Costs {
    double start = 0;
    double firstStatistics = 0;
    double statistics = 0;
};

Costs Measure(const QString& home)
{
    // Set before the form exists, so that it finds its settings and journal under home.
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    BenchDialogs dialogs;
    Dialogs* previous = SetAppDialogs(&dialogs);
    Costs costs;
    {
        // The block destroys the form while the bench's dialogs are still installed and alive.
        TForm1 form;
        form.N551->trigger();
        // The same call as in the loop below, so the first timed start sets out from the same
        // point as the other 50.
        form.Journal()->Reader();
        QList<double> starts;
        for (int run = 0; run < 51; ++run) {
            QElapsedTimer timer;
            timer.start();
            form.N2Click();
            starts.append(double(timer.nsecsElapsed()) / 1e6);
            // The writer's own work, off the window's thread, is not what is measured.
            form.Journal()->Reader();
        }
        costs.start = Median(starts);
        QList<double> opens;
        // The first opening goes to firstStatistics alone; the other five append an element each,
        // and their median is taken.
        for (int run = 0; run < 6; ++run) {
            dialogs.timer.start();
            form.ShowStatistics();
            (run == 0 ? costs.firstStatistics : opens.emplace_back()) = dialogs.shownAfterMs;
        }
        costs.statistics = Median(opens);
    }
    SetAppDialogs(previous);
    return costs;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir empty(QDir::currentPath() + QStringLiteral("/bench-journal-window-XXXXXX"));
    QTemporaryDir full(QDir::currentPath() + QStringLiteral("/bench-journal-window-XXXXXX"));
    // Must be the path that the form derives from the data folder Measure sets; otherwise the form
    // would meet an empty journal.
    QDir().mkpath(full.filePath(QStringLiteral("data/Tandrel")));
    Fill(full.filePath(QStringLiteral("data/Tandrel/journal.sqlite")), GamesInJournal);

    {
        QElapsedTimer timer;
        timer.start();
        const StatsRecords records
            = Journal::Connect(full.filePath(QStringLiteral("data/Tandrel/journal.sqlite")))->Statistics();
        std::printf("%-60s %9.3f ms\n", "the statistics read from 100,000 games", double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        for (const auto& [size, record] : records)
            Summarize(size, record);
        std::printf("%-60s %9.3f ms\n", "their summaries, every size", double(timer.nsecsElapsed()) / 1e6);
    }
    // The empty journal goes first, so what the process loads only once falls on its first opening
    // and not on the full journal's.
    const Costs without = Measure(empty.path());
    const Costs with = Measure(full.path());
    std::printf("%-60s %9.3f ms\n", "Старт, empty journal (median of 51)", without.start);
    std::printf("%-60s %9.3f ms\n", "Старт, 100,000 games (median of 51)", with.start);
    std::printf("%-60s %9.3f ms\n", "=> what 100,000 games add to Старт", with.start - without.start);
    std::printf("%-60s %9.3f ms\n", "statistics window, empty journal, first (module loads)", without.firstStatistics);
    std::printf("%-60s %9.3f ms\n", "statistics window, 100,000 games, first", with.firstStatistics);
    std::printf("%-60s %9.3f ms\n", "statistics window, 100,000 games (median of 5)", with.statistics);
    return 0;
}
