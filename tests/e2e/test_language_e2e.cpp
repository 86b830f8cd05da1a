#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QString EnglishTitle = QStringLiteral("Pelmora");

} // namespace

// The real game switches to English from its menu: the open window's menu bar
// then reads exactly as that of a game started in English by the system's
// language, and the choice is stored for the next start.
class TestLanguageE2e : public QObject {
    Q_OBJECT

private:
    GameDriver::GameProcess game_;
    QString window_;

    void StartGame(const QProcessEnvironment& env, const QString& title)
    {
        game_.Start(QStringLiteral(PELMORA_BINARY), env, {}, title);
        if (QTest::currentTestFailed())
            return;
        window_ = game_.Window();
        QThread::msleep(1000);
    }

    // The menu bar: the strip of the window above its green client area, with the
    // pointer out of the way and the window active.
    QImage MenuBar()
    {
        XSession::XDo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        XSession::Focus(window_);
        QThread::msleep(500);
        const QImage screen = XSession::Grab();
        const QRect frame = XSession::WindowGeometry(window_);
        const QPoint client = XSession::FindGreenArea(screen);
        if (frame.isEmpty() || client.y() <= frame.top())
            return {};
        return screen.copy(QRect(frame.left(), frame.top(), frame.width(), client.y() - frame.top()));
    }

private slots:
    void theMenuSwitchesTheOpenWindowToEnglish()
    {
        QTemporaryDir home;
        StartGame(XSession::FreshPlayer(home.path()), GameDriver::MainTitle);
        if (QTest::currentTestFailed())
            return;
        const QImage russian = MenuBar();
        QVERIFY(!russian.isNull());

        // "Игра" by a click on its title, then "Помощь" two menus on; up from its
        // first item wraps round to its last, "Язык / Language", whose submenu
        // opens on "Русский" with "English" below.
        QVERIFY2(!game_.OpenGameMenu().isEmpty(), "the menu \"Игра\" did not open");
        XSession::Key(QStringLiteral("Right"));
        XSession::Key(QStringLiteral("Right"));
        XSession::Key(QStringLiteral("Up"));
        XSession::Key(QStringLiteral("Right"));
        XSession::Key(QStringLiteral("Down"));
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(!XSession::WaitForWindow(EnglishTitle).isEmpty(), "the window did not turn to English");
        const QImage switched = MenuBar();
        game_.Stop();

        QFile store(home.filePath(QStringLiteral("config/Tandrel/registry.reg")));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY2(store.readAll().contains("\"Язык\"=\"en\""), "the choice was not stored");

        QTemporaryDir englishHome;
        QProcessEnvironment english = XSession::FreshPlayer(englishHome.path());
        english.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        StartGame(english, EnglishTitle);
        if (QTest::currentTestFailed())
            return;
        const QImage expected = MenuBar();
        game_.Stop();

        QVERIFY(!expected.isNull());
        QVERIFY2(expected != russian, "the English menu bar looks like the Russian one");
        if (switched != expected) {
            switched.save(QStringLiteral("language-switched.png"));
            expected.save(QStringLiteral("language-expected.png"));
            QFAIL("the switched menu bar differs from the English one (saved as language-*.png)");
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguageE2e)
#include "test_language_e2e.moc"
