/*
 * Tests how the day's table settings and the install identity are stored and read back. The
 * settings tests write a value under one section, then read it through the settings functions and
 * through the command line, which outranks the stored value. The identity tests call KeptIdentity
 * on paths in temporary folders and compare what comes back with later calls. The race test starts
 * this same program again as child processes, so main has two roles: with --keep-identity it is
 * such a child, otherwise it runs the tests. Children wait for a common file to appear, print
 * their install and leave the comparing to the parent.
 */
#include "dailytable/IdentityFile.h"
#include "dailytable/TableSettings.h"
#include "settings/Settings.h"
#include "shuffles/StartRequest.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <vector>

// QTest keeps the columns of a data table as metatypes, and commandLine_data has columns of these
// two types.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(StartRequest::Game)

namespace {

const QString Section = QStringLiteral("Pelmora");

// A child of the race test: waits for `go` to appear, then prints the install
// of the identity kept at `path`.
int KeepIdentityAsChild(const QString& path, const QString& go)
{
    // The limit ends a child whose parent failed before creating `go`. Exit code 2 tells that case
    // apart from 1, where no identity could be kept.
    QDeadlineTimer wait(30'000);
    while (!QFileInfo::exists(go)) {
        if (wait.hasExpired())
            return 2;
        // 200 microseconds between looks, so that the children leave the loop nearly together and
        // really compete for the file.
        QThread::usleep(200);
    }
    const std::optional<InstallIdentity> kept = KeptIdentity(path);
    if (!kept)
        return 1;
    // Written without a line end, because the parent compares the whole output with the install.
    QTextStream(stdout) << kept->install;
    return 0;
}

} // namespace

class TestTableSettings : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row, so a value stored by one row
    // can't reach the next.
    void init()
    {
        RegWriteString(Section, TableServerValue, QString());
        RegWriteString(Section, TableSendingValue, QString());
    }

