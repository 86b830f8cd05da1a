#include "app/Form1.h"
#include "app/PlayInput.h"
#include "app/menu/WindowScale.h"
#include "board/game/ScaledGeometry.h"
#include "board/view/BoardView.h"
#include "board/view/LineSlide.h"
#include "board/view/PictureLoader.h"
#include "platform/store/DataFolders.h"
#include "settings/Settings.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What may cut short a drag or a slide on a board that changes its size.
enum class SizeCut {
    ResizeDuringDrag,
    FullScreenDuringDrag,
    NormalSizeDuringDrag,
    EscapeInFullScreenDuringDrag,
    ResizeDuringSlide,
    FullScreenDuringSlide
};

} // namespace

Q_DECLARE_METATYPE(SizeCut)

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString ScaleValue = QStringLiteral("Масштаб");

// The client area of the mouse at 3 × 3 in its first window.
const QSize FirstClient(344, 338);

QSize Client(const TForm1& form)
{
    return form.centralWidget()->size();
}

// Gives the window a client area of that size, as a player dragging its edge.
bool ResizeClient(TForm1& form, const QSize& client)
{
    form.resize(form.size() + client - Client(form));
    return QTest::qWaitFor([&] { return Client(form) == client; });
}

QSize ShownFirstWindow(int picture, int level)
{
    QDir(SettingsFolder()).removeRecursively();
    RegWriteInteger(Section, QStringLiteral("Рисунок"), picture);
    RegWriteInteger(Section, QStringLiteral("Уровень"), level);
    RegWriteString(Section, QStringLiteral("Анимация"), QStringLiteral("0"));
    TForm1 form;
    return ShowOnScreen(form) ? form.size() : QSize();
}

void Click(TForm1& form, QPoint at)
{
    QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, at);
}

// Presses on a tile and drags it by `by` in steps, without letting go.
void DragWithoutRelease(TForm1& form, int col, int row, QPoint by)
{
    const QPoint from = TileMiddle(form, col, row);
    QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(form.PaintBox, from + by * step / 6);
}

} // namespace

// The game window at any size: the board fills it, and plays there as in the
// first window.
class TestWindowScale : public QObject {
    Q_OBJECT

private slots:
    void init() { FreshWindowSettings(); }

    void itemsAndShortcuts()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        const QList<QAction*> items = form.N7->actions();
        QVERIFY(items.contains(form.WindowSize->NormalSizeItem()));
        QCOMPARE(form.WindowSize->NormalSizeItem()->text(), QStringLiteral("Обычный размер"));
        QCOMPARE(form.WindowSize->NormalSizeItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QCOMPARE(form.WindowSize->FullScreenItem()->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(form.WindowSize->FullScreenItem()->isCheckable());
        // Below the pictures and the file item, so those keep their places.
        QVERIFY(items.indexOf(form.N8) < items.indexOf(form.WindowSize->NormalSizeItem()));
    }

    // Presses in the scaled bands (also where the first window has tiles), the
    // keyboard cursor and a drag whose axis locks after four screen pixels.
    void playsAtAnyScale_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("150 %") << 150;
        QTest::newRow("300 %") << 300;
    }

