#include "app/DayTableCommands.h"
#include "app/Form1.h"
#include "board/game/GameClock.h"
#include "board/shuffle/DailyPuzzle.h"
#include "dailytable/IdentityFile.h"
#include "dailytable/TableClient.h"
#include "dailytable/TableSettings.h"
#include "dailytable/window/DayTableWindow.h"
#include "settings/LanguageChoice.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The day's table end to end: the game window against the pelmora-server
// program itself, on a database of its own.

namespace {

// Generous: a request to a server on loopback, on a machine twice as slow and busy.
constexpr int AnswerWaitMs = 30'000;

// Moves at a hand's pace, so that the server keeps them on its public table
// with its own thresholds: slower than any gap or mean it calls mechanical.
constexpr int PaceMs = 150;

const QString Send = QStringLiteral("Отправить в таблицу дня");

QString ServerUrl(const ServerProcess& server)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
}

// The table of today at `size` as the server answers anyone, with the row of
// `install`; empty when it does not answer.
QJsonObject TableOnServer(const ServerProcess& server, int size, const QString& install)
{
    LoopbackConnection client(server.Port(), AnswerWaitMs);
    const QByteArray target = "/api/v1/daily/" + DailyPuzzleDay().toString(Qt::ISODate).toLatin1() + '/'
        + QByteArray::number(size) + "?limit=50&around=" + install.toLatin1();
    const LoopbackConnection::Response answer = client.Request("GET", target);
    if (answer.status != 200)
        return {};
    return QJsonDocument::fromJson(answer.body).object();
}

bool HasRowOf(const QJsonObject& table, const QString& name, qsizetype moves)
{
    for (const QJsonValue& row : table.value("rows").toArray())
        if (row.toObject().value("name").toString() == name && row.toObject().value("moves").toInteger() == moves)
            return true;
    return false;
}

// This player's install on the table, from the identity the game keeps.
QString OwnInstall()
{
    const std::optional<InstallIdentity> identity = KeptIdentity(IdentityFilePath());
    return identity ? identity->install : QString();
}

} // namespace

class TestDayTableServer : public QObject {
    Q_OBJECT

private slots:
    // The game's own Russian, with the forms of its counts.
    void initTestCase()
    {
        ApplyLanguage(Language::Russian);
        QVERIFY(folder_.isValid());
    }

    void init() { FreshWindowSettings(); }

    void cleanup() { QCOMPARE(server_.Stop(), 0); }

    // A solve sent at the end of the game: the server's verdict comes back,
    // and the table window shows the player's row as the server counted it,
    // as anyone reading the table sees it.
    void aSolveIsSentAndItsRowShown()
    {
        StartServer();
        QVERIFY(!QTest::currentTestFailed());
        WriteTableServer(ServerUrl(server_));
        ScriptedDialogs dialogs;
        dialogs.inputAnswers = {QStringLiteral("Анна")};
        dialogs.choiceAnswers = {{0, false}, {1, {}}};
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
        SolveTheDailyPuzzle(form, PaceMs);
        QVERIFY(!QTest::currentTestFailed());
        const QList<TimedMove> played = form.Session().Moves();
        const int size = form.State().BoardSize;

        QVERIFY(!dialogs.choices.isEmpty());
        QCOMPARE(dialogs.choices[0].buttons.first(), Send);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
        const auto answer = sent[0][1].value<TableSendAnswer>();
        QVERIFY2(answer.kind == TableSendAnswer::Kind::Accepted, qPrintable(answer.reason));

        const QJsonObject table = TableOnServer(server_, size, OwnInstall());
        const QJsonObject own = table.value("you").toObject();
        QCOMPARE(own.value("name").toString(), QStringLiteral("Анна"));
        QCOMPARE(own.value("moves").toInteger(), played.size());
        QCOMPARE(own.value("place").toInteger(), answer.place);
        // The time on the game's clock, from the first move on.
        QVERIFY2(own.value("timeMs").toInteger() >= (played.size() - 1) * PaceMs,
                 qPrintable(QString::number(own.value("timeMs").toInteger())));
        QVERIFY(HasRowOf(table, QStringLiteral("Анна"), played.size()));

        form.DayTableItem->trigger();
        DayTableWindow* window = form.DayTables->TableWindow();
        QVERIFY(window);
        QCOMPARE(window->Size(), size);
        QTRY_VERIFY_WITH_TIMEOUT(window->RowsText().contains(QStringLiteral("\tвы")), AnswerWaitMs);
        const QString ownRow = QStringLiteral("%1\tАнна\t%2\t%3\tвы")
                                   .arg(own.value("place").toInteger())
                                   .arg(own.value("moves").toInteger())
                                   .arg(FormatClockTime(own.value("timeMs").toInteger() / 1000));
        QVERIFY2(window->RowsText().split(QLatin1Char('\n')).contains(ownRow), qPrintable(window->RowsText()));
        QVERIFY(window->StatusText().startsWith(QStringLiteral("Задачу решил")));
        QVERIFY2(window->StatusText().contains(QString::number(table.value("solvers").toInteger())),
                 qPrintable(window->StatusText()));
    }

