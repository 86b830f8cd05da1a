/*
 * Checks the home page address, the author's mail link and the banner site root, first as built in
 * and then with stored settings in their place. Each test starts with the three settings blanked,
 * writes the ones it needs and reads the addresses back, so a value cached from an earlier test
 * would fail. The last test passes both links to a substitute launcher that records them.
 */
#include "app/Settings.h"
#include "app/WebLinks.h"
#include "platform/ShellLaunch.h"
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
    // Qt Test calls this before each test function and each data row, so no stored value carries
    // over.
    void init()
    {
        for (const QString& name : {HomeHostValue, AuthorMailValue, BannerSiteValue})
            RegWriteString(Section, name, QString());
    }

    // Runs after a failed test too. The recording launcher refers to a local list of its test, so
    // it must not stay installed.
    void cleanup() { SetShellLauncher({}); }

    void builtInAddresses()
    {
        QCOMPARE(HomePageAddress(),
                 QStringLiteral("http://" PELMORA_HOME_HOST "/pelmora.html"));
        QCOMPARE(AuthorMailLink(),
                 QStringLiteral("mailto:" PELMORA_AUTHOR_MAIL "?subject=Пельмора"));
        QCOMPARE(BannerSiteRoot(), QStringLiteral(PELMORA_BANNER_SITE));
        // With the comparison above, this requires the macro's own value to end in a slash.
        QVERIFY(BannerSiteRoot().endsWith(QLatin1Char('/')));
    }

    void storedValuesOverrideTheBuild_data()
    {
        // Each row stores one setting but expects all three results, which shows that the other
        // two stay built in.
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
        QTest::newRow("banner site") << BannerSiteValue << "http://ads.example.net/b/" << home
                                     << mail << "http://ads.example.net/b/";
        // The missing slash is added; the row above, which has one, gets no second.
        QTest::newRow("banner site without the slash")
            << BannerSiteValue << "http://ads.example.net" << home << mail
            << "http://ads.example.net/";
        QTest::newRow("blanks around a value") << HomeHostValue << "  games.example.net "
                                               << "http://games.example.net/pelmora.html"
                                               << mail << banners;
        // Three blanks trim to nothing, which counts as not set.
        QTest::newRow("blank value keeps the built-in host")
            << HomeHostValue << "   " << home << mail << banners;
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

    void homePageAndMailReachTheLauncher()
    {
        RegWriteString(Section, HomeHostValue, QStringLiteral("games.example.net"));
        RegWriteString(Section, AuthorMailValue, QStringLiteral("pelmora@example.net"));
        QList<QUrl> launched;
        SetShellLauncher([&](const QUrl& url) { launched.append(url); });

        OpenDocument(HomePageAddress());
        OpenDocument(AuthorMailLink());

        // A failed check leaves the test here, before the indexing below could run past the list.
        QCOMPARE(launched.size(), 2);
        QCOMPARE(launched[0].scheme(), QStringLiteral("http"));
        QCOMPARE(launched[0].host(), QStringLiteral("games.example.net"));
        QCOMPARE(launched[0].path(), QStringLiteral("/pelmora.html"));
        QCOMPARE(launched[1].scheme(), QStringLiteral("mailto"));
        // A mailto URL has no host; the address is its path.
        QCOMPARE(launched[1].path(), QStringLiteral("pelmora@example.net"));
        // Full decoding compares the Cyrillic letters themselves, even if the URL holds them
        // percent-encoded.
        QCOMPARE(QUrlQuery(launched[1]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Пельмора"));
    }
};

QTEST_MAIN(TestWebLinks)
#include "test_weblinks.moc"
