#include "tests/banner/BannerSite.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString LocalRoot = QStringLiteral("http://127.0.0.1/");
// The game's banner check runs every seven seconds.
constexpr int TimerPeriodMs = 7000;

// The player's settings send the game to the local banner site.
void PointGameAtLocalSite(const QString& configHome)
{
    QVERIFY(QDir().mkpath(configHome + QStringLiteral("/Tandrel")));
    QFile store(configHome + QStringLiteral("/Tandrel/registry.reg"));
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n\"BannerSite\"=\""
                + LocalRoot.toUtf8() + "\"\r\n");
}

} // namespace

// Starts the real game against the game's own banner site on loopback.
class TestBannerWindowE2e : public QObject {
    Q_OBJECT

private slots:
    void theBannerWindowShowsTheSecondBanner()
    {
        BannerSiteServer site(LocalBannerSite(LocalRoot));
        QTemporaryDir home;
        PointGameAtLocalSite(home.path() + QStringLiteral("/config"));
        QProcessEnvironment env = XSession::FreshPlayer(home.path());
        env.insert(QStringLiteral("PELMORA_TEST_HTTP_PORT"), QString::number(site.Port()));

        GameDriver::GameProcess game;
        game.Start(QStringLiteral(PELMORA_BINARY), env);
        QVERIFY(!QTest::currentTestFailed());

        // The first check fetches the description, the next one (a tick later
        // at most) the second entry's image, and shows it.
        const QString banner = XSession::WaitForWindow(QStringLiteral("AvBannerFrm"), 2 * TimerPeriodMs + 4000);
        QVERIFY2(!banner.isEmpty(), "no banner window within two timer periods");
        // The second entry is the 234 x 60 banner; the window adds its drag strip.
        QCOMPARE(XSession::WindowGeometry(banner).size(), QSize(234 + 10, 60));
        QCOMPARE(site.Requests("/banner.ini"), 1);
        QCOMPARE(site.Requests("/banner/shift234x60.gif"), 1);
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/data/Tandrel/shift234x60.gif")));

        game.Stop();
    }
};

QTEST_GUILESS_MAIN(TestBannerWindowE2e)
#include "test_banner_window_e2e.moc"
