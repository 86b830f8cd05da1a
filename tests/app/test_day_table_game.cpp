#include "app/DayTableCommands.h"
#include "app/Form1.h"
#include "app/menu/TableSendingMenu.h"
#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/TableClient.h"
#include "dailytable/TableSettings.h"
#include "dailytable/window/DayTableWindow.h"
#include "settings/LanguageChoice.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Generous: a request on a loopback server, on a machine twice as slow and busy.
constexpr int AnswerWaitMs = 30'000;

const QString Section = QStringLiteral("Pelmora");
const QString Send = QStringLiteral("Отправить в таблицу дня");

QByteArray ResultsTarget(int size)
{
    return "/api/v1/daily/" + DailyPuzzleDay().toString(Qt::ISODate).toLatin1() + '/' + QByteArray::number(size)
        + "/results";
}

QList<ReceivedRequest> RequestsOf(const ScriptedHttpServer& server, const QByteArray& method)
{
    QList<ReceivedRequest> found;
    for (const ReceivedRequest& request : server.Requests())
        if (request.method == method)
            found.append(request);
    return found;
}

QByteArray TableBody(int size, const QString& name, int moves)
{
    const QJsonObject own{{"place", 1}, {"name", name}, {"moves", moves}, {"timeMs", 4000}};
    return QJsonDocument(
               QJsonObject{
                   {"date", DailyPuzzleDay().toString(Qt::ISODate)},
                   {"size", size},
                   {"solvers", 2},
                   {"rows",
                    QJsonArray{own,
                               QJsonObject{{"place", 2}, {"name", "Борис"}, {"moves", moves + 3}, {"timeMs", 9000}}}},
                   {"you", own}})
        .toJson(QJsonDocument::Compact);
}

QString ButtonsOf(const ScriptedDialogs& dialogs)
{
    QStringList boxes;
    for (const ScriptedDialogs::Choice& choice : dialogs.choices)
        boxes.append(choice.buttons.join(QLatin1Char('|')));
    return boxes.join(QLatin1Char('/'));
}

} // namespace

class TestDayTableGame : public QObject {
    Q_OBJECT

private slots:
    // The game's own Russian, with the forms of its counts.
    void initTestCase() { ApplyLanguage(Language::Russian); }
    void init() { FreshWindowSettings(); }

    // The day's puzzle solved, the question answered: the moves as played reach
    // the server under the name given, and the table shows the player's row.
    void aSolveIsSentAndItsRowShown()
    {
        ScriptedHttpServer server;
        WriteTableServer(server.Url());
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {QStringLiteral("Анна")};
        // Sent; then the share line, with the place once the table has answered.
        dialogs.choiceAnswers = {{0, false}, {1, {}}};
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
        SolveTheDailyPuzzle(form);
        QVERIFY(!QTest::currentTestFailed());
        const int moves = int(form.Session().Moves().size());
        server.Script({{201, R"({"place":1,"moves":)" + QByteArray::number(moves) + R"(,"timeMs":4000,"solvers":2})"}});

        QCOMPARE(ButtonsOf(dialogs), Send + QStringLiteral("|Не отправлять/Поделиться результатом|Закрыть"));
        QVERIFY(dialogs.choices[0].text.contains(QStringLiteral("«Анна»")));
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
        const QList<ReceivedRequest> posts = RequestsOf(server, "POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].target, ResultsTarget(form.State().BoardSize));
        const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Анна"));
        const QJsonArray sentMoves = body.value("moves").toArray();
        QCOMPARE(sentMoves.size(), moves);
        const QList<TimedMove>& played = form.Session().Moves();
        for (int index = 0; index < moves; ++index) {
            const QJsonObject move = sentMoves[index].toObject();
            QCOMPARE(move.value("line").toInt(), played[index].move.line);
            QCOMPARE(move.value("atMs").toInteger(), played[index].atMs);
        }
        // "Спрашивать" stays: the answer was not to be remembered.
        QCOMPARE(ReadTableSending(), TableSending::Ask);

        server.Script({{200, TableBody(form.State().BoardSize, QStringLiteral("Анна"), moves)}});
        form.DayTableItem->trigger();
        DayTableWindow* window = form.DayTables->TableWindow();
        QVERIFY(window);
        QCOMPARE(window->Size(), form.State().BoardSize);
        QTRY_VERIFY_WITH_TIMEOUT(window->RowsText().contains(QStringLiteral("\tвы")), AnswerWaitMs);
        QCOMPARE(window->RowsText().split(QLatin1Char('\n')).first(),
                 QStringLiteral("1\tАнна\t%1\t0:04\tвы").arg(moves));
        QCOMPARE(window->StatusText(), QStringLiteral("Задачу решили 2 игрока"));
    }

    // The server down at the solve, or silent until the game window closed:
    // the result waits in the journal, and the next start sends it, the moves
    // as played, without asking anything.
    void aSolveNotDeliveredGoesAtTheNextStart_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("server error") << false;
        QTest::newRow("closed while sending") << true;
    }