    // Another player solves while the server is down: the result waits in the
    // journal; the server back (on the same database, at another address),
    // the game's next start sends it without a word, and it is on the table.
    void aSolveMadeWhileTheServerIsDownGoesAtTheNextStart()
    {
        StartServer();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(server_.Stop(), 0);
        WriteTableServer(ServerUrl(server_));
        QList<TimedMove> played;
        int size = 0;
        {
            ScriptedDialogs dialogs;
            dialogs.inputAnswers = {QStringLiteral("Борис")};
            dialogs.choiceAnswers = {{0, false}, {1, {}}};
            TForm1 form;
            QVERIFY(ShowOnScreen(form));
            QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
            SolveTheDailyPuzzle(form, PaceMs);
            QVERIFY(!QTest::currentTestFailed());
            played = form.Session().Moves();
            size = form.State().BoardSize;
            QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
            QCOMPARE(sent[0][1].value<TableSendAnswer>().kind, TableSendAnswer::Kind::NotDelivered);
            form.close();
        }

        StartServer();
        QVERIFY(!QTest::currentTestFailed());
        const QString install = OwnInstall();
        const QJsonObject before = TableOnServer(server_, size, install);
        QVERIFY(before.contains("rows"));
        QVERIFY(!before.contains("you"));
        WriteTableServer(ServerUrl(server_));

        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QSignalSpy sent(&form.DayTables->Client(), &TableClient::Sent);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, AnswerWaitMs);
        const auto answer = sent[0][1].value<TableSendAnswer>();
        QVERIFY2(answer.kind == TableSendAnswer::Kind::Accepted, qPrintable(answer.reason));
        // The table the server read before may stand for a moment.
        QTRY_VERIFY_WITH_TIMEOUT(TableOnServer(server_, size, install).contains("you"), AnswerWaitMs);
        const QJsonObject table = TableOnServer(server_, size, install);
        const QJsonObject own = table.value("you").toObject();
        QCOMPARE(own.value("name").toString(), QStringLiteral("Борис"));
        QCOMPARE(own.value("moves").toInteger(), played.size());
        QVERIFY(HasRowOf(table, QStringLiteral("Борис"), played.size()));
        QVERIFY(dialogs.choices.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
    }

private:
    void StartServer()
    {
        QString error;
        QVERIFY2(server_.Start(QStringLiteral(PELMORA_SERVER_PROGRAM),
                               {QStringLiteral("--database"), "sqlite:" + folder_.filePath("results.sqlite")}, &error),
                 qPrintable(error));
    }

    QTemporaryDir folder_;
    ServerProcess server_;
};

QTEST_MAIN(TestDayTableServer)
#include "test_day_table_server.moc"