    void playsAtAnyScale()
    {
        QFETCH(int, percent);
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        const QSize client = ClientAtPercent(ComputeGeometry(288, 272, 3), percent);
        QVERIFY(ResizeClient(form, client));
        const BoardGeometry& g = form.PaintBox->Geometry();
        QCOMPARE(g, FitGeometry(288, 272, 3, client));
        QVERIFY(g.Margin >= 33);
        QCOMPARE(form.PaintBox->pos(), QPoint(g.Left, g.Top));

        form.State().InGame = true;
        QList<Move> moves;
        // The top band's outer pixel row and the left band's inner pixel column.
        Click(form, QPoint(TileMiddle(form, 1, 0).x(), 0));
        moves.append({ColumnUp, 1, 1});
        Click(form, QPoint(g.Margin - 1, TileMiddle(form, 0, 2).y()));
        moves.append({RowLeft, 2, 1});
        // The band's inner pixel row lies where the first window has tiles.
        Click(form, QPoint(TileMiddle(form, 2, 0).x(), g.Margin - 1));
        moves.append({ColumnUp, 2, 1});
        // A tile's corner and the pixel line x = Ex belong to no band.
        Click(form, QPoint(g.Margin, g.Margin));
        Click(form, QPoint(g.Ex, 10));
        QCOMPARE(form.State().Board, BoardAfter(3, moves).Board);
        QCOMPARE(form.State().MoveCount, 3);

        // The keyboard cursor pushes its lines on the scaled board alike.
        QTest::keyClick(&form, Qt::Key_Right);
        QTest::keyClick(&form, Qt::Key_S);
        moves.append({ColumnDown, 0, 1});
        QCOMPARE(form.PaintBox->CursorCell(), std::optional<int>(3));

        // A drag locks its axis after four screen pixels, whatever the scale.
        const QPoint from = TileMiddle(form, 1, 1);
        QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, from);
        QTest::mouseMove(form.PaintBox, from + QPoint(3, 0));
        QVERIFY(form.Play->Dragging());
        QVERIFY(!form.PaintBox->MovedLine());
        QTest::mouseMove(form.PaintBox, from + QPoint(4, 1));
        QCOMPARE(form.PaintBox->MovedLine()->offset, 4);
        // One and a half cells of the scaled board snap to two.
        const int pitch = CellPitch(g, LineAxis::Row);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(form.PaintBox, from + QPoint(3 * pitch * step / 12, 1));
        QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, from + QPoint(3 * pitch / 2 + 1, 1));
        moves.append({RowRight, 1, 2});
        QCOMPARE(form.State().Board, BoardAfter(3, moves).Board);
        QCOMPARE(form.State().MoveCount, 6);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A new size cuts the tiles again: a drag under way ends uncounted, a slide
    // ends with its move made, and the next press counts exactly once.
    void aNewSizeCutsADragOrASlideShort_data()
    {
        QTest::addColumn<SizeCut>("cut");
        QTest::newRow("resize during a drag") << SizeCut::ResizeDuringDrag;
        QTest::newRow("F11 during a drag") << SizeCut::FullScreenDuringDrag;
        QTest::newRow("Ctrl+0 during a drag") << SizeCut::NormalSizeDuringDrag;
        QTest::newRow("Escape in full screen during a drag") << SizeCut::EscapeInFullScreenDuringDrag;
        QTest::newRow("resize during a slide") << SizeCut::ResizeDuringSlide;
        QTest::newRow("F11 during a slide") << SizeCut::FullScreenDuringSlide;
    }

    void aNewSizeCutsADragOrASlideShort()
    {
        QFETCH(SizeCut, cut);
        const bool slide = cut == SizeCut::ResizeDuringSlide || cut == SizeCut::FullScreenDuringSlide;
        RegWriteString(Section, QStringLiteral("Анимация"), slide ? QStringLiteral("1") : QStringLiteral("0"));
        ScriptedDialogs dialogs;
        TForm1 form;
        // Long enough to be seen under way whatever else the machine does.
        if (slide)
            form.Play->Slide().SetDuration(5000);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(ResizeClient(form, ClientAtPercent(ComputeGeometry(288, 272, 3), 150)));
        const QRect screen = form.screen()->geometry();
        if (cut == SizeCut::EscapeInFullScreenDuringDrag) {
            QTest::keyClick(&form, Qt::Key_F11);
            QTRY_COMPARE(form.geometry(), screen);
        }
        form.State().InGame = true;
        Click(form, QPoint(TileMiddle(form, 2, 0).x(), 5));
        const BoardState afterPress = BoardAfter(3, {{ColumnUp, 2, 1}});
        QCOMPARE(form.State().Board, afterPress.Board);

        const int pitch = CellPitch(form.PaintBox->Geometry(), LineAxis::Row);
        if (slide) {
            QVERIFY(form.Play->Slide().Running());
        } else {
            DragWithoutRelease(form, 0, 1, QPoint(pitch * 3 / 2, 2));
            QVERIFY(form.PaintBox->MovedLine());
        }
        const QPoint release = TileMiddle(form, 0, 1) + QPoint(pitch * 3 / 2, 2);
        const QSize before = Client(form);
        switch (cut) {
        case SizeCut::ResizeDuringDrag:
        case SizeCut::ResizeDuringSlide:
            QVERIFY(ResizeClient(form, before + QSize(200, 150)));
            break;
        case SizeCut::FullScreenDuringDrag:
        case SizeCut::FullScreenDuringSlide:
            QTest::keyClick(&form, Qt::Key_F11);
            QTRY_COMPARE(form.geometry(), screen);
            break;
        case SizeCut::NormalSizeDuringDrag:
            QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
            QTRY_COMPARE(Client(form), FirstClient);
            break;
        case SizeCut::EscapeInFullScreenDuringDrag:
            // The drag takes the Escape; the window stays full screen.
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(form.isFullScreen());
            break;
        }
        QVERIFY(!form.Play->Dragging());
        QVERIFY(!form.Play->Slide().Running());
        QVERIFY(!form.PaintBox->MovedLine());
        QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, release);
        QCOMPARE(form.State().Board, afterPress.Board);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));

        // One move to take back, and the next press is one move.
        Click(form, QPoint(TileMiddle(form, 0, 0).x(), 2));
        QCOMPARE(form.State().MoveCount, 2);
        form.State().InGame = false;
        form.UndoMove();
        form.UndoMove();
        form.Play->Slide().Finish();
        QVERIFY(form.State().IsSolved());
        QVERIFY(!form.UndoItem->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A level or picture change comes in the new board's first window, whatever
    // size the window had, and the scale remembered is 100 again.
    void newBoardComesInItsFirstWindow_data()
    {
        QTest::addColumn<bool>("level");
        QTest::newRow("level") << true;
        QTest::newRow("picture") << false;
    }

    void newBoardComesInItsFirstWindow()
    {
        QFETCH(bool, level);
        const QSize fresh = level ? ShownFirstWindow(3, 5) : ShownFirstWindow(2, 3);
        init();
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QVERIFY(ResizeClient(form, FirstClient * 2));
        QTRY_COMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("200"));
        if (level)
            form.N551->trigger();
        else
            form.N21->trigger();
        QCOMPARE(form.size(), fresh);
        QCOMPARE(form.PaintBox->Geometry(), form.PaintBox->DesignGeometry());
        QCOMPARE(form.PaintBox->pos(), QPoint(5, 5));
        QCOMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("100"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // In full screen a new board fills the screen; the window comes back as the
    // new board's first window.
    void newBoardInFullScreen()
    {
        const QSize fresh = ShownFirstWindow(3, 5);
        init();
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_COMPARE(form.geometry(), form.screen()->geometry());
        QVERIFY(form.isFullScreen());
        QVERIFY(form.WindowSize->FullScreenItem()->isChecked());
        const QSize screenClient = Client(form);
        QVERIFY(screenClient.width() > FirstClient.width());
        form.N551->trigger();
        QVERIFY(form.isFullScreen());
        QCOMPARE(form.State().BoardSize, 5);
        QCOMPARE(form.PaintBox->Geometry(), FitGeometry(288, 272, 5, Client(form)));
        QTest::keyClick(&form, Qt::Key_Escape);
        QTRY_VERIFY(!form.isFullScreen());
        QVERIFY(!form.WindowSize->FullScreenItem()->isChecked());
        QTRY_COMPARE(form.size(), fresh);
        QCOMPARE(form.PaintBox->Geometry(), form.PaintBox->DesignGeometry());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // F11 toggles full screen, Escape leaves it; the window comes back as it was
    // and full screen is never remembered as the window's size.
    void fullScreenAndBack()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QVERIFY(ResizeClient(form, FirstClient * 3 / 2));
        QTRY_COMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("150"));
        const QSize window = form.size();
        form.WindowSize->FullScreenItem()->trigger();
        QTRY_VERIFY(form.isFullScreen());
        QTRY_COMPARE(form.geometry(), form.screen()->geometry());
        QCOMPARE(form.PaintBox->Geometry(), FitGeometry(288, 272, 3, Client(form)));
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_VERIFY(!form.isFullScreen());
        QTRY_COMPARE(form.size(), window);
        QTest::qWait(700);
        QCOMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("150"));

        // Escape outside full screen does nothing to the window.
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.size(), window);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The window's size is remembered once the player lets go of its edge and
    // comes back at the next start; "Обычный размер" returns to the first window.
    void sizeIsRememberedAndNormalSizeReturns()
    {
        ScriptedDialogs dialogs;
        QSize window;
        {
            TForm1 form;
            QVERIFY(ShowOnScreen(form));
            QVERIFY(ResizeClient(form, FirstClient * 2));
            window = form.size();
            form.close();
        }
        QCOMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("200"));
        TForm1 form;
        QCOMPARE(form.PaintBox->Geometry(), FitGeometry(288, 272, 3, FirstClient * 2));
        QVERIFY(ShowOnScreen(form));
        QCOMPARE(Client(form), FirstClient * 2);
        QCOMPARE(form.size(), window);

        QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(Client(form), FirstClient);
        QCOMPARE(form.width(), 344);
        QCOMPARE(form.PaintBox->geometry(), QRect(5, 5, 335, 319));
        QCOMPARE(RegReadString(Section, ScaleValue, QString()), QStringLiteral("100"));
        // Never smaller than the first window.
        form.resize(200, 200);
        QTRY_COMPARE(Client(form), FirstClient);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void storedScale_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("percent");
        QTest::newRow("150") << QStringLiteral("150") << 150;
        QTest::newRow("first window") << QStringLiteral("100") << 100;
        QTest::newRow("below the first window") << QStringLiteral("50") << 100;
        QTest::newRow("not a number") << QStringLiteral("большой") << 100;
        QTest::newRow("empty") << QString() << 100;
        QTest::newRow("negative") << QStringLiteral("-150") << 100;
        QTest::newRow("a fraction") << QStringLiteral("150.5") << 100;
        QTest::newRow("far too large") << QStringLiteral("99999999999") << 100;
    }

    void storedScale()
    {
        QFETCH(QString, stored);
        QFETCH(int, percent);
        RegWriteString(Section, ScaleValue, stored);
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        QCOMPARE(Client(form), ClientAtPercent(ComputeGeometry(288, 272, 3), percent));
        QCOMPARE(form.PaintBox->Geometry(), FitGeometry(288, 272, 3, Client(form)));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A picture file larger than the screen shows on the first window fitted to
    // the free screen, and keeps the pixels a board on the whole screen can use.
    void largePictureFileKeepsTheScreensPixels()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.png"));
        QImage photo(2400, 1800, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(path, "PNG"));
        ScriptedDialogs dialogs;
        TForm1 form;
        form.OpenPictureFile(path);
        const QScreen* screen = form.screen();
        const QSize screenPixels = screen->geometry().size() * screen->devicePixelRatio();
        QCOMPARE(form.PaintBox->Picture().size(), photo.size().scaled(screenPixels, Qt::KeepAspectRatio));
        QCOMPARE(
            form.PaintBox->PictureSize(),
            photo.size().scaled(MaxPictureSize(screen->availableGeometry().size(), MaxBoardSize), Qt::KeepAspectRatio));
        QCOMPARE(form.PaintBox->Geometry(), form.PaintBox->DesignGeometry());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A stored size the screen cannot hold is cut down to the screen's free area.
    void storedScaleFitsTheScreen()
    {
        RegWriteString(Section, ScaleValue, QStringLiteral("900"));
        ScriptedDialogs dialogs;
        TForm1 form;
        QVERIFY(ShowOnScreen(form));
        const QSize room = form.screen()->availableGeometry().size();
        QVERIFY(form.width() <= room.width());
        QVERIFY(form.height() <= room.height() + 1);
        QVERIFY(Client(form).width() > FirstClient.width());
    }
};

QTEST_MAIN(TestWindowScale)
#include "test_window_scale.moc"
