/*
 * Drives the real banner form through synthetic mouse events and direct calls, and checks where it
 * ends up, what it paints, which pages it opens and what it stores in the ini file. Before each
 * test init() builds a fresh form, removes the ini file and sets a launcher that only records
 * addresses; cleanup() takes these down again. The ini file lies in WindowsFolder(), outside the
 * temporary directory that holds the GIFs. Expected places are built from the primary screen's
 * geometry, because its corner need not be at 0, 0.
 */
#include "banner/ubannerfrm.h"
#include "platform/AppError.h"
#include "platform/ShellLaunch.h"
#include "platform/store/DataFolders.h"
#include "tests/banner/TestGif.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The ini calls take this bare name, while the tests look for the file at WindowsFolder() +
// StateFile; no separator is added, so the folder has to end with one.
const QString StateFile = QStringLiteral("temp.ini");

// The form files its place under the full path of the running program, encoded in CP1251, so the
// tests have to build the same bytes to find it.
QByteArray ProgramSection()
{
    return ToCp1251(QCoreApplication::applicationFilePath());
}

QRect Screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Sends one mouse event to `target` at its local point `local`.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    // Delivered straight to the widget and handled before the call returns, so tests can check the
    // result without running the event loop.
    QApplication::sendEvent(target, &event);
}

// Presses at `local` of `target`, moves the pointer by `delta` and lets go.
void Drag(QWidget* target, QPoint local, QPoint delta)
{
    // Taken before the press: once the window follows the pointer, mapping the same local point
    // would give a different global one.
    const QPoint start = target->mapToGlobal(local);
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(local + delta), QPointF(start + delta), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + delta), QPointF(start + delta), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

class TestBannerWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void isABorderlessBlueWindowAboveTheOthers();
    void theBannerTakesTheSizeOfTheGifsLogicalScreenAndPlays();
    void aFileThatIsNotAGifLeavesTheBannerAsItWas();
    void anEmptyImageKeepsTheSize();
    void theStripIsPaintedAsARaisedButtonFace();

    void dragsFromTheStripOrTheBannersFirstColumn_data();
    void dragsFromTheStripOrTheBannersFirstColumn();
    void aDragStopsAtTheScreenEdges_data();
    void aDragStopsAtTheScreenEdges();
    void aPressOnTheBannerClicksInsteadOfDragging();
    void withoutTheStripNothingDrags();

    void opensOnlyWebPages_data();
    void opensOnlyWebPages();

    void withoutStoredPlaceSitsCentredOnTheTopEdge();
    void keepsItsPlacePerProgramFile();
    void aStoredPlaceOffTheScreenIsBroughtBack();
    void activationRestoresAndDeactivationStores();
    void aRefusedWriteIsRaisedAndNothingIsStored();

private:
    std::unique_ptr<TAvBannerFrm> form_;
    QList<QUrl> opened_;
    // Holds the GIF files; the next init() replaces it, which deletes the old directory.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestBannerWindow::init()
{
    QDir().mkpath(WindowsFolder());
    QFile::remove(WindowsFolder() + StateFile);
    opened_.clear();
    SetShellLauncher([this](const QUrl& url) { opened_ << url; });
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TAvBannerFrm>();
    // As the banner manager sizes it for a 468 x 60 banner.
    form_->resize(478, 60);
}

void TestBannerWindow::cleanup()
{
    // The form goes first, while the recording launcher is still set, and the file goes last, so
    // that whatever the form stored up to its end is removed too.
    form_.reset();
    SetShellLauncher({});
    QFile::remove(WindowsFolder() + StateFile);
}

void TestBannerWindow::isABorderlessBlueWindowAboveTheOthers()
{
    // A new form, because init() has already resized form_ and the size a form starts with is
    // checked here.
    TAvBannerFrm form;
    QVERIFY(form.isWindow());
    QVERIFY(form.isHidden());
    QCOMPARE(form.windowTitle(), QStringLiteral("AvBannerFrm"));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form.windowType(), Qt::Tool);
    QCOMPARE(form.size(), QSize(148, 68));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::blue));
    // The children are larger than the 148 x 68 form, which does not shrink them; 10 + 468 gives
    // the width of 478 that init() sets.
    QCOMPARE(form.Banner->geometry(), QRect(10, 0, 468, 60));
    QCOMPARE(form.Banner->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.Dragger->geometry(), QRect(0, 0, 10, 174));
}

