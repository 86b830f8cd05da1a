/*
 * Feeds argument lists and made-up environments to parseServerOptions() and serverStateFolder()
 * and compares the results; no server is started. Each data row gives the input and what should
 * come out, and a row that must be refused is recognised by a non-empty error. Environments are
 * built from nothing in each test, so the variables of the machine running it have no influence.
 */
#include "server/ServerOptions.h"

#include <QTest>

class TestServerOptions : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void stateFolder_data();
    void stateFolder();
};

using Command = ServerOptions::Command;

void TestServerOptions::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("database");

    // The default database follows from the STATE_DIRECTORY that commandLine() sets; the two must
    // be changed together.
    const QString home = QStringLiteral("sqlite:/var/lib/pelmora-server/results.sqlite");
    QTest::newRow("defaults") << QStringList{} << true << int(Command::Serve) << "127.0.0.1:8080" << home;
    QTest::newRow("listen and postgresql")
        << QStringList{"--listen", "0.0.0.0:80", "--database", "postgresql://u@db/pelmora"} << true
        << int(Command::Serve) << "0.0.0.0:80"
        << "postgresql://u@db/pelmora";
    // The brackets separate address and port on the command line and are gone from the parsed
    // address. The test joins the two with a plain colon, hence ::1:9000.
    QTest::newRow("IPv6 in brackets") << QStringList{"--listen", "[::1]:9000"} << true << int(Command::Serve)
                                      << "::1:9000" << home;
    QTest::newRow("postgresql from the environment")
        << QStringList{"--database", "postgresql:"} << true << int(Command::Serve) << "127.0.0.1:8080"
        << "postgresql:";
    QTest::newRow("sqlite file") << QStringList{"--database", "sqlite:/tmp/t.sqlite"} << true << int(Command::Serve)
                                 << "127.0.0.1:8080"
                                 << "sqlite:/tmp/t.sqlite";
    // Options not given keep their defaults with any command, so address and database are checked
    // here as well.
    QTest::newRow("flagged") << QStringList{"flagged", "2026-12-17"} << true << int(Command::Flagged)
                             << "127.0.0.1:8080" << home;
    QTest::newRow("allow") << QStringList{"--database", "sqlite:/x", "allow", "42"} << true << int(Command::Allow)
                           << "127.0.0.1:8080"
                           << "sqlite:/x";
    // The unknown option after --help must not become an error. The command in this row is not
    // compared: commandLine() expects Help for such a list by itself.
    QTest::newRow("help wins") << QStringList{"--help", "--bogus"} << true << int(Command::Serve) << ""
                               << "";
    QTest::newRow("version") << QStringList{"--version"} << true << int(Command::Version) << ""
                             << "";

    // Each list has one thing wrong: a missing port, IPv6 without brackets, a host name for an
    // address, a port above 65535, a database that is unknown or has no path, a number out of
    // range, an option without its value, a date in another form, or a command with too few or too
    // many words.
    for (const QStringList& bad : {
             QStringList{"--listen", "127.0.0.1"},
             QStringList{"--listen", "::1:80"},
             QStringList{"--listen", "localhost:80"},
             QStringList{"--listen", "127.0.0.1:70000"},
             QStringList{"--database", "mysql://x"},
             QStringList{"--database", "sqlite:"},
             QStringList{"--threads", "0"},
             QStringList{"--flag-gap-ms", "-1"},
             QStringList{"--listen"},
             QStringList{"--trusted-proxy", "proxy.example.org"},
             QStringList{"--frobnicate", "1"},
             QStringList{"flagged", "17.12.2026"},
             QStringList{"flagged"},
             QStringList{"allow", "x"},
             QStringList{"allow", "0"},
             QStringList{"serve", "now"},
         })
        QTest::newRow(qPrintable(bad.join(u' '))) << bad << false << 0 << ""
                                                  << "";
}

void TestServerOptions::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(int, command);
    QFETCH(QString, listen);
    QFETCH(QString, database);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("STATE_DIRECTORY"), QStringLiteral("/var/lib/pelmora-server"));
    const ServerOptions options = parseServerOptions(arguments, environment);
    // The error text alone says whether the options can be used; after an error, nothing is asked
    // of the other fields.
    QCOMPARE(options.error.isEmpty(), valid);
    if (!valid)
        return;
    if (arguments.contains(QStringLiteral("--help"))) {
        QCOMPARE(options.command, Command::Help);
        return;
    }
    QCOMPARE(int(options.command), command);
    if (options.command == Command::Version)
        return;
    QCOMPARE(QString::fromUtf8(options.http.address) + u':' + QString::number(options.http.port), listen);
    QCOMPARE(options.database, database);
}

void TestServerOptions::stateFolder_data()
{
    QTest::addColumn<QString>("stateDirectory");
    QTest::addColumn<QString>("xdgStateHome");
    QTest::addColumn<QString>("folder");
    // systemd may list several folders with colons between them. The first is taken as it stands,
    // with no name added, unlike the two cases below, where the program's own folder is appended.
    QTest::newRow("systemd's") << "/var/lib/private/pelmora-server:/var/lib/other"
                               << "/home/u/.st"
                               << "/var/lib/private/pelmora-server";
    // HOME is set in every row, so this one also shows that XDG_STATE_HOME goes before it.
    QTest::newRow("XDG's") << ""
                           << "/home/u/.st"
                           << "/home/u/.st/pelmora-server";
    QTest::newRow("home's") << ""
                            << ""
                            << "/home/u/.local/state/pelmora-server";
}

void TestServerOptions::stateFolder()
{
    QFETCH(QString, stateDirectory);
    QFETCH(QString, xdgStateHome);
    QFETCH(QString, folder);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
    // An empty column means that the variable is not set at all, not that it is set to nothing.
    if (!stateDirectory.isEmpty())
        environment.insert(QStringLiteral("STATE_DIRECTORY"), stateDirectory);
    if (!xdgStateHome.isEmpty())
        environment.insert(QStringLiteral("XDG_STATE_HOME"), xdgStateHome);
    QCOMPARE(serverStateFolder(environment), folder);
}

QTEST_GUILESS_MAIN(TestServerOptions)
#include "test_server_options.moc"