    void sendingChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("nothing stored") << QString() << int(TableSending::Ask);
        QTest::newRow("ask") << QStringLiteral("0") << int(TableSending::Ask);
        QTest::newRow("always") << QStringLiteral("1") << int(TableSending::Always);
        QTest::newRow("never") << QStringLiteral("2") << int(TableSending::Never);
        // A number outside the known choices, like the text in the next row, must read as Ask, so
        // that a spoilt setting leads to a question and not to sending.
        QTest::newRow("unknown number") << QStringLiteral("7") << int(TableSending::Ask);
        QTest::newRow("text") << QStringLiteral("always") << int(TableSending::Ask);
    }

    void sendingChoice()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        RegWriteString(Section, TableSendingValue, stored);
        QCOMPARE(int(ReadTableSending()), read);
    }

    void sendingChoiceKept()
    {
        // Each value is written over the one before, and Ask comes last, so writing Ask must undo
        // an earlier choice as well.
        for (const TableSending sending : {TableSending::Never, TableSending::Always, TableSending::Ask}) {
            WriteTableSending(sending);
            QCOMPARE(ReadTableSending(), sending);
        }
    }

    void server_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        // The address comes from a macro set at build time, so the expected values follow the
        // build and are not repeated here.
        const QString builtIn = QStringLiteral(PELMORA_TABLE_SERVER);
        QTest::newRow("nothing stored") << QString() << builtIn;
        QTest::newRow("https") << QStringLiteral("https://scores.example.net")
                               << QStringLiteral("https://scores.example.net");
        // The spaces around the address are dropped on the way, while the port and the path stay
        // part of the server.
        QTest::newRow("http with a port and path")
            << QStringLiteral(" http://127.0.0.1:8080/pelmora ") << QStringLiteral("http://127.0.0.1:8080/pelmora");
        QTest::newRow("another scheme") << QStringLiteral("ftp://example.net") << builtIn;
        // This row and those around it expect an unsuitable address to be refused whole: the
        // built-in server is read, not the stored address with the offending part cut off.
        QTest::newRow("user information") << QStringLiteral("http://me@example.net") << builtIn;
        QTest::newRow("a query") << QStringLiteral("http://example.net/?x=1") << builtIn;
        QTest::newRow("no scheme") << QStringLiteral("example.net") << builtIn;
    }

    void server()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        WriteTableServer(stored);
        QCOMPARE(ReadTableServer(), read);
        // With nothing but the program's name on the command line, the run must use the same
        // server as the stored setting gives.
        QCOMPARE(TableServerOfRun({QStringLiteral("pelmora")}), read);
    }

    void builtInServer()
    {
        QCOMPARE(DefaultTableServer(), QStringLiteral(PELMORA_TABLE_SERVER));
        QVERIFY(DefaultTableServer().startsWith(QStringLiteral("https://")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<QString>>("server");
        QTest::addColumn<StartRequest::Game>("game");
        QTest::addColumn<QString>("code");
        // An empty optional means that the command line names no usable server, which is different
        // from naming the built-in one.
        const std::optional<QString> none;
        const QString local = QStringLiteral("http://127.0.0.1:18080");
        using G = StartRequest::Game;
        QTest::newRow("none") << QStringList{} << none << G::None << QString();
        QTest::newRow("given") << QStringList{QStringLiteral("--table-server"), local} << std::optional(local)
                               << G::None << QString();
        QTest::newRow("with =") << QStringList{QStringLiteral("--table-server=") + local} << std::optional(local)
                                << G::None << QString();
        QTest::newRow("with --daily") << QStringList{QStringLiteral("--daily"), QStringLiteral("--table-server"), local}
                                      << std::optional(local) << G::Daily << QString();
        // Both options take a value here, so the row shows that neither one takes the other's.
        QTest::newRow("with --code") << QStringList{QStringLiteral("--table-server"), local, QStringLiteral("--code"),
                                                    QStringLiteral("4-ABCD-EFGH")}
                                     << std::optional(local) << G::Code << QStringLiteral("4-ABCD-EFGH");
        // Both ways of writing the option are mixed: the address after = comes first and gives way
        // to the one in the later argument.
        QTest::newRow("the last counts") << QStringList{QStringLiteral("--table-server=https://a.example.net"),
                                                        QStringLiteral("--table-server"), local}
                                         << std::optional(local) << G::None << QString();
        QTest::newRow("missing value") << QStringList{QStringLiteral("--table-server")} << none << G::None << QString();
        // The argument after --table-server is itself an option, so it must not be taken as the
        // value: no server is read, and --daily still starts the daily game.
        QTest::newRow("an option after it") << QStringList{QStringLiteral("--table-server"), QStringLiteral("--daily")}
                                            << none << G::Daily << QString();
        QTest::newRow("not a web address")
            << QStringList{QStringLiteral("--table-server"), QStringLiteral("file:///etc/passwd")} << none << G::None
            << QString();
        // "The last counts" holds among acceptable addresses: a refused one later on leaves the
        // earlier good one in force.
        QTest::newRow("a bad one after a good one")
            << QStringList{QStringLiteral("--table-server"), local, QStringLiteral("--table-server=javascript:x")}
            << std::optional(local) << G::None << QString();
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QString>, server);
        QFETCH(StartRequest::Game, game);
        QFETCH(QString, code);
        // The rows list what follows the program's name, while the functions expect the name as
        // the first argument.
        arguments.prepend(QStringLiteral("pelmora"));
        QCOMPARE(TableServerOption(arguments), server);
        // init() has cleared the stored server, so without an option the run falls back to the
        // built-in one.
        QCOMPARE(TableServerOfRun(arguments), server.value_or(QStringLiteral(PELMORA_TABLE_SERVER)));
        // The game the command line asks for is read as before.
        const StartRequest request = ReadStartRequest(arguments);
        QCOMPARE(request.game, game);
        QCOMPARE(request.code, code);
        QVERIFY(!request.codeMissing);
    }

    void identityMadeOnceAndKept()
    {
        const QTemporaryDir folder;
        // The folder "sub" does not exist yet, so KeptIdentity has to make it before it can write
        // the file.
        const QString path = folder.filePath(QStringLiteral("sub/table-identity"));
        const std::optional<InstallIdentity> made = KeptIdentity(path);
        QVERIFY(made);
        QVERIFY(IsIdentityHex(made->install));
        QVERIFY(IsIdentityHex(made->secret));
        QVERIFY(made->install != made->secret);
        // Takes the owner's read and write bits away and expects nothing to be left: a bit for the
        // group, for others or for execution fails the test. Qt reports the owner's rights as
        // Owner and, for the current user, as User, so both pairs are masked.
        QCOMPARE(QFileInfo(path).permissions()
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        for (int again = 0; again < 3; ++again) {
            const std::optional<InstallIdentity> kept = KeptIdentity(path);
            QVERIFY(kept);
            QCOMPARE(kept->install, made->install);
            QCOMPARE(kept->secret, made->secret);
        }
        QVERIFY(IdentityFilePath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    }

    // Copies of the game started together on a new machine all send under one
    // identity, the one that stays in the file.
    void copiesStartedTogetherKeepOneIdentity()
    {
        // A race goes wrong only now and then, so it is run 20 times, each in a new folder without
        // an identity.
        constexpr int Rounds = 20;
        constexpr int Copies = 3;
        for (int round = 0; round < Rounds; ++round) {
            const QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("table-identity"));
            const QString go = folder.filePath(QStringLiteral("go"));
            std::vector<std::unique_ptr<QProcess>> copies;
            for (int copy = 0; copy < Copies; ++copy) {
                copies.push_back(std::make_unique<QProcess>());
                // The child is this test program itself. The three arguments after its name are
                // what main looks for.
                copies.back()->start(QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("--keep-identity"), path, go});
                QVERIFY(copies.back()->waitForStarted());
            }
            // Written after the last copy has started, so that differences in start-up time don't
            // spread the copies out. The children look at whether the file exists, not at what it
            // holds.
            WriteFile(go, {});
            QSet<QString> installs;
            for (const std::unique_ptr<QProcess>& copy : copies) {
                // Longer than the child's own limit of 30 seconds, so a child that gives up shows
                // its exit code 2 here instead of a plain timeout.
                QVERIFY(copy->waitForFinished(60'000));
                QCOMPARE(copy->exitCode(), 0);
                installs.insert(QString::fromLatin1(copy->readAllStandardOutput()));
            }
            // Equal installs fall together in the set, so a size of 1 means that the three copies
            // printed the same one.
            QCOMPARE(installs.size(), 1);
            // The copies might agree and still differ from the file, so the file is read once more
            // and compared with what they printed.
            QCOMPARE(KeptIdentity(path)->install, *installs.begin());
        }
    }

    void newIdentitiesDiffer()
    {
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const InstallIdentity identity = NewIdentity();
            QVERIFY(IsIdentityHex(identity.install));
            QVERIFY(IsIdentityHex(identity.secret));
            seen.insert(identity.install);
            seen.insert(identity.secret);
        }
        // 100 identities with two values each: 200 different strings means that no value came
        // twice, neither among installs or secrets nor between them.
        QCOMPARE(seen.size(), 200);
    }

    void damagedIdentityReplaced_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("install 0123\nsecret 4567\n");
        // Both values have the full 32 characters; capital letters in the install are the one
        // thing wrong.
        QTest::newRow("capitals") << QByteArray(
            "install 0123456789ABCDEF0123456789abcdef\nsecret 0123456789abcdef0123456789abcdef\n");
        QTest::newRow("no secret") << QByteArray("install 0123456789abcdef0123456789abcdef\n");
        // Starts with two well-formed lines, followed by a line that does not belong there.
        QTest::newRow("more after") << QByteArray(
            "install 0123456789abcdef0123456789abcdef\nsecret 0123456789abcdef0123456789abcdef\nx\n");
        QTest::newRow("binary") << QByteArray(300, '\xff');
        // 1 << 20 is 1,048,576 bytes, far more than the two short lines of an identity.
        QTest::newRow("huge") << QByteArray(1 << 20, 'a');
    }

    void damagedIdentityReplaced()
    {
        QFETCH(QByteArray, contents);
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("table-identity"));
        WriteFile(path, contents);
        const std::optional<InstallIdentity> made = KeptIdentity(path);
        QVERIFY(made);
        QVERIFY(IsIdentityHex(made->install));
        // The second call must find what the first one left in the file. A new identity made at
        // each start would fail the comparisons below.
        const std::optional<InstallIdentity> kept = KeptIdentity(path);
        QVERIFY(kept);
        QCOMPARE(kept->install, made->install);
        QCOMPARE(kept->secret, made->secret);
    }

    void identityNotKeptIsNone()
    {
        const QTemporaryDir folder;
        // A folder where the file would be: nothing can be written there.
        const QString path = folder.filePath(QStringLiteral("table-identity"));
        // Makes a directory at the very path of the file. An identity that can't be stored must
        // come back as none, not as one that would differ at the next start.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!KeptIdentity(path));
    }
};

// The child's role is decided before qExec, which would take --keep-identity for an option of its
// own. argc is 4 with the program's name, the option, the path and the `go` file. The application
// object comes first because the tests ask it for the program's path.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--keep-identity")
        return KeepIdentityAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestTableSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_table_settings.moc"
