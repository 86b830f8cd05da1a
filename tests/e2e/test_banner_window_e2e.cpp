#include "tests/banner/BannerSite.h"
#include "tests/e2e/XSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

QSize WindowSize(const QString& id)
{
    // --shell prints lines such as "WIDTH=244".
    const QByteArray shell = XSession::Run(QStringLiteral("xdotool"),
                                           {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QSize size;
    for (const QByteArray& line : shell.split('\n')) {
        if (line.startsWith("WIDTH="))
            size.setWidth(line.mid(6).toInt());
        else if (line.startsWith("HEIGHT="))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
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

        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(PELMORA_BINARY), {});
        QVERIFY(game.waitForStarted());
        QVERIFY(!XSession::WaitForWindow(QStringLiteral("Пельмора")).isEmpty());

        // The first check fetches the description, the next one (a tick later
        // at most) the second entry's image, and shows it.
        const QString banner = XSession::WaitForWindow(QStringLiteral("AvBannerFrm"), 2 * TimerPeriodMs + 4000);
        QVERIFY2(!banner.isEmpty(), "no banner window within two timer periods");
        // The second entry is the 234 x 60 banner; the window adds its drag strip.
        QCOMPARE(WindowSize(banner), QSize(234 + 10, 60));
        QCOMPARE(site.Requests("/banner.ini"), 1);
        QCOMPARE(site.Requests("/banner/shift234x60.gif"), 1);
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/data/Tandrel/shift234x60.gif")));

        game.terminate();
        QVERIFY(game.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestBannerWindowE2e)
#include "test_banner_window_e2e.moc"