    void aSolveNotDeliveredGoesAtTheNextStart()
    {
        QFETCH(bool, silent);
        ScriptedHttpServer server;
        server.SetDefault(silent ? ScriptedAnswer::Silent() : ScriptedAnswer{503, {}});
        WriteTableServer(server.Url());
        WriteTableSending(TableSending::Always);
        QList<TimedMove> played;
        {
            ScriptedDialogs dialogs;
            dialogs.inputAnswers = {QStringLiteral("Анна")};
            TForm1 form;
            QVERIFY(ShowOnScreen(form));
            QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
            SolveTheDailyPuzzle(form);
            QVERIFY(!QTest::currentTestFailed());
            played = form.Session().Moves();
            if (silent) {
                QTRY_COMPARE_WITH_TIMEOUT(RequestsOf(server, "POST").size(), 1, AnswerWaitMs);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
                QCOMPARE(sent[0][1].value<TableSendAnswer>().kind, TableSendAnswer::Kind::NotDelivered);
            }
            form.close();
        }
        QCOMPARE(RequestsOf(server, "POST").size(), 1);

        server.SetDefault({201, R"({"place":1,"moves":9,"timeMs":4000,"solvers":1})"});
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QTRY_COMPARE_WITH_TIMEOUT(RequestsOf(server, "POST").size(), 2, AnswerWaitMs);
        const ReceivedRequest again = RequestsOf(server, "POST")[1];
        QCOMPARE(again.target, ResultsTarget(3));
        const QJsonObject body = QJsonDocument::fromJson(again.body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Анна"));
        QCOMPARE(body.value("moves").toArray().size(), played.size());
        QCOMPARE(body.value("moves").toArray().last().toObject().value("atMs").toInteger(), played.last().atMs);
        QVERIFY(dialogs.choices.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Remembered answers: "always" sends without a question and remembers
    // nothing new; "never" asks nothing and sends nothing, and either offers
    // the share line.
    void rememberedAnswers_data()
    {
        QTest::addColumn<TableSending>("stored");
        QTest::addColumn<bool>("sends");
        QTest::newRow("always") << TableSending::Always << true;
        QTest::newRow("never") << TableSending::Never << false;
    }

    void rememberedAnswers()
    {
        QFETCH(TableSending, stored);
        QFETCH(bool, sends);
        ScriptedHttpServer server;
        server.SetDefault({200, TableBody(3, QStringLiteral("Анна"), 1)});
        WriteTableServer(server.Url());
        WriteTableSending(stored);
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {QStringLiteral("Анна")};
        dialogs.choiceAnswers = {{0, {}}};
        QApplication::clipboard()->clear();
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
        SolveTheDailyPuzzle(form);
        QVERIFY(!QTest::currentTestFailed());

        QCOMPARE(ButtonsOf(dialogs), QStringLiteral("Поделиться результатом|Закрыть"));
        const QString line = QApplication::clipboard()->text();
        QVERIFY2(
            line.startsWith(QStringLiteral("Пельмора · Задача дня %1 · 3×3 · ").arg(PuzzleDayText(DailyPuzzleDay()))),
            qPrintable(line));
        // A read after the end: whatever the end sent has come before it.
        form.DayTableItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!RequestsOf(server, "GET").isEmpty(), AnswerWaitMs);
        if (sends)
            QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
        QCOMPARE(RequestsOf(server, "POST").size(), sends ? 1 : 0);
        QCOMPARE(ReadTableSending(), stored);
    }

    // A server that never answers: the window says so in the end, and the game
    // window goes on answering all the while.
    void aSilentServerIsToldWithoutAFreeze()
    {
        ScriptedHttpServer server;
        server.SetDefault(ScriptedAnswer::Silent());
        WriteTableServer(server.Url());
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        // A limit far beyond any pause a busy machine makes, so that a window
        // that waited on the read could not pass for one that did not.
        form.DayTables->Client().SetTimeLimits(2000, 12000);
        QElapsedTimer sinceTick;
        qint64 longestGapMs = 0;
        QTimer ticks;
        ticks.setInterval(20);
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
        sinceTick.start();
        ticks.start();

        form.DayTableItem->trigger();
        DayTableWindow* window = form.DayTables->TableWindow();
        QVERIFY(window);
        QCOMPARE(window->StatusText(), QStringLiteral("Загрузка…"));
        QTRY_COMPARE_WITH_TIMEOUT(window->StatusText(), QStringLiteral("Нет связи с сервером таблицы"), AnswerWaitMs);
        // The read's whole time limit is 12 s; the window never waited on it.
        QVERIFY2(longestGapMs < 6000, qPrintable(QString::number(longestGapMs)));
    }

    // The table window closed with its read under way: the answer that comes
    // later finds no window, and the next window reads afresh.
    void aWindowClosedWhileReading()
    {
        ScriptedHttpServer server;
        server.SetDefault(ScriptedAnswer::Silent());
        WriteTableServer(server.Url());
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        form.DayTables->Client().SetTimeLimits(1000, 2000);
        QSignalSpy unavailable(&form.DayTables->Client(), &TableClient::TableUnavailable);
        form.DayTableItem->trigger();
        QVERIFY(form.DayTables->TableWindow());
        form.DayTables->TableWindow()->close();
        QTRY_VERIFY(!form.DayTables->TableWindow());
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, AnswerWaitMs);

        server.SetDefault({200, TableBody(3, QStringLiteral("Анна"), 7)});
        form.DayTableItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.DayTables->TableWindow()->RowsText().contains(QStringLiteral("Борис")),
                                 AnswerWaitMs);
    }

