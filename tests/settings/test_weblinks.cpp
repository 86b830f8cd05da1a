/*
 * Checks how the home page, author mail and banner addresses are made from compiled-in values and
 * from values stored in the settings, and which URL is handed on when one is opened. A test stores
 * a value, asks for the address again and compares it; the tests that open an address first
 * install a launcher that collects URLs in a list. Stored values and launcher outlive a single
 * test function, so both are reset around each test function and data row.
 */
#include "platform/ShellLaunch.h"
#include "settings/Settings.h"
#include "settings/WebLinks.h"
#include "util/ShellUtils.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString Section = QStringLiteral("Pelmora");

} // namespace

class TestWebLinks : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // An empty stored value counts as none, so blanking brings the built-in address back. The
        // rows below that expect the other two addresses unchanged depend on this.
        for (const QString& name : {HomeHostValue, AuthorMailValue, BannerSiteValue})
            RegWriteString(Section, name, QString());
    }

    // The launchers set by the tests refer to a local list, so they must be gone before a later
    // test opens anything. This runs after a failed comparison too.
    void cleanup() { SetShellLauncher({}); }

    void builtInAddresses()
    {
        // The macros are string literals that the compiler joins with their neighbours, so the
        // expected text follows the values of the build.
        QCOMPARE(HomePageAddress(), QStringLiteral("http://" PELMORA_HOME_HOST "/pelmora.html"));
        QCOMPARE(AuthorMailLink(), QStringLiteral("mailto:" PELMORA_AUTHOR_MAIL "?subject=Пельмора"));
        QCOMPARE(BannerSiteRoot(), QStringLiteral(PELMORA_BANNER_SITE));
        QVERIFY(BannerSiteRoot().endsWith(QLatin1Char('/')));
    }

    // A row stores one value but gives all three addresses, which also shows that the stored value
    // leaves the other two alone.
    void storedValuesOverrideTheBuild_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("banners");
        const QString home = QStringLiteral("http://" PELMORA_HOME_HOST "/pelmora.html");
        const QString mail = QStringLiteral("mailto:" PELMORA_AUTHOR_MAIL "?subject=Пельмора");
        const QString banners = QStringLiteral(PELMORA_BANNER_SITE);
        QTest::newRow("home host") << HomeHostValue << "games.example.net"
                                   << "http://games.example.net/pelmora.html" << mail << banners;
        QTest::newRow("mail address") << AuthorMailValue << "pelmora@example.net" << home
                                      << "mailto:pelmora@example.net?subject=Пельмора" << banners;
        QTest::newRow("banner site") << BannerSiteValue << "http://ads.example.net/b/" << home << mail
                                     << "http://ads.example.net/b/";
        // The missing slash is added, so the root ends in one whichever form was stored.
        QTest::newRow("banner site without the slash")
            << BannerSiteValue << "http://ads.example.net" << home << mail << "http://ads.example.net/";
        QTest::newRow("blanks around a value") << HomeHostValue << "  games.example.net "
                                               << "http://games.example.net/pelmora.html" << mail << banners;
        // Blanks alone count as no value, while in the row above they are merely cut from both
        // ends.
        QTest::newRow("blank value keeps the built-in host") << HomeHostValue << "   " << home << mail << banners;
    }

    void storedValuesOverrideTheBuild()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, home);
        QFETCH(QString, mail);
        QFETCH(QString, banners);
        RegWriteString(Section, name, stored);
        QCOMPARE(HomePageAddress(), home);
        QCOMPARE(AuthorMailLink(), mail);
        QCOMPARE(BannerSiteRoot(), banners);
    }

    // Stored values that are not plain addresses are ignored: the built-in one
    // is opened instead.
    void storedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");
        const QString home = QStringLiteral("http://" PELMORA_HOME_HOST "/pelmora.html");
        const QString mail = QStringLiteral("mailto:" PELMORA_AUTHOR_MAIL "?subject=Пельмора");
        const QString banners = QStringLiteral(PELMORA_BANNER_SITE);
        QTest::newRow("host with a port") << HomeHostValue << "127.0.0.1:8080"
                                          << "http://127.0.0.1:8080/pelmora.html";
        QTest::newRow("host with user information") << HomeHostValue << "games.example.net@evil.example.net" << home;
        QTest::newRow("host with a path") << HomeHostValue << "evil.example.net/../../x?y" << home;
        QTest::newRow("host with a line break") << HomeHostValue << "example.net\nx" << home;
        QTest::newRow("mail address") << AuthorMailValue << "first.last@mail.example.net"
                                      << "mailto:first.last@mail.example.net?subject=Пельмора";
        QTest::newRow("mail with a cc") << AuthorMailValue << "x@example.net?cc=spy@evil.example.net" << mail;
        // %0D%0A is a percent-encoded line break, which would start a new header line once
        // decoded. It is refused like the plain break in the next row.
        QTest::newRow("mail with an encoded bcc")
            << AuthorMailValue << "x@example.net%0D%0ABcc:spy@evil.example.net" << mail;
        QTest::newRow("mail with a line break")
            << AuthorMailValue << "x@example.net\nBcc: spy@evil.example.net" << mail;
        QTest::newRow("mail with an ampersand") << AuthorMailValue << "x&cc=y@example.net" << mail;
        QTest::newRow("mail with quotes") << AuthorMailValue << "\"x y\"@example.net" << mail;
        QTest::newRow("https banner site") << BannerSiteValue << "https://ads.example.net/b"
                                           << "https://ads.example.net/b/";
        QTest::newRow("banner site with user information")
            << BannerSiteValue << "http://ads.example.net@evil.example.net/" << banners;
        QTest::newRow("banner site of another scheme") << BannerSiteValue << "file:///etc/" << banners;
        QTest::newRow("banner site without a scheme") << BannerSiteValue << "ads.example.net/" << banners;
        QTest::newRow("banner site with a query") << BannerSiteValue << "http://ads.example.net/?x=" << banners;
    }

    void storedValuesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        RegWriteString(Section, name, stored);
        QList<QUrl> launched;
        SetShellLauncher([&](const QUrl& url) { launched.append(url); });
        // The banner root is compared as text and never goes through OpenDocument, so the launcher
        // stays unused in these rows.
        if (name == BannerSiteValue) {
            QCOMPARE(BannerSiteRoot(), opened);
            return;
        }
        OpenDocument(name == HomeHostValue ? HomePageAddress() : AuthorMailLink());
        // A failed comparison returns from the test, so the list is not indexed when nothing was
        // launched.
        QCOMPARE(launched.size(), 1);
        // Comparing as QUrl parses both sides alike, so the Cyrillic subject cannot differ merely
        // by its encoding.
        QCOMPARE(launched[0], QUrl(opened));
    }

    void homePageAndMailReachTheLauncher()
    {
        RegWriteString(Section, HomeHostValue, QStringLiteral("games.example.net"));
        RegWriteString(Section, AuthorMailValue, QStringLiteral("pelmora@example.net"));
        QList<QUrl> launched;
        SetShellLauncher([&](const QUrl& url) { launched.append(url); });

        OpenDocument(HomePageAddress());
        OpenDocument(AuthorMailLink());

        QCOMPARE(launched.size(), 2);
        QCOMPARE(launched[0].scheme(), QStringLiteral("http"));
        QCOMPARE(launched[0].host(), QStringLiteral("games.example.net"));
        QCOMPARE(launched[0].path(), QStringLiteral("/pelmora.html"));
        QCOMPARE(launched[1].scheme(), QStringLiteral("mailto"));
        QCOMPARE(launched[1].path(), QStringLiteral("pelmora@example.net"));
        // The subject may be percent-encoded inside the URL; full decoding gives back the Cyrillic
        // text to compare.
        QCOMPARE(QUrlQuery(launched[1]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Пельмора"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code is included below, after
// the class.
QTEST_MAIN(TestWebLinks)
#include "test_weblinks.moc"
