/*
 * Checks the arithmetic that places the banner window, with plain integers and no window or
 * screen: holding a dragged rectangle to the screen, centring a window that has no stored place,
 * and deciding which client columns start a drag. Each test is a pair: the _data slot fills a
 * table, and the slot of the same name runs once per row and fetches the columns by name, so a
 * renamed column has to change in both.
 */
#include "banner/BannerWindowPlacement.h"

#include <QTest>

// Lets TWindowRect serve as a column type in addColumn and QFETCH; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(TWindowRect)

namespace {

// Turns a place and a size into edges, right and bottom being exclusive: At(100, 708, 478, 60)
// ends at 768, the height of the screen.
TWindowRect At(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

} // namespace

class TestBannerPlacement : public QObject {
    Q_OBJECT

private slots:
    void keepsTheDraggedWindowOnTheScreen_data();
    void keepsTheDraggedWindowOnTheScreen();
    void centresAWindowWithoutStoredPlace_data();
    void centresAWindowWithoutStoredPlace();
    void dragsFromTheStripAndTheBannersFirstColumn_data();
    void dragsFromTheStripAndTheBannersFirstColumn();
};

void TestBannerPlacement::keepsTheDraggedWindowOnTheScreen_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<TWindowRect>("proposed");
    QTest::addColumn<TWindowRect>("placed");

    // A 468 x 60 banner with its strip on a 1024 x 768 screen.
    const QSize banner(478, 60);
    QTest::newRow("inside") << banner << At(100, 100, 478, 60) << At(100, 100, 478, 60);
    QTest::newRow("touching every edge is allowed") << QSize(1024, 768) << At(0, 0, 1024, 768) << At(0, 0, 1024, 768);
    QTest::newRow("past the left edge") << banner << At(-30, 100, 478, 60) << At(0, 100, 478, 60);
    QTest::newRow("past the top edge") << banner << At(100, -5, 478, 60) << At(100, 0, 478, 60);
    QTest::newRow("past the bottom edge") << banner << At(100, 740, 478, 60) << At(100, 708, 478, 60);
    // 1024 - 478 = 546 is the furthest left edge that keeps the whole width visible; the bottom
    // rows work alike with 768 - 60 = 708.
    QTest::newRow("past the right edge") << banner << At(600, 100, 478, 60) << At(546, 100, 478, 60);
    QTest::newRow("past the top left corner") << banner << At(-10, -10, 478, 60) << At(0, 0, 478, 60);
    QTest::newRow("past the bottom right corner") << banner << At(900, 760, 478, 60) << At(546, 708, 478, 60);
    // Left before right, top before bottom: the right and bottom edges win.
    QTest::newRow("wider than the screen ends on its right edge")
        << QSize(1100, 60) << At(-50, 10, 1100, 60) << At(-76, 10, 1100, 60);
    QTest::newRow("taller than the screen ends on its bottom edge")
        << QSize(100, 800) << At(10, -10, 100, 800) << At(10, -32, 100, 800);
}

void TestBannerPlacement::keepsTheDraggedWindowOnTheScreen()
{
    QFETCH(QSize, window);
    QFETCH(TWindowRect, proposed);
    QFETCH(TWindowRect, placed);
    QCOMPARE(ClampToScreen(proposed, window.width(), window.height(), 1024, 768), placed);
}

void TestBannerPlacement::centresAWindowWithoutStoredPlace_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("left");

    QTest::newRow("468 banner on 1024") << 1024 << 478 << 273;
    QTest::newRow("odd remainder drops") << 1025 << 478 << 273;
    QTest::newRow("wider than the screen") << 1024 << 1100 << -38;
    // (1024 - 1101) / 2 is -38.5: integer division gives -38, while a shift or rounding down would
    // give -39.
    QTest::newRow("odd and negative truncates toward zero") << 1024 << 1101 << -38;
}

void TestBannerPlacement::centresAWindowWithoutStoredPlace()
{
    QFETCH(int, screenWidth);
    QFETCH(int, windowWidth);
    QFETCH(int, left);
    QCOMPARE(DefaultBannerLeft(screenWidth, windowWidth), left);
    QCOMPARE(DefaultBannerTop, 0);
}

void TestBannerPlacement::dragsFromTheStripAndTheBannersFirstColumn_data()
{
    QTest::addColumn<int>("clientX");
    QTest::addColumn<bool>("draggerVisible");
    QTest::addColumn<bool>("drags");

    QTest::newRow("strip") << 0 << true << true;
    QTest::newRow("strip's last column") << 9 << true << true;
    // Column 10 still drags although the strip covers only 0 to 9, so the limit is inclusive.
    QTest::newRow("banner's first column") << 10 << true << true;
    QTest::newRow("banner") << 11 << true << false;
    QTest::newRow("strip hidden") << 5 << false << false;
}

void TestBannerPlacement::dragsFromTheStripAndTheBannersFirstColumn()
{
    QFETCH(int, clientX);
    QFETCH(bool, draggerVisible);
    QFETCH(bool, drags);
    QCOMPARE(IsDragPoint(clientX, draggerVisible), drags);
}

QTEST_APPLESS_MAIN(TestBannerPlacement)
#include "test_banner_placement.moc"
