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

private:
    QTemporaryDir folder_;
};

void TestServerProgram::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--database sqlite:PATH";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "pelmora-server 1.0";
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
    QVERIFY2(server.start(QStringLiteral(PELMORA_SERVER_PROGRAM),
                          {"--database", "sqlite:" + folder_.filePath("results.sqlite")}, &error),
             qPrintable(error));
    LoopbackConnection client(server.port());
    const auto answer = client.request("GET", "/healthz");
    QCOMPARE(answer.status, 200);
    QCOMPARE(headerValue(answer.head, "Content-Type"), "application/json");
    QCOMPARE(server.stop(), 0);
}

QTEST_GUILESS_MAIN(TestServerProgram)
#include "test_server_program.moc"
