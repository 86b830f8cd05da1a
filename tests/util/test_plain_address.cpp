/*
 * Checks which host names, mail addresses and web addresses count as plain enough to use. Each of
 * the three checks has a table of texts with the expected answer and a test that runs once for
 * each row. The refused rows mostly hold characters that would give part of the text another
 * meaning inside a URL or a mail header.
 */
#include "util/PlainAddress.h"

#include <QTest>

class TestPlainAddress : public QObject {
    Q_OBJECT

private slots:
    void hostNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("name") << "games.example.net" << true;
        QTest::newRow("one label") << "localhost" << true;
        QTest::newRow("dashes and digits") << "my-games2.example.net" << true;
        QTest::newRow("address") << "127.0.0.1" << true;
        QTest::newRow("port") << "127.0.0.1:8080" << true;
        // 65535 is the largest 16-bit port; the rows further down refuse its neighbour 65536 and
        // port 0.
        QTest::newRow("highest port") << "example.net:65535" << true;
        QTest::newRow("empty") << "" << false;
        // In a URL the part before "@" is user information, so the host reached would be
        // evil.example.net, not the name at the front.
        QTest::newRow("user information") << "games.example.net@evil.example.net" << false;
        QTest::newRow("path") << "evil.example.net/../../x?y" << false;
        QTest::newRow("query") << "example.net?x" << false;
        QTest::newRow("fragment") << "example.net#x" << false;
        QTest::newRow("empty label") << "example..net" << false;
        // DNS allows a final dot for the root, but this check treats it as an empty last label and
        // refuses it.
        QTest::newRow("trailing dot") << "example.net." << false;
        QTest::newRow("blank") << "example .net" << false;
        QTest::newRow("line break") << "example.net\r\nx" << false;
        QTest::newRow("port 0") << "example.net:0" << false;
        QTest::newRow("port too high") << "example.net:65536" << false;
        QTest::newRow("empty port") << "example.net:" << false;
        // Many number parsers read "+80" as 80, so a port has to be checked for digits and not
        // just for its value.
        QTest::newRow("signed port") << "example.net:+80" << false;
        QTest::newRow("two ports") << "example.net:80:81" << false;
        QTest::newRow("backslash") << "example.net\\evil" << false;
        // "%2E" is an escaped dot: decoded later, the text would become a different host name.
        QTest::newRow("escape") << "example%2Enet" << false;
        QTest::newRow("non-ASCII letters") << "пельмора.рф" << false;
    }

    void hostNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainHostName(text), plain);
    }

    void mailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("address") << "pelmora@example.net" << true;
        QTest::newRow("dots and plus") << "first.last+games@mail.example.net" << true;
        QTest::newRow("no at") << "pelmora.example.net" << false;
        QTest::newRow("two ats") << "a@b@example.net" << false;
        QTest::newRow("empty local part") << "@example.net" << false;
        QTest::newRow("empty host") << "pelmora@" << false;
        // In a mailto link "?" starts the header fields, so this text would add a second
        // recipient.
        QTest::newRow("cc header") << "x@example.net?cc=spy@evil.example.net" << false;
        QTest::newRow("query in the local part") << "x?cc=y@example.net" << false;
        QTest::newRow("ampersand") << "x&y@example.net" << false;
        // "%0D%0A" decodes to a line break, after which the rest would read as a header line of
        // its own.
        QTest::newRow("encoded line break") << "x@example.net%0D%0ABcc:spy@evil.example.net" << false;
        QTest::newRow("percent in the local part") << "x%0A@example.net" << false;
        QTest::newRow("real line break") << "x@example.net\nBcc: spy@evil.example.net" << false;
        QTest::newRow("control character") << QStringLiteral("x\u0001y@example.net") << false;
        QTest::newRow("blank") << "x y@example.net" << false;
        QTest::newRow("double quote") << "\"x\"@example.net" << false;
        QTest::newRow("single quote") << "x'@example.net" << false;
        QTest::newRow("fragment") << "x#@example.net" << false;
        // A comma separates recipients in a mailto link, so this would be two addresses.
        QTest::newRow("second recipient") << "x,y@example.net" << false;
        // The host part is held to a stricter rule than hostNames() shows, where a name with a
        // port is accepted.
        QTest::newRow("host with a port") << "x@example.net:25" << false;
        QTest::newRow("host with a path") << "x@example.net/y" << false;
    }

    void mailAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainMailAddress(text), plain);
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("root") << "http://ads.example.net/" << true;
        QTest::newRow("no slash") << "http://ads.example.net" << true;
        QTest::newRow("https") << "https://ads.example.net/b/" << true;
        // The scheme of a URL is compared without regard to case, so capitals are as good as
        // "http".
        QTest::newRow("capital scheme") << "HTTP://ads.example.net/" << true;
        QTest::newRow("port") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("path") << "http://ads.example.net/banners/v1.2_x~y-z/" << true;
        QTest::newRow("no scheme") << "ads.example.net/" << false;
        QTest::newRow("other scheme") << "ftp://ads.example.net/" << false;
        QTest::newRow("file") << "file:///etc/" << false;
        QTest::newRow("user information") << "http://ads.example.net@evil.example.net/" << false;
        QTest::newRow("user and password") << "http://u:p@ads.example.net/" << false;
        // The third slash already starts the path, which leaves nothing between the slashes for
        // the host.
        QTest::newRow("empty host") << "http:///x/" << false;
        QTest::newRow("query") << "http://ads.example.net/?x=1" << false;
        QTest::newRow("fragment") << "http://ads.example.net/#x" << false;
        QTest::newRow("blank") << "http://ads.example.net/a b/" << false;
        QTest::newRow("line break") << "http://ads.example.net/\r\nHost: evil" << false;
        // "%2e%2e" is an escaped "..", which would climb out of the folder once decoded.
        QTest::newRow("escape") << "http://ads.example.net/%2e%2e/" << false;
        // Browsers read a backslash in a web address as a slash, while other parsers do not, so
        // the two could disagree on where the host ends.
        QTest::newRow("backslash") << "http://ads.example.net\\evil.example.net/" << false;
    }

    void webAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainWebAddress(text), plain);
    }
};

QTEST_GUILESS_MAIN(TestPlainAddress)
#include "test_plain_address.moc"
