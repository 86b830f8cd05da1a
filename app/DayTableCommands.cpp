#include "app/DayTableCommands.h"

#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/ShareLine.h"
#include "dailytable/TableClient.h"
#include "dailytable/TableSettings.h"
#include "dailytable/window/DayTableWindow.h"
#include "endgame/TableOffer.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"

#include <QCoreApplication>
#include <QWidget>

DayTableCommands::DayTableCommands(QWidget& window, QObject* parent) : QObject(parent), window_(window) {}

DayTableCommands::~DayTableCommands() = default;

TableClient& DayTableCommands::Client()
{
    if (client_)
        return *client_;
    client_ = new TableClient(TableServerOfRun(QCoreApplication::arguments()), this);
    connect(client_, &TableClient::MineDeleted, this,
            Guarded([this](bool deleted, const QString& reason) { TellDeleted(deleted, reason); }));
    connect(client_, &TableClient::Sent, this,
            [this](std::int64_t journalGameId, const TableSendAnswer& answer) { KeepPlace(journalGameId, answer); });
    return *client_;
}

void DayTableCommands::ShowTable(int size)
{
    if (tableWindow_) {
        tableWindow_->raise();
        tableWindow_->activateWindow();
        return;
    }
    TableClient& client = Client();
    auto* table = new DayTableWindow(size, DailyPuzzleDay(), &window_);
    table->setAttribute(Qt::WA_DeleteOnClose);
    // Closed before its answer comes, the window takes these connections with it.
    connect(table, &DayTableWindow::ReadWanted, &client, &TableClient::ReadTable);
    connect(&client, &TableClient::TableRead, table, &DayTableWindow::ShowTable);
    connect(&client, &TableClient::TableUnavailable, table, &DayTableWindow::ShowUnavailable);
    tableWindow_ = table;
    table->show();
    table->Read();
}

void DayTableCommands::DeleteMine()
{
    if (AppDialogs().MessageBox(tr("Удалить все ваши результаты с сервера таблицы дня?\rЖурнал игр на этом "
                                   "компьютере останется как есть."),
                                GameCaption(), MsgButtons::YesNo, MsgIcon::Question, MsgResult::No)
        != MsgResult::Yes)
        return;
    Client().DeleteMine();
}

void DayTableCommands::TellDeleted(bool deleted, const QString& reason)
{
    AppDialogs().MessageBox(
        deleted ? tr("Ваши результаты удалены с сервера таблицы дня.") : tr("Результаты не удалены: %1").arg(reason),
        GameCaption(), MsgButtons::Ok, deleted ? MsgIcon::Information : MsgIcon::Warning, MsgResult::Ok);
}

void DayTableCommands::AfterSolve(const SolvedGameEnd& game, const QString& name, const QList<TimedMove>& moves)
{
    if (!game.puzzleDay)
        return;
    sentGame_.reset();
    sentPlace_.reset();
    const TableSending sending = ReadTableSending();
    const std::optional<bool> remembered
        = sending == TableSending::Ask ? std::nullopt : std::optional<bool>(sending == TableSending::Always);
    const TableOfferAnswer answer = TableOffer::Offer(
        game, remembered, name,
        [&] {
            sentGame_ = 0;
            Client().Send(*sentGame_, *game.puzzleDay, game.size, name, moves);
        },
        [this, &game] { return ShareLineOf(game); });
    if (answer.remember)
        WriteTableSending(*answer.remember ? TableSending::Always : TableSending::Never);
}

void DayTableCommands::KeepPlace(std::int64_t journalGameId, const TableSendAnswer& answer)
{
    if (sentGame_ == journalGameId && answer.kind == TableSendAnswer::Kind::Accepted)
        sentPlace_ = {answer.place, answer.solvers};
}

QString DayTableCommands::ShareLineOf(const SolvedGameEnd& game) const
{
    SharedSolve solve;
    solve.day = *game.puzzleDay;
    solve.size = game.size;
    solve.moves = game.moves;
    solve.timeMs = game.timeMs;
    solve.fewestMoves = game.fewest;
    if (sentPlace_) {
        solve.place = sentPlace_->first;
        solve.solvers = sentPlace_->second;
    }
    return ShareLine(solve);
}
