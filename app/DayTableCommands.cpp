/*
 * Sends, shows and deletes the player's results in the table of the day. The client and the outbox
 * are built on first use, and the outbox works through that same client. AfterSolve forgets the
 * last sent game and offers the new one; from then on two signals fill in the rest. The journal
 * names the row it has queued, and the outbox brings the table's answer, which KeepPlace matches
 * to that row so that the share line can tell the place.
 */
#include "app/DayTableCommands.h"

#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/ShareLine.h"
#include "dailytable/TableClient.h"
#include "dailytable/TableOutbox.h"
#include "dailytable/TableProtocol.h"
#include "dailytable/TableSettings.h"
#include "dailytable/window/DayTableWindow.h"
#include "endgame/TableOffer.h"
#include "history/GameJournal.h"
#include "platform/AfterFirstPaint.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/help/HelpSystem.h"
#include "scores/journal/JournalWriter.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

// After the journal has opened (history/GameJournal.cpp), out of its way.
constexpr int PendingDelayMs = 1000;

} // namespace

DayTableCommands::DayTableCommands(QWidget& window, GameJournal& journal, QObject* parent)
    : QObject(parent), window_(window), journal_(journal)
{
}

DayTableCommands::~DayTableCommands() = default;

TableClient& DayTableCommands::Client()
{
    if (client_)
        return *client_;
    // Made once with this object as its parent, so the answer is connected once and one deletion
    // shows one box.
    client_ = new TableClient(TableServerOfRun(QCoreApplication::arguments()), this);
    connect(client_, &TableClient::MineDeleted, this,
            Guarded([this](bool deleted, const QString& reason) { TellDeleted(deleted, reason); }));
    return *client_;
}

TableOutbox& DayTableCommands::Outbox()
{
    if (outbox_)
        return *outbox_;
    JournalWriter& writer = journal_.Writer();
    outbox_ = new TableOutbox(writer, Client(), {}, this);
    // The game just sent is known by its row once the journal has queued it.
    connect(&writer, &JournalWriter::TableSendQueued, this,
            [this](const PendingTableSend& send) { sentGame_ = send.gameId; });
    connect(outbox_, &TableOutbox::Answered, this,
            [this](std::int64_t gameId, const TableSendAnswer& answer) { KeepPlace(gameId, answer); });
    return *outbox_;
}

void DayTableCommands::SendPendingAfterFirstPaint(QWidget& board)
{
    // The timer has this object as its context, so nothing is sent if the object goes away during
    // the delay.
    RunAfterFirstPaint(
        board, this, [this] { QTimer::singleShot(PendingDelayMs, this, Guarded([this] { Outbox().SendPending(); })); });
}

void DayTableCommands::ShowTable(int size)
{
    // `size` is used only for a new window; an open one is just brought forward. The pointer turns
    // null by itself when the closed window is deleted, and the next call then builds another.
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
    connect(table, &DayTableWindow::HelpRequested, this, Guarded([](int topic) { ShowHelpTopic(topic); }));
    tableWindow_ = table;
    table->show();
    // Last, so that a request made by this first read already finds the client connected.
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
    // The server's words on a line of their own: a box takes its text for
    // markup only by a tag on its first line, and they are shown as written.
    AppDialogs().MessageBox(
        deleted ? tr("Ваши результаты удалены с сервера таблицы дня.") : tr("Результаты не удалены:\r%1").arg(reason),
        GameCaption(), MsgButtons::Ok, deleted ? MsgIcon::Information : MsgIcon::Warning, MsgResult::Ok);
}

void DayTableCommands::AfterSolve(const SolvedGameEnd& game, const QString& name)
{
    if (!game.puzzleDay)
        return;
    sentGame_.reset();
    sentPlace_.reset();
    const TableSending sending = ReadTableSending();
    // Three cases in one optional: Ask gives an empty value, Always gives true, and any other
    // setting gives false, which is an answer and not a missing one.
    const std::optional<bool> remembered
        = sending == TableSending::Ask ? std::nullopt : std::optional<bool>(sending == TableSending::Always);
    const QString tableName = TableName(name);
    // Both lambdas run only when the offer calls them. The outbox is therefore not built by a
    // refusal, and the share line has the place if the table's answer has come by then.
    const TableOfferAnswer answer = TableOffer::Offer(
        game, remembered, tableName, [&] { Outbox().Send(tableName); }, [this, &game] { return ShareLineOf(game); });
    // Tests whether there is a choice to keep, not what it is: a remembered "no" is a present
    // false and is stored as Never.
    if (answer.remember)
        WriteTableSending(*answer.remember ? TableSending::Always : TableSending::Never);
}

void DayTableCommands::KeepPlace(std::int64_t gameId, const TableSendAnswer& answer)
{
    // Answers to older results arrive here too. With row 12 just sent, an answer for row 11 is
    // dropped; with no row known, the empty optional equals no id.
    if (sentGame_ == gameId && answer.kind == TableSendAnswer::Kind::Accepted)
        sentPlace_ = {answer.place, answer.solvers};
}

QString DayTableCommands::ShareLineOf(const SolvedGameEnd& game) const
{
    SharedSolve solve;
    // Needs a puzzle of the day; AfterSolve has returned already for any other game.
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
