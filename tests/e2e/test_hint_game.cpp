#include "board/game/BoardModel.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <optional>

using namespace GameDriver;

namespace {

const QRgb HintBand = qRgb(255, 215, 0);
// The mouse, the picture of a fresh player: its paint area at 3 × 3.
constexpr int PictureWidth = 288;
constexpr int PictureHeight = 272;
constexpr int Level = 3;

// The lit band's pixels on the screen, or an empty rectangle.
QRect HintOnScreen(const QImage& screen, const QRect& paintArea)
{
    QRect band;
    for (int y = paintArea.top(); y <= paintArea.bottom(); ++y) {
        for (int x = paintArea.left(); x <= paintArea.right(); ++x) {
            if (screen.pixel(x, y) == HintBand)
                band |= QRect(x, y, 1, 1);
        }
    }
    return band;
}

std::optional<QRect> WaitForHint(const QRect& paintArea, bool shown)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        const QRect band = HintOnScreen(XSession::Grab(), paintArea);
        if (band.isEmpty() != shown)
            return band;
        QThread::msleep(20);
    }
    return std::nullopt;
}

// Waits until the move just made has hidden the hint; returns the message box
// that a solved board brings, or "".
QString WaitForMoveMade(const QString& window, const QRect& paintArea)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        for (const QString& box : XSession::VisibleWindows(MainTitle)) {
            if (box != window)
                return box;
        }
        if (HintOnScreen(XSession::Grab(), paintArea).isEmpty())
            return {};
        QThread::msleep(20);
    }
    return {};
}

} // namespace

// A shuffled game in the real window, played to the end by pressing H and then
// the band it lights: the band is where a press makes the hinted move. The first
// move is undone and redone by the keyboard on the way. A game
// won with hints ends with the message only, and the results file is not written.
class TestHintGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hintsPlayTheGameToTheEnd();

private:
    PrivateGame own_;
};

void TestHintGame::initTestCase()
{
    // A copy of the program of its own shows whether this game wrote results.
    own_.Prepare(QStringLiteral(PELMORA_BINARY));
    QVERIFY(!QTest::currentTestFailed());
}

void TestHintGame::hintsPlayTheGameToTheEnd()
{
    GameProcess game;
    game.Start(own_.Program(), XSession::FreshPlayer(own_.Home()));
    QVERIFY(!QTest::currentTestFailed());
    const QString window = game.Window();

    const QPoint paint = FindPaintArea(XSession::Grab());
    QVERIFY(paint.x() >= 0);
    const BoardGeometry g = ComputeGeometry(PictureWidth, PictureHeight, Level);
    const QRect paintArea(paint, QSize(g.PaintWidth, g.PaintHeight));

    XSession::Focus(window);
    XSession::Key(QStringLiteral("F2"));
    QThread::msleep(300);

    int moves = 0;
    QString solvedBox;
    for (; moves < 40 && solvedBox.isEmpty(); ++moves) {
        XSession::Focus(window);
        XSession::Key(QStringLiteral("h"));
        const std::optional<QRect> band = WaitForHint(paintArea, true);
        QVERIFY2(band, qPrintable(QStringLiteral("no hint for move %1").arg(moves + 1)));
        const QPoint press = band->center();
        const std::optional<MarginHit> hit = HitTest(g, press.x() - paint.x(), press.y() - paint.y());
        QVERIFY2(hit, "the lit band is not a margin band");
        XSession::Click(press);
        solvedBox = WaitForMoveMade(window, paintArea);
        if (moves == 0 && solvedBox.isEmpty()) {
            // Ctrl+Z takes the move back: the same hint again. Ctrl+Y makes it again:
            // the following one (a shortest way never makes a 3 × 3 shift twice).
            XSession::Key(QStringLiteral("ctrl+z"));
            XSession::Key(QStringLiteral("h"));
            const std::optional<QRect> again = WaitForHint(paintArea, true);
            QVERIFY2(again, "no hint after Ctrl+Z");
            QCOMPARE(*again, *band);
            XSession::Key(QStringLiteral("ctrl+y"));
            QVERIFY2(WaitForHint(paintArea, false), "the hint stayed after Ctrl+Y");
            XSession::Key(QStringLiteral("h"));
            const std::optional<QRect> following = WaitForHint(paintArea, true);
            QVERIFY2(following, "no hint after Ctrl+Y");
            QVERIFY2(*following != *band, "Ctrl+Y did not make the move again");
        }
    }
    QVERIFY2(!solvedBox.isEmpty(), "the hints did not solve the board");
    QVERIFY2(moves >= 1 && moves <= 12, qPrintable(QStringLiteral("%1 moves").arg(moves)));

    XSession::Focus(solvedBox);
    XSession::Key(QStringLiteral("Return"));
    QVERIFY2(XSession::WaitUntilHidden(MainTitle, solvedBox), "the message box did not close");
    QVERIFY2(XSession::WaitForWindow(NameBoxTitle, 1500).isEmpty(), "a game won with hints asked for a name");
    QVERIFY(XSession::VisibleWindows(ResultsTitle).isEmpty());
    QVERIFY(!QFile::exists(own_.ResultsPath()));

    game.Exit();
}

QTEST_GUILESS_MAIN(TestHintGame)
#include "test_hint_game.moc"