void TestBannerWindow::theBannerTakesTheSizeOfTheGifsLogicalScreenAndPlays()
{
    const QString path = dir_->filePath(QStringLiteral("a.gif"));
    // The frames are smaller than the logical screen, so taking the size from a frame would give
    // 50 x 20 and fail.
    WriteFile(path, MakeAnimatedGif(QSize(120, 40), QSize(50, 20), 3));

    form_->Banner->LoadFromFile(path);
    const QString hint = QStringLiteral("http://example.org/#Подсказка <img src=\"file:///etc/x.png\">");
    form_->Banner->SetHint(hint);

    QCOMPARE(form_->Banner->size(), QSize(120, 40));
    QCOMPARE(form_->Banner->pos(), QPoint(10, 0));
    QVERIFY(form_->Banner->movie());
    QCOMPARE(form_->Banner->movie()->state(), QMovie::Running);
    QCOMPARE(form_->Banner->movie()->frameCount(), 3);
    // The hint from the network is shown as the text it is.
    QCOMPARE(form_->Banner->Hint(), hint);
    // Tool tips render text that looks like HTML, so the markup has to arrive escaped, while
    // Hint() keeps the raw text.
    QVERIFY(form_->Banner->toolTip().contains(QStringLiteral("&lt;img")));
    QVERIFY(!form_->Banner->toolTip().contains(QStringLiteral("<img")));

    // Another control's image is taken over as a copy.
    TGifAnimator other;
    other.Assign(*form_->Banner);
    // Emptying the source first shows that the copy has a running movie of its own.
    form_->Banner->Clear();
    QCOMPARE(other.size(), QSize(120, 40));
    QVERIFY(!other.Empty());
    QCOMPARE(other.movie()->state(), QMovie::Running);
}

void TestBannerWindow::aFileThatIsNotAGifLeavesTheBannerAsItWas()
{
    const QString gif = dir_->filePath(QStringLiteral("a.gif"));
    WriteFile(gif, MakeAnimatedGif(QSize(88, 31), QSize(88, 31), 2));
    form_->Banner->LoadFromFile(gif);

    const QString png = dir_->filePath(QStringLiteral("b.gif"));
    QImage(20, 20, QImage::Format_RGB32).save(png, "PNG");
    const QString truncated = dir_->filePath(QStringLiteral("c.gif"));
    // 13 bytes are just the GIF header and the logical screen descriptor: the size 300 x 50 can be
    // read, yet there is no frame. A loader that resized before finding a frame would fail the
    // size check below.
    WriteFile(truncated, MakeAnimatedGif(QSize(300, 50), QSize(300, 50), 1).left(13));

    for (const QString& bad : {png, truncated, dir_->filePath(QStringLiteral("missing.gif"))}) {
        QVERIFY_THROWS_EXCEPTION(AppError, form_->Banner->LoadFromFile(bad));
        QCOMPARE(form_->Banner->size(), QSize(88, 31));
        QVERIFY(!form_->Banner->Empty());
    }
}

void TestBannerWindow::anEmptyImageKeepsTheSize()
{
    const QString gif = dir_->filePath(QStringLiteral("a.gif"));
    WriteFile(gif, MakeAnimatedGif(QSize(88, 31), QSize(88, 31), 2));
    form_->Banner->LoadFromFile(gif);

    form_->Banner->Clear();
    QVERIFY(form_->Banner->Empty());
    QCOMPARE(form_->Banner->size(), QSize(88, 31));

    TGifAnimator empty;
    form_->Banner->Assign(empty);
    QCOMPARE(form_->Banner->size(), QSize(88, 31));
}

void TestBannerWindow::theStripIsPaintedAsARaisedButtonFace()
{
    // grab() paints the strip at its own full height, though the form is only 60 high. The image
    // is in device pixels, so the sizes and coordinates here hold at a scale factor of 1.
    const QImage strip = form_->Dragger->grab().toImage();
    QCOMPARE(strip.size(), QSize(10, 174));
    const QPalette palette = form_->palette();
    QCOMPARE(strip.pixel(5, 80), palette.color(QPalette::Button).rgb());
    // Lit top and left edges, shadowed bottom and right ones.
    QCOMPARE(strip.pixel(0, 80), palette.color(QPalette::Light).rgb());
    QCOMPARE(strip.pixel(5, 0), palette.color(QPalette::Light).rgb());
    QCOMPARE(strip.pixel(9, 80), palette.color(QPalette::Shadow).rgb());
    QCOMPARE(strip.pixel(5, 173), palette.color(QPalette::Shadow).rgb());
}

