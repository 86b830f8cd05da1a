// The --database address: SQLite's file, or PostgreSQL's parts with those left
// out taken by libpq from the environment.
#include "server/store/DatabaseUrl.h"

#include <QTest>

class TestServerDatabaseUrl : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("parts"); // kind|path|host|port|user|password|database|options

        QTest::newRow("sqlite") << "sqlite:/var/lib/pelmora-server/results.sqlite" << true
                                << "sqlite|/var/lib/pelmora-server/results.sqlite||-1||||";
        QTest::newRow("sqlite relative") << "sqlite:results.sqlite" << true << "sqlite|results.sqlite||-1||||";
        QTest::newRow("sqlite without a path") << "sqlite:" << false << "";
        QTest::newRow("everything") << "postgresql://pelmora:s%40cret@db.example.org:5433/table?sslmode=require" << true
                                    << "postgresql||db.example.org|5433|pelmora|s@cret|table|sslmode=require";
        QTest::newRow("all from the environment") << "postgresql:" << true << "postgresql|||-1||||";
        QTest::newRow("only the database") << "postgres:///pelmora" << true << "postgresql|||-1|||pelmora|";
        QTest::newRow("two options") << "postgresql://h/d?sslmode=verify-full&application_name=pelmora" << true
                                     << "postgresql||h|-1|||d|sslmode=verify-full;application_name=pelmora";
        QTest::newRow("an option with a space") << "postgresql://h/d?options=-c%20x=1" << false << "";
        QTest::newRow("an option with a quote") << "postgresql://h/d?sslmode=a'b" << false << "";
        QTest::newRow("another scheme") << "mysql://h/d" << false << "";
        QTest::newRow("no scheme") << "/var/lib/results.sqlite" << false << "";
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, parts);

        QString error;
        const std::optional<DatabaseUrl> url = ReadDatabaseUrl(text, &error);
        QCOMPARE(url.has_value(), taken);
        if (!url) {
            QVERIFY(!error.isEmpty());
            return;
        }
        const QString kind = url->kind == DatabaseUrl::Kind::Sqlite ? "sqlite" : "postgresql";
        QCOMPARE(QStringList({kind, url->path, url->host, QString::number(url->port), url->user, url->password,
                              url->database, url->options})
                     .join(QLatin1Char('|')),
                 parts);
    }
};

QTEST_GUILESS_MAIN(TestServerDatabaseUrl)
#include "test_server_database_url.moc"
