/*
 * Runs the built program as a separate process and judges it by exit code, output and answers over
 * HTTP. Databases are SQLite files in one temporary folder, a different file for each test,
 * removed with the test object. flaggedThenAllowed() first fills its file through ResultStore in
 * this process and then works on it with the program's own commands, so the two must agree on the
 * stored form.
 */
#include "server/store/ResultStore.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/ServerProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The pelmora-server program as its users run it.
class TestServerProgram : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void servesAndStopsOnSignal();
    void flaggedThenAllowed();

private:
    QString run(const QStringList& arguments, int* exitCode);

    QTemporaryDir folder_;
};

void TestServerProgram::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--database sqlite:PATH";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "pelmora-server 1.0";
    // Exit code 2 stands for a command line that cannot be used; a command that was understood but
    // failed gives 1, as in flaggedThenAllowed().
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "1"} << 2 << "unknown option --frobnicate";
    QTest::newRow("bad address") << QStringList{"--listen", "localhost:80"} << 2 << "--listen";
    QTest::newRow("address not numeric") << QStringList{"--listen", "[zz]:80"} << 2 << "--listen";
}

void TestServerProgram::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QProcess program;
    // Help and error messages may go to different streams; merged, one search finds the text in
    // either.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PELMORA_SERVER_PROGRAM),
                  arguments + QStringList{"--database", "sqlite:" + folder_.filePath("cli.sqlite")});
    QVERIFY(program.waitForFinished(60'000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY2(output.contains(says), qPrintable(output));
}

void TestServerProgram::servesAndStopsOnSignal()
{
    ServerProcess server;
    QString error;
    QVERIFY2(server.Start(QStringLiteral(PELMORA_SERVER_PROGRAM),
                          {"--database", "sqlite:" + folder_.filePath("results.sqlite")}, &error),
             qPrintable(error));
    LoopbackConnection client(server.Port());
    const auto answer = client.Request("GET", "/healthz");
    QCOMPARE(answer.status, 200);
    QCOMPARE(HeaderValue(answer.head, "Content-Type"), "application/json");
    // Stop() hands back the exit code: 0 means that the program ended in an orderly way when told
    // to stop.
    QCOMPARE(server.Stop(), 0);
}

// Returns standard output followed by the error output. If the program does not finish within a
// minute, the result is empty and *exitCode keeps its old value, so callers set it beforehand to
// something that is no success.
QString TestServerProgram::run(const QStringList& arguments, int* exitCode)
{
    QProcess program;
    program.start(QStringLiteral(PELMORA_SERVER_PROGRAM), arguments);
    if (!program.waitForFinished(60'000))
        return {};
    *exitCode = program.exitCode();
    return QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
}

void TestServerProgram::flaggedThenAllowed()
{
    const QString database = "sqlite:" + folder_.filePath("flagged.sqlite");
    const QDate day(2026, 12, 17);
    std::int64_t flaggedId = 0;
    {
        QString error;
        // The store lives only in this block, so the file is closed before the program opens it
        // from another process.
        auto store = ResultStore::Open(database, &error);
        QVERIFY2(store, qPrintable(error));
        for (int i = 0; i < 2; ++i) {
            NewResult result;
            result.result.day = day;
            result.result.size = 4;
            // 31 letters and one digit make 32 characters, and the digit keeps the two installs
            // apart.
            result.result.install = QString(31, u'a') + QString::number(i);
            result.result.name = i == 0 ? QStringLiteral("Робот") : QStringLiteral("Человек");
            result.result.moves = 20;
            result.result.timeMs = i == 0 ? 400 : 40'000;
            // Only the first entry has a flag, and that alone should bring it into the list; the
            // second is there to show that unflagged entries stay out.
            result.result.flag = i == 0 ? QStringLiteral("a move 3 ms after the last") : QString();
            result.result.version = QStringLiteral("1.0");
            result.secret = QString(32, u'b');
            const Addition added = store->Add(result);
            QCOMPARE(added.outcome, AddOutcome::Added);
            // The store gives out the id, and both the expected row and the allow command need it.
            if (i == 0)
                flaggedId = added.entry.id;
        }
    }
    int exitCode = -1;
    QString listed = run({"--database", database, "flagged", "2026-12-17"}, &exitCode);
    QCOMPARE(exitCode, 0);
    // The columns are separated by tabs: id, size, name, moves, time, flag, and last whether the
    // entry is allowed. That last word is left off here, because it is "no" before the allow
    // command and "yes" after it.
    const QString row = QStringLiteral("%1\t4\tРобот\t20\t400\ta move 3 ms after the last\t").arg(flaggedId);
    QVERIFY2(listed.contains(row + "no\n"), qPrintable(listed));
    QVERIFY(!listed.contains(QStringLiteral("Человек")));

    run({"--database", database, "allow", QString::number(flaggedId)}, &exitCode);
    QCOMPARE(exitCode, 0);
    // Listed by a new process, so the "yes" must come from the file. An allowed entry stays in the
    // list.
    listed = run({"--database", database, "flagged", "2026-12-17"}, &exitCode);
    QVERIFY2(listed.contains(row + "yes\n"), qPrintable(listed));

    // The file holds two entries, so an id 100 higher belongs to none. The command must say so and
    // fail, not report success for a change it did not make.
    const QString refused = run({"--database", database, "allow", QString::number(flaggedId + 100)}, &exitCode);
    QCOMPARE(exitCode, 1);
    QVERIFY(refused.contains(QStringLiteral("no flagged entry")));
}

QTEST_GUILESS_MAIN(TestServerProgram)
#include "test_server_program.moc"