void TestBannerWindow::dragsFromTheStripOrTheBannersFirstColumn_data()
{
    QTest::addColumn<bool>("onStrip");
    QTest::addColumn<QPoint>("pressAt");

    QTest::newRow("strip") << true << QPoint(3, 20);
    QTest::newRow("strip's last column") << true << QPoint(9, 20);
    QTest::newRow("banner's first column (client x 10)") << false << QPoint(0, 20);
}

void TestBannerWindow::dragsFromTheStripOrTheBannersFirstColumn()
{
    QFETCH(bool, onStrip);
    QFETCH(QPoint, pressAt);
    form_->move(Screen().topLeft() + QPoint(100, 100));
    form_->show();

    Drag(onStrip ? form_->Dragger : static_cast<QWidget*>(form_->Banner), pressAt, QPoint(25, 30));

    QCOMPARE(form_->pos(), Screen().topLeft() + QPoint(125, 130));
    QVERIFY(opened_.isEmpty());
}

// Runs before init(), while form_ is still empty, so the form's size of 478 x 60 is written out.
// The deltas are meant to overshoot the screen; at 1024 x 768, right is 546 and bottom is 708. The
// places are relative to the screen's corner.
void TestBannerWindow::aDragStopsAtTheScreenEdges_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("placed");

    const QRect screen = Screen();
    const int right = screen.width() - 478;
    const int bottom = screen.height() - 60;
    QTest::newRow("left") << QPoint(-5000, 0) << QPoint(0, 100);
    QTest::newRow("top") << QPoint(0, -5000) << QPoint(100, 0);
    QTest::newRow("right") << QPoint(5000, 0) << QPoint(right, 100);
    QTest::newRow("bottom") << QPoint(0, 5000) << QPoint(100, bottom);
    QTest::newRow("far corner") << QPoint(5000, 5000) << QPoint(right, bottom);
}

void TestBannerWindow::aDragStopsAtTheScreenEdges()
{
    QFETCH(QPoint, delta);
    QFETCH(QPoint, placed);
    form_->move(Screen().topLeft() + QPoint(100, 100));
    form_->show();

    Drag(form_->Dragger, QPoint(4, 10), delta);

    QCOMPARE(form_->pos(), Screen().topLeft() + placed);
}

void TestBannerWindow::aPressOnTheBannerClicksInsteadOfDragging()
{
    form_->PageURL = QStringLiteral("http://example.org/page");
    form_->move(Screen().topLeft() + QPoint(100, 100));
    form_->show();

    // Client x 11: the banner's second column.
    Drag(form_->Banner, QPoint(1, 20), QPoint(0, 0));
    QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("http://example.org/page"))});

    opened_.clear();
    // 40 pixels to the right with the button down: the window has to stay, as the column that was
    // pressed decides about dragging.
    Drag(form_->Banner, QPoint(1, 20), QPoint(40, 0));
    QCOMPARE(form_->pos(), Screen().topLeft() + QPoint(100, 100));
}

void TestBannerWindow::withoutTheStripNothingDrags()
{
    form_->Dragger->hide();
    form_->move(Screen().topLeft() + QPoint(100, 100));
    form_->show();

    // The first drag presses the form where the strip used to be, the second the banner column
    // that drags while the strip is visible.
    Drag(form_.get(), QPoint(4, 10), QPoint(30, 30));
    Drag(form_->Banner, QPoint(0, 10), QPoint(30, 30));

    QCOMPARE(form_->pos(), Screen().topLeft() + QPoint(100, 100));
}

void TestBannerWindow::opensOnlyWebPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("opened");

    QTest::newRow("http") << QStringLiteral("http://www.example.org/page?x=1") << true;
    QTest::newRow("https") << QStringLiteral("https://www.example.org/") << true;
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTP://WWW.EXAMPLE.ORG/") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("local program") << QStringLiteral("/usr/bin/xterm") << false;
    QTest::newRow("windows program") << QStringLiteral("C:\\WINDOWS\\notepad.exe") << false;
    QTest::newRow("file url") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("mail") << QStringLiteral("mailto:someone@example.org") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("web scheme without host") << QStringLiteral("http:///etc/passwd") << false;
    QTest::newRow("no scheme") << QStringLiteral("www.example.org") << false;
}