    // "Удалить мои результаты с сервера" asks first; only a yes reaches the
    // server, and its answer is told.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<ScriptedAnswer>("server");
        QTest::addColumn<QString>("told");
        QTest::newRow("no") << MsgResult::No << ScriptedAnswer{204, {}} << QString();
        QTest::newRow("yes") << MsgResult::Yes << ScriptedAnswer{204, {}}
                             << QStringLiteral("Ваши результаты удалены с сервера таблицы дня.");
        // The server's reason told as it is written, on a line of its own.
        QTest::newRow("refused") << MsgResult::Yes << ScriptedAnswer{403, R"({"error":"<b>чужой ключ</b>"})"}
                                 << QStringLiteral("Результаты не удалены:\r<b>чужой ключ</b>");
    }

    void deleteAsksFirst()
    {
        QFETCH(MsgResult, answer);
        QFETCH(ScriptedAnswer, server);
        QFETCH(QString, told);
        ScriptedHttpServer table;
        table.Script({server});
        WriteTableServer(table.Url());
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {answer};
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QSignalSpy deleted(&form.DayTables->Client(), &TableClient::MineDeleted);
        form.DeleteMineItem->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("Удалить все ваши результаты")));
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs.messages[0].defaultButton, MsgResult::No);
        if (answer == MsgResult::No) {
            QVERIFY(table.Requests().isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, AnswerWaitMs);
        const QList<ReceivedRequest> deletes = RequestsOf(table, "DELETE");
        QCOMPARE(deletes.size(), 1);
        QVERIFY(deletes[0].target.startsWith("/api/v1/players/"));
        QVERIFY(deletes[0].Header("Authorization").startsWith("Bearer "));
        QTRY_COMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].text, told);
    }

    // The sending choice in the menu: three marked items, the mark stored, and
    // an answer remembered at the end of a game shown the next time it opens.
    void sendingChoiceInTheMenu()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        emit form.TableSendingItems->aboutToShow();
        QVERIFY(form.TableSendingItems->AskItem->isChecked());
        form.TableSendingItems->NeverItem->trigger();
        QCOMPARE(ReadTableSending(), TableSending::Never);
        QVERIFY(form.TableSendingItems->NeverItem->isChecked());
        QVERIFY(!form.TableSendingItems->AskItem->isChecked());
        WriteTableSending(TableSending::Always);
        emit form.TableSendingItems->aboutToShow();
        QVERIFY(form.TableSendingItems->AlwaysItem->isChecked());
        QCOMPARE(form.TableSendingItems->title(), QStringLiteral("Отправлять в таблицу дня"));
    }
};

QTEST_MAIN(TestDayTableGame)
#include "test_day_table_game.moc"