void TestBannerWindow::opensOnlyWebPages()
{
    QFETCH(QString, page);
    QFETCH(bool, opened);
    form_->PageURL = page;

    form_->BannerClick();

    if (opened)
        QCOMPARE(opened_, QList<QUrl>{QUrl(page)});
    else
        QVERIFY(opened_.isEmpty());
}

void TestBannerWindow::withoutStoredPlaceSitsCentredOnTheTopEdge()
{
    form_->move(Screen().topLeft() + QPoint(7, 9));
    form_->FormActivate();
    QCOMPARE(form_->pos(), Screen().topLeft() + QPoint((Screen().width() - 478) / 2, 0));
    QVERIFY(!QFile::exists(WindowsFolder() + StateFile));
}

void TestBannerWindow::keepsItsPlacePerProgramFile()
{
    // Another installation of the program keeps its own place in the same file.
    IniWriteInteger(StateFile, "/opt/other/pelmora", "Left", 3);
    IniWriteInteger(StateFile, "/opt/other/pelmora", "Top", 4);

    form_->move(Screen().topLeft() + QPoint(37, 45));
    form_->FormDeactivate();
    QCOMPARE(IniReadInteger(StateFile, ProgramSection(), "Left", -1), Screen().left() + 37);
    QCOMPARE(IniReadInteger(StateFile, ProgramSection(), "Top", -1), Screen().top() + 45);
    QVERIFY(QFile::exists(WindowsFolder() + StateFile));

    form_->move(Screen().topLeft() + QPoint(200, 200));
    form_->FormActivate();
    QCOMPARE(form_->pos(), Screen().topLeft() + QPoint(37, 45));
    QCOMPARE(IniReadInteger(StateFile, "/opt/other/pelmora", "Left", -1), 3);
}

void TestBannerWindow::aStoredPlaceOffTheScreenIsBroughtBack()
{
    const QRect screen = Screen();
    IniWriteInteger(StateFile, ProgramSection(), "Left", screen.right() + 2000);
    IniWriteInteger(StateFile, ProgramSection(), "Top", screen.top() - 500);

    form_->FormActivate();

    // QRect::right() is left + width - 1, so the edge is computed from the width: on a 1024 x 768
    // screen at 0, 0 the stored 3023, -500 becomes 546, 0.
    QCOMPARE(form_->pos(), QPoint(screen.left() + screen.width() - 478, screen.top()));
}

void TestBannerWindow::activationRestoresAndDeactivationStores()
{
    const QPoint stored = Screen().topLeft() + QPoint(61, 17);
    IniWriteInteger(StateFile, ProgramSection(), "Left", stored.x());
    IniWriteInteger(StateFile, ProgramSection(), "Top", stored.y());

    // Unlike the tests that call the handlers directly, this one lets the window system activate
    // and deactivate the form, so it needs a platform that really grants activation.
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTRY_COMPARE(form_->pos(), stored);

    // The player drags it away, then works in the main window.
    Drag(form_->Dragger, QPoint(4, 10), QPoint(50, 60));
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    // Deactivation arrives through the event loop, hence the retry. One FormDeactivate() stores
    // both values, so once Left has changed, Top can be read at once.
    QTRY_COMPARE(IniReadInteger(StateFile, ProgramSection(), "Left", -1), stored.x() + 50);
    QCOMPARE(IniReadInteger(StateFile, ProgramSection(), "Top", -1), stored.y() + 60);
}

void TestBannerWindow::aRefusedWriteIsRaisedAndNothingIsStored()
{
    form_->move(Screen().topLeft() + QPoint(37, 45));
    {
        // Held in its own block so that the refusal ends before the value is read and before
        // cleanup() removes the file.
        RefusedWrites refused(QDir(WindowsFolder()).absolutePath());
        QVERIFY_THROWS_EXCEPTION(AppError, form_->FormDeactivate());
    }
    QCOMPARE(IniReadInteger(StateFile, ProgramSection(), "Left", -1), -1);
}

QTEST_MAIN(TestBannerWindow)
#include "test_banner_window.moc"
