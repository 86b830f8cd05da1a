/*
 * Tests TGradBtn in two ways: by the pixels it paints and by the events it reports. Picture tests
 * call Paint() and compare PaintBuffer() with colours worked out by hand or with an image built by
 * Compose() from a caption mask. Input tests send mouse and key events through a shown window and
 * compare the order of handler calls, which Record() writes into a string list. The fixture builds
 * a fresh window, a second focusable widget and a button around each test run. Tests that need the
 * window, focus or mouse call Show() first, while tests of plain values or pixels use a local
 * button that is not shown.
 */
#include "controls/GradBtn.h"
#include "controls/GradPaint.h"

#include <QtTest>

namespace {

// A window that keeps the characters nobody else took.
class HostWindow : public QWidget {
public:
    // Text of the key presses that reached the window, in order. It stays empty when the focused
    // child or the button has consumed the character.
    QString Unhandled;

protected:
    void keyPressEvent(QKeyEvent* event) override { Unhandled += event->text(); }
};

// Counts the paint events of the widget it is installed on. Property writes usually only schedule
// a paint, so a caller has to run processEvents() before reading Count.
class PaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        // Returning false lets the event go on to the widget, which therefore still paints
        // normally while being counted.
        return false;
    }
};

QString ButtonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral("L");
    case Qt::RightButton:
        return QStringLiteral("R");
    default:
        return QStringLiteral("M");
    }
}

// Writes every event of the button into one log, in the order they come.
void Record(TGradBtn& button, QStringList& log)
{
    // The fourth placeholder is empty for a plain press, so a press gives "down L 10,10" and the
    // second press of a double click gives "down L 10,10 double".
    button.OnMouseDown = [&log](TGradBtn*, Qt::MouseButton b, TShiftState shift, int x, int y) {
        log << QStringLiteral("down %1 %2,%3%4")
                   .arg(ButtonName(b))
                   .arg(x)
                   .arg(y)
                   .arg(shift.testFlag(ssDouble) ? QStringLiteral(" double") : QString());
    };
    button.OnMouseUp = [&log](TGradBtn*, Qt::MouseButton b, TShiftState, int x, int y) {
        log << QStringLiteral("up %1 %2,%3").arg(ButtonName(b)).arg(x).arg(y);
    };
    button.OnClick = [&log](TGradBtn*) { log << QStringLiteral("click"); };
    button.OnMouseEnter = [&log](TGradBtn*) { log << QStringLiteral("enter"); };
    button.OnMouseLeave = [&log](TGradBtn*) { log << QStringLiteral("leave"); };
    // The key arrives by reference and is left unchanged here, so the button goes on to its own
    // handling. The code is logged as a number to make control characters readable: Return gives
    // "key 13".
    button.OnKeyPress = [&log](TGradBtn*, QChar& key) { log << QStringLiteral("key %1").arg(key.unicode()); };
}

// Gives a caption font whose drawn pixels have exactly one colour, which the mask helpers depend
// on. The size is in pixels, so it does not vary with the resolution of the screen.
QFont CrispFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    // With antialiasing the glyph edges would blend with the background. MaskOf() would then take
    // in half-tinted pixels that Compose() would repaint in the full colour, and the comparison
    // would fail.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The pixels of the buffer that differ from the background.
QRegion MaskOf(const QImage& image, QRgb background)
{
    QRegion mask;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                mask += QRect(x, y, 1, 1);
    return mask;
}

// The pixels of exactly one colour.
QRegion PixelsOf(const QImage& image, QRgb color)
{
    QRegion pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                pixels += QRect(x, y, 1, 1);
    return pixels;
}

// The picture expected from caption layers: the face mask painted at each
// offset in order over a plain background.
QImage Compose(QSize size, QRgb background, const QRegion& face, const QList<QPair<QPoint, QRgb>>& layers)
{
    // Comparing two QImage objects also compares their format, so this has to be the format of the
    // paint buffer as well as its size.
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    // Shifted pixels can fall outside the picture, for example column 0 at offset -1. They are
    // skipped, just as painting into the buffer would clip them.
    for (const auto& [offset, color] : layers)
        for (const QRect& rect : face.translated(offset))
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (image.rect().contains(x, y))
                        image.setPixel(x, y, color);
    return image;
}

QRgb RedOnly(int red)
{
    return qRgb(red, 0, 0);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for the slot with the same name, and init() and cleanup() surround each row, so the fixture
// carries nothing over from one row to the next.
class TestGradBtn : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newButtonDefaults();
    void newButtonPicture();
    void newButtonCaptionLayers();
    void dialogButtonPicture();
    void disabledCaptionLayers_data();
    void disabledCaptionLayers();
    void pressedLookWithoutSwap();
    void focusRectangle();

    void writesRepaintOnlyOnChange();
    void frameSizeBound_data();
    void frameSizeBound();
    void presetsOnlyWhileDesigning();
    void presetValues_data();
    void presetValues();

    void leftClickOrderAndColours();
    void dragOutAndReleaseOutside();
    void dragOutAndBackIn();
    void doubleClickClicksOnce();
    void rightPressOnlyTakesFocus();
    void enterKeyClicks();
    void keyPressHandlerCanSwallowEnter();
    void accelerator_data();
    void accelerator();
    void acceleratorAfterReparenting();

private:
    void Show();
    // Converts button coordinates into window coordinates. With the button at (50,30), the point
    // (10,10) becomes (60,40), and (-20,10) becomes (30,40), which is outside the button but
    // inside the window.
    QPoint At(QPoint inButton) const { return FButton->mapTo(FWindow, inButton); }
    // Mouse events are sent to the native window rather than to the button, so that Qt itself
    // decides about enter, leave and the mouse grab during a press. The handle exists only after
    // the window has been shown.
    QWindow* Window() const { return FWindow->windowHandle(); }

    HostWindow* FWindow = nullptr;
    // Holds the focus at the start of a shown test, so that gaining focus on the button is a real
    // change.
    QWidget* FOther = nullptr;
    TGradBtn* FButton = nullptr;
    // A member rather than a local list, because handlers set by Record() stay on the button until
    // cleanup() deletes it.
    QStringList FLog;
};

// The button keeps its own default size of 75x25, which many expected coordinates rely on. At
// (50,30) it does not overlap the 20x20 widget in the corner.
void TestGradBtn::init()
{
    FWindow = new HostWindow;
    FWindow->resize(240, 120);
    FOther = new QWidget(FWindow);
    FOther->setGeometry(0, 0, 20, 20);
    FOther->setFocusPolicy(Qt::StrongFocus);
    FButton = new TGradBtn(FWindow);
    FButton->move(50, 30);
    FLog.clear();
}

// Deleting the window also deletes its children, among them FOther, FButton and any button a test
// has reparented into it. The child pointers are not valid again until init() has run.
void TestGradBtn::cleanup()
{
    delete FWindow;
    FWindow = nullptr;
}

// Focus can be given reliably only in an active window, hence the wait before setFocus(). The
// final processEvents() delivers the pending first paint, so it is not mistaken for a reaction to
// what the test does next.
void TestGradBtn::Show()
{
    FWindow->show();
    QApplication::setActiveWindow(FWindow);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    FOther->setFocus();
    QCoreApplication::processEvents();
}

// Fixes the starting values that other tests use without setting them. The disabled colour is
// clGrayText here, whereas applying the None preset while designing gives clGray, so the two are
// not interchangeable.
void TestGradBtn::newButtonDefaults()
{
    TGradBtn button;
    QCOMPARE(button.size(), QSize(75, 25));
    QVERIFY(button.ButtonUp());
    QVERIFY(button.TabStop());
    QCOMPARE(button.Presets(), TPreset::None);
    QCOMPARE(button.DisabledColor(), clGrayText);
    QCOMPARE(button.BtnHiliteClr(), clBtnHighlight);
    QCOMPARE(button.BtnShadowClr(), clBtnShadow);
    QCOMPARE(button.BtnFrameSize(), 1);
    QCOMPARE(button.TxtHiliteClr(), clBtnHighlight);
    QCOMPARE(button.TxtShadowClr(), clBtnShadow);
    QCOMPARE(button.BeginColor(), clNavy);
    QCOMPARE(button.EndColor(), clAqua);
    QVERIFY(button.SwapColors());
    QVERIFY(button.ShowFocus());
    QCOMPARE(button.GradientStyle(), gsVertCenter);
    QCOMPARE(button.TextStyle(), tsRaised);
    QCOMPARE(button.TextShadeType(), stLight);
    QCOMPARE(button.Justification(), jCenter);
    QCOMPARE(button.FontColor(), clBlack);
    QVERIFY(button.Caption().isEmpty());
    QVERIFY(!button.Designing());
}

// The gradient runs from navy (0,0,128) at row 0 to aqua (0,255,255) at row 12 and back, with the
// change cut to a whole number. Row 6 is 6/12 of the way: 127.5 becomes 127 and 128 + 63.5 becomes
// 191. Row 1 gives 255/12 = 21 and 128 + 10 = 138. Rows 18 and 23 mirror rows 6 and 1.
void TestGradBtn::newButtonPicture()
{
    TGradBtn button;
    button.Paint();
    const QImage& buffer = button.PaintBuffer();
    QCOMPARE(buffer.size(), QSize(75, 25));
    // The frame is expected in the colours of the Active group although this button has no active
    // window.
    const QRgb light = button.palette().color(QPalette::Active, QPalette::Light).rgb();
    const QRgb dark = button.palette().color(QPalette::Active, QPalette::Dark).rgb();
    // If the palette gave both roles the same colour, the frame checks below could not tell the
    // sides apart.
    QVERIFY(light != dark);
    // Columns 0 and 74 belong to the frame and are left out.
    for (int x = 1; x < 74; ++x) {
        QCOMPARE(buffer.pixel(x, 6), qRgb(0, 127, 191));
        QCOMPARE(buffer.pixel(x, 18), qRgb(0, 127, 191));
        QCOMPARE(buffer.pixel(x, 12), RawRgb(clAqua));
        QCOMPARE(buffer.pixel(x, 1), qRgb(0, 21, 138));
        QCOMPARE(buffer.pixel(x, 23), qRgb(0, 21, 138));
    }
    // The one-pixel frame: light top and left, dark bottom and right.
    for (int x = 0; x < 74; ++x)
        QCOMPARE(buffer.pixel(x, 0), light);
    // The loops stop short on the light sides because dark wins the shared corners: (74,0) and
    // (0,24) are both expected dark.
    for (int y = 0; y < 24; ++y)
        QCOMPARE(buffer.pixel(0, y), light);
    for (int y = 0; y < 25; ++y)
        QCOMPARE(buffer.pixel(74, y), dark);
    for (int x = 0; x < 75; ++x)
        QCOMPARE(buffer.pixel(x, 24), dark);

    // Without a frame the outermost rows show the pure begin colour, which proves that the
    // gradient spans the full height and not just the area inside the frame.
    button.SetBtnFrameSize(0);
    button.Paint();
    for (int x = 0; x < 75; ++x) {
        QCOMPARE(button.PaintBuffer().pixel(x, 0), RawRgb(clNavy));
        QCOMPARE(button.PaintBuffer().pixel(x, 24), RawRgb(clNavy));
    }
}

// Takes the caption's shape from the plain style, then expects the raised style to be that same
// shape drawn twice: light one pixel up and left, then black in place on top.
void TestGradBtn::newButtonCaptionLayers()
{
    TGradBtn button;
    button.setFont(CrispFont(14));
    button.SetCaption(QStringLiteral("Wg&H"));
    // Equal begin and end colours turn the gradient into a flat area, which MaskOf() and Compose()
    // both require.
    button.SetBeginColor(clGray);
    button.SetEndColor(clGray);
    button.SetBtnFrameSize(0);
    const QRgb background = RawRgb(clGray);

    button.SetTextStyle(tsNormal);
    button.Paint();
    const QRegion face = MaskOf(button.PaintBuffer(), background);
    QVERIFY(!face.isEmpty());
    // The ampersand only marks the accelerator letter and must not show up in the plain caption.
    QCOMPARE(button.PlainCaption(), QStringLiteral("WgH"));

    button.SetTextStyle(tsRaised);
    button.Paint();
    const QRgb light = button.palette().color(QPalette::Active, QPalette::Light).rgb();
    QCOMPARE(button.PaintBuffer(),
             Compose(button.size(), background, face, {{QPoint(-1, -1), light}, {QPoint(0, 0), RawRgb(clBlack)}}));
}

void TestGradBtn::dialogButtonPicture()
{
    Show();
    FButton->setGeometry(15, 50, 405, 26);
    FWindow->resize(440, 100);
    FButton->SetCaption(QStringLiteral("Закрыть"));
    FButton->SetBeginColor(clMaroon);
    FButton->SetEndColor(clRed);
    FButton->SetGradientStyle(gsHorizCenter);
    FButton->SetTextStyle(tsNormal);
    FButton->SetBtnFrameSize(0);
    FButton->SetTxtHiliteClr(clWhite);
    FButton->SetTxtShadowClr(clWhite);
    // The press below gives the button the focus. A focus rectangle would then alter pixels in the
    // columns compared over the full height.
    FButton->SetShowFocus(false);
    FButton->setFont(CrispFont(13, true));
    FButton->SetFontColor(clAqua);

    FButton->Paint();
    const QImage raised = FButton->PaintBuffer();
    QCOMPARE(raised.size(), QSize(405, 26));
    for (int y = 0; y < 26; ++y) {
        QCOMPARE(raised.pixel(0, y), RedOnly(128));
        QCOMPARE(raised.pixel(404, y), RedOnly(128));
        QCOMPARE(raised.pixel(101, y), RedOnly(191));
        QCOMPARE(raised.pixel(303, y), RedOnly(191));
    }
    // Only the first and last rows are checked at the centre, since the caption may cover the rows
    // between.
    QCOMPARE(raised.pixel(202, 0), RedOnly(255));
    QCOMPARE(raised.pixel(202, 25), RedOnly(255));
    // The gradient has neither green nor blue, so pure aqua can come only from the caption.
    const QRegion caption = PixelsOf(raised, RawRgb(clAqua));
    QVERIFY(!caption.isEmpty());
    // Centred: as much room on the left as on the right, give or take the rounding.
    const QRect box = caption.boundingRect();
    QVERIFY(qAbs(box.left() - (404 - box.right())) <= 4);

    QTest::mousePress(Window(), Qt::LeftButton, {}, At(QPoint(30, 10)));
    FButton->Paint();
    const QImage pressed = FButton->PaintBuffer();
    for (int y = 0; y < 26; ++y) {
        QCOMPARE(pressed.pixel(0, y), RedOnly(255));
        QCOMPARE(pressed.pixel(404, y), RedOnly(255));
        QCOMPARE(pressed.pixel(101, y), RedOnly(192));
        QCOMPARE(pressed.pixel(303, y), RedOnly(192));
    }
    QCOMPARE(pressed.pixel(202, 0), RedOnly(128));
    // The pressed caption keeps its shape and moves one pixel right and down.
    QCOMPARE(PixelsOf(pressed, RawRgb(clAqua)), caption.translated(1, 1));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(QPoint(30, 10)));
}

// Crosses the three text styles with both shade types. The test expects the same picture for all
// three styles, so a style that leaks into the disabled look shows up as a failing row.
void TestGradBtn::disabledCaptionLayers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("shade");
    for (const auto& [name, style] : {std::pair{"normal", tsNormal}, {"raised", tsRaised}, {"inset", tsInset}}) {
        QTest::addRow("%s, light", name) << int(style) << int(stLight);
        QTest::addRow("%s, heavy", name) << int(style) << int(stHeavy);
    }
}

// A disabled caption is expected as highlight at (1,1) and then the face in the disabled colour.
// Heavy shading puts a shadow at (-1,-1) beneath both. Each layer has its own colour, so a wrong
// order or offset changes the picture.
void TestGradBtn::disabledCaptionLayers()
{
    QFETCH(int, style);
    QFETCH(int, shade);
    TGradBtn button;
    button.resize(90, 30);
    button.setFont(CrispFont(16, true));
    button.SetCaption(QStringLiteral("&Off"));
    button.SetBeginColor(clWhite);
    button.SetEndColor(clWhite);
    button.SetBtnFrameSize(0);
    button.SetFontColor(clBlack);
    button.SetDisabledColor(clRed);
    button.SetTxtHiliteClr(clLime);
    button.SetTxtShadowClr(clNavy);
    const QRgb background = RawRgb(clWhite);

    // The mask is taken while the button is still enabled and in the plain style, where the face
    // is the only thing drawn over the background.
    button.SetTextStyle(tsNormal);
    button.Paint();
    const QRegion face = MaskOf(button.PaintBuffer(), background);
    QVERIFY(!face.isEmpty());

    button.SetTextStyle(TTextStyle(style));
    button.SetTextShadeType(TShadeType(shade));
    button.setEnabled(false);
    button.Paint();
    QList<QPair<QPoint, QRgb>> layers;
    if (shade == stHeavy)
        layers << qMakePair(QPoint(-1, -1), RawRgb(clNavy));
    layers << qMakePair(QPoint(1, 1), RawRgb(clLime)) << qMakePair(QPoint(0, 0), RawRgb(clRed));
    QCOMPARE(button.PaintBuffer(), Compose(button.size(), background, face, layers));
}

// With swapping off, a press may change only the frame, whose light and dark sides trade places.
// The gradient must keep its pixels and BeginColor() its value.
void TestGradBtn::pressedLookWithoutSwap()
{
    Show();
    FButton->SetSwapColors(false);
    // The press also moves the focus to the button, and a focus rectangle would disturb the
    // comparison of column 30.
    FButton->SetShowFocus(false);
    FButton->Paint();
    const QImage raised = FButton->PaintBuffer();
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QVERIFY(!FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
    FButton->Paint();
    const QImage pressed = FButton->PaintBuffer();
    const QRgb light = FButton->palette().color(QPalette::Active, QPalette::Light).rgb();
    const QRgb dark = FButton->palette().color(QPalette::Active, QPalette::Dark).rgb();
    QCOMPARE(pressed.pixel(0, 0), dark);
    QCOMPARE(pressed.pixel(74, 24), light);
    for (int y = 1; y < 24; ++y)
        QCOMPARE(pressed.pixel(30, y), raised.pixel(30, y));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
}

// Finds the rectangle by comparing the picture with and without focus. It has to vanish again when
// ShowFocus is off and also while designing, even though the button still has the focus.
void TestGradBtn::focusRectangle()
{
    Show();
    FButton->Paint();
    const QImage unfocused = FButton->PaintBuffer();
    FButton->setFocus();
    QVERIFY(FButton->hasFocus());

    FButton->Paint();
    QRegion changed;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x)
            if (FButton->PaintBuffer().pixel(x, y) != unfocused.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    QVERIFY(!changed.isEmpty());
    // QRect built from two points includes both corners, so the outline lies two pixels in from
    // each edge of the 75x25 button. The next check, one pixel further in, shows that the outline
    // is one pixel thick and its inside untouched.
    QCOMPARE(changed.boundingRect(), QRect(QPoint(2, 2), QPoint(72, 22)));
    QVERIFY(!changed.intersects(QRect(QPoint(3, 3), QPoint(71, 21))));

    FButton->SetShowFocus(false);
    FButton->Paint();
    QCOMPARE(FButton->PaintBuffer(), unfocused);

    FButton->SetShowFocus(true);
    FButton->SetDesigning(true);
    FButton->Paint();
    QCOMPARE(FButton->PaintBuffer(), unfocused);
}

// Each property is written twice: first with the value it already holds, which must not cause a
// paint, then with a different one, which must cause a paint exactly when Repaints says so.
void TestGradBtn::writesRepaintOnlyOnChange()
{
    Show();
    PaintCounter counter;
    FButton->installEventFilter(&counter);
    // Same must write the current value and Other a new one. The name becomes the failure message,
    // because all entries run inside a single test.
    struct Write {
        const char* Name;
        std::function<void(TGradBtn&)> Same;
        std::function<void(TGradBtn&)> Other;
        bool Repaints;
    };
    // The entries share one button and build on each other, so their order matters. The entry for
    // the frame size beyond the bound writes 3 as its unchanged value because the entry before it
    // stored 3; the 8 is then refused and nothing is painted. SwapColors and ShowFocus do take the
    // new value, but without a repaint.
    const QList<Write> writes = {
        {"DisabledColor", [](TGradBtn& b) { b.SetDisabledColor(clGrayText); },
         [](TGradBtn& b) { b.SetDisabledColor(clRed); }, true},
        {"BtnHiliteClr", [](TGradBtn& b) { b.SetBtnHiliteClr(clBtnHighlight); },
         [](TGradBtn& b) { b.SetBtnHiliteClr(clRed); }, true},
        {"BtnShadowClr", [](TGradBtn& b) { b.SetBtnShadowClr(clBtnShadow); },
         [](TGradBtn& b) { b.SetBtnShadowClr(clRed); }, true},
        {"BtnFrameSize", [](TGradBtn& b) { b.SetBtnFrameSize(1); }, [](TGradBtn& b) { b.SetBtnFrameSize(3); }, true},
        {"BtnFrameSize beyond the bound", [](TGradBtn& b) { b.SetBtnFrameSize(3); },
         [](TGradBtn& b) { b.SetBtnFrameSize(8); }, false},
        {"TxtHiliteClr", [](TGradBtn& b) { b.SetTxtHiliteClr(clBtnHighlight); },
         [](TGradBtn& b) { b.SetTxtHiliteClr(clRed); }, true},
        {"TxtShadowClr", [](TGradBtn& b) { b.SetTxtShadowClr(clBtnShadow); },
         [](TGradBtn& b) { b.SetTxtShadowClr(clRed); }, true},
        {"BeginColor", [](TGradBtn& b) { b.SetBeginColor(clNavy); }, [](TGradBtn& b) { b.SetBeginColor(clRed); }, true},
        {"EndColor", [](TGradBtn& b) { b.SetEndColor(clAqua); }, [](TGradBtn& b) { b.SetEndColor(clRed); }, true},
        {"SwapColors", [](TGradBtn& b) { b.SetSwapColors(true); }, [](TGradBtn& b) { b.SetSwapColors(false); }, false},
        {"ShowFocus", [](TGradBtn& b) { b.SetShowFocus(true); }, [](TGradBtn& b) { b.SetShowFocus(false); }, false},
        {"GradientStyle", [](TGradBtn& b) { b.SetGradientStyle(gsVertCenter); },
         [](TGradBtn& b) { b.SetGradientStyle(gsElliptic); }, true},
        {"TextStyle", [](TGradBtn& b) { b.SetTextStyle(tsRaised); }, [](TGradBtn& b) { b.SetTextStyle(tsInset); },
         true},
        {"TextShadeType", [](TGradBtn& b) { b.SetTextShadeType(stLight); },
         [](TGradBtn& b) { b.SetTextShadeType(stHeavy); }, true},
        {"Justification", [](TGradBtn& b) { b.SetJustification(jCenter); },
         [](TGradBtn& b) { b.SetJustification(jRight); }, true},
        {"Caption", [](TGradBtn& b) { b.SetCaption(QString()); },
         [](TGradBtn& b) { b.SetCaption(QStringLiteral("Ок")); }, true},
        {"FontColor", [](TGradBtn& b) { b.SetFontColor(clBlack); }, [](TGradBtn& b) { b.SetFontColor(clRed); }, true},
        {"Presets at run time", [](TGradBtn& b) { b.SetPresets(TPreset::None); },
         [](TGradBtn& b) { b.SetPresets(TPreset::GoldCoast); }, false},
        {"focus", [](TGradBtn&) {}, [](TGradBtn& b) { b.setFocus(); }, true},
        {"Enabled", [](TGradBtn& b) { b.setEnabled(true); }, [](TGradBtn& b) { b.setEnabled(false); }, true},
    };
    for (const Write& write : writes) {
        // Delivers paints still pending from the previous entry before the counter is reset,
        // otherwise they would be charged to this one.
        QCoreApplication::processEvents();
        counter.Count = 0;
        write.Same(*FButton);
        QCoreApplication::processEvents();
        QVERIFY2(counter.Count == 0, write.Name);
        write.Other(*FButton);
        QCoreApplication::processEvents();
        QVERIFY2((counter.Count > 0) == write.Repaints, write.Name);
    }

    // A form designer moves the focus about without repainting.
    FOther->setFocus();
    FButton->SetDesigning(true);
    QCoreApplication::processEvents();
    counter.Count = 0;
    FButton->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(counter.Count, 0);
}

// A size beyond the bound is dropped, not cut down to the largest allowed: at 75x25 a write of 8
// leaves the default 1, while 7 is stored. Negative values are stored as they are.
void TestGradBtn::frameSizeBound_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("largest accepted at 75x25") << 7 << 7;
    QTest::newRow("one more is ignored") << 8 << 1;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -3 << -3;
}

void TestGradBtn::frameSizeBound()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    TGradBtn button;
    button.SetBtnFrameSize(value);
    QCOMPARE(button.BtnFrameSize(), stored);
}

// Outside design mode SetPresets() must change nothing, not even the stored preset. While
// designing it applies the values but leaves frame size, ShowFocus and justification alone.
void TestGradBtn::presetsOnlyWhileDesigning()
{
    TGradBtn button;
    const QFont font = button.font();
    button.SetPresets(TPreset::BrassedOff);
    QCOMPARE(button.Presets(), TPreset::None);
    QCOMPARE(button.BeginColor(), clNavy);
    QCOMPARE(button.GradientStyle(), gsVertCenter);
    QVERIFY(button.SwapColors());
    QCOMPARE(button.font(), font);

    button.SetDesigning(true);
    button.SetBtnFrameSize(3);
    button.SetShowFocus(false);
    button.SetJustification(jLeft);
    button.SetPresets(TPreset::BrassedOff);
    QCOMPARE(button.Presets(), TPreset::BrassedOff);
    QVERIFY(!button.SwapColors());
    button.SetPresets(TPreset::None);
    QCOMPARE(button.Presets(), TPreset::None);
    // BrassedOff switches swapping off and None does not switch it back on, so going back to None
    // does not fully restore a new button.
    QVERIFY(!button.SwapColors());
    QCOMPARE(button.DisabledColor(), clGray);
    QCOMPARE(button.BtnFrameSize(), 3);
    QVERIFY(!button.ShowFocus());
    QCOMPARE(button.Justification(), jLeft);

    // The value 6 is ignored: the preset and the gradient style from before the call stay in
    // place.
    button.SetPresets(static_cast<TPreset>(6));
    QCOMPARE(button.Presets(), TPreset::None);
    QCOMPARE(button.GradientStyle(), gsVertCenter);
}

// Lists what each preset has to set. The colours and styles are packed into lists whose order must
// match the lists that presetValues() builds from the getters.
void TestGradBtn::presetValues_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QList<uint>>(
        "colors"); // disabled, begin, end, font, txt hilite, txt shadow, btn hilite, btn shadow
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QList<int>>("styles"); // gradient, shade, text
    QTest::newRow("None") << int(TPreset::None) << QList<uint>{clGray,         clNavy,      clAqua,         clBlack,
                                                               clBtnHighlight, clBtnShadow, clBtnHighlight, clBtnShadow}
                          << "MS Sans Serif" << 8 << false << QList<int>{gsVertCenter, stLight, tsRaised};
    QTest::newRow("GoldCoast") << int(TPreset::GoldCoast) << QList<uint>{0x00BBBB, clYellow, clOlive,  0x00BBBB,
                                                                         0xBFFFFF, 0x007171, 0xB3FFFF, 0x616161}
                               << "Arial" << 10 << true << QList<int>{gsVertical, stHeavy, tsRaised};
    QTest::newRow("LimeBox") << int(TPreset::LimeBox) << QList<uint>{clOlive,  clBlack,  clLime,         clGreen,
                                                                     0xACFFAC, 0x004000, clBtnHighlight, clBtnShadow}
                             << "Courier" << 8 << false << QList<int>{gsRectangle, stLight, tsRaised};
    QTest::newRow("Aluminum") << int(TPreset::Aluminum) << QList<uint>{clGray,         0xCECECE,    0x5F5F5F, clBlack,
                                                                       clBtnHighlight, clBtnShadow, clWhite,  clBlack}
                              << "Times New Roman" << 10 << true << QList<int>{gsVertical, stHeavy, tsInset};
    QTest::newRow("SunRise") << int(TPreset::SunRise) << QList<uint>{clGray,   clYellow, clRed,          0x000040,
                                                                     0xCFE7E6, 0x0058B0, clBtnHighlight, clBtnShadow}
                             << "MS Sans Serif" << 8 << true << QList<int>{gsHorizontal, stHeavy, tsRaised};
    QTest::newRow("BrassedOff") << int(TPreset::BrassedOff) << QList<uint>{clOlive,  0xCEFFFF, 0x92C2C2, clMaroon,
                                                                           0xEFFFFF, 0x92C2C2, 0xEFFFFF, 0x92C2C2}
                                << "Verdana" << 9 << false << QList<int>{gsElliptic, stLight, tsNormal};
}

void TestGradBtn::presetValues()
{
    QFETCH(int, preset);
    QFETCH(QList<uint>, colors);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(QList<int>, styles);
    TGradBtn button;
    // Starts from an italic font to show that a preset also resets the attributes its row does not
    // mention, instead of only changing family, size and weight.
    QFont italic = button.font();
    italic.setItalic(true);
    button.setFont(italic);
    button.SetDesigning(true);
    button.SetPresets(TPreset(preset));
    QCOMPARE(button.Presets(), TPreset(preset));
    // Same order as the colors column of the data rows; changing one without the other compares
    // the wrong properties.
    const QList<uint> actual
        = {button.DisabledColor(), button.BeginColor(),   button.EndColor(),     button.FontColor(),
           button.TxtHiliteClr(),  button.TxtShadowClr(), button.BtnHiliteClr(), button.BtnShadowClr()};
    QCOMPARE(actual, colors);
    // QFont::family() returns the requested name, so the check does not depend on the font being
    // installed.
    QCOMPARE(button.font().family(), family);
    QCOMPARE(button.font().pointSize(), points);
    QCOMPARE(button.font().bold(), bold);
    QVERIFY(!button.font().italic());
    QCOMPARE(QList<int>({button.GradientStyle(), button.TextShadeType(), button.TextStyle()}), styles);
    // The button starts with swapping on, and BrassedOff is the only preset expected to turn it
    // off.
    QCOMPARE(button.SwapColors(), TPreset(preset) != TPreset::BrassedOff);
}

// While the button is held, the stored begin and end colours are really exchanged, so the getters
// show it too. On release they must be back, and the raised look painted, before OnClick runs. The
// click is reported before the mouse-up.
void TestGradBtn::leftClickOrderAndColours()
{
    Show();
    Record(*FButton, FLog);
    const QRgb light = FButton->palette().color(QPalette::Active, QPalette::Light).rgb();
    bool raisedOnScreen = false;
    TColor beginAtClick = 0;
    // Replaces the handler from Record(), so it logs the click itself. State is captured inside
    // the handler because checks made after the release could not tell whether the button was
    // restored before or after the click.
    FButton->OnClick = [&](TGradBtn* sender) {
        FLog << QStringLiteral("click");
        beginAtClick = sender->BeginColor();
        // The last paint shows the raised frame and the unexchanged gradient.
        raisedOnScreen = sender->ButtonUp() && sender->PaintBuffer().pixel(0, 0) == light
            && sender->PaintBuffer().pixel(30, 1) == qRgb(0, 21, 138);
    };
    // Moving in first makes "enter" a separate entry ahead of the press.
    QTest::mouseMove(Window(), At(QPoint(10, 10)));
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10"}));
    QVERIFY(!FButton->ButtonUp());
    QVERIFY(FButton->hasFocus());
    QCOMPARE(FButton->BeginColor(), clAqua);
    QCOMPARE(FButton->EndColor(), clNavy);
    QCoreApplication::processEvents();
    // Row 1 of the exchanged gradient, starting from aqua: 255 - 21 = 234 and 255 - 10 = 245. The
    // row lies between the frame at row 0 and the focus rectangle at row 2, so neither affects it.
    QCOMPARE(FButton->PaintBuffer().pixel(30, 1), qRgb(0, 234, 245));

    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10", "click", "up L 10,10"}));
    QVERIFY(raisedOnScreen);
    QCOMPARE(beginAtClick, clNavy);
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
    QCOMPARE(FButton->EndColor(), clAqua);
}

// Leaving with the button held ends the press at once: a mouse-up at 0,0 is reported before the
// leave, and the colours return. The real release outside is still reported with its own position,
// but must neither click nor exchange the colours a second time.
void TestGradBtn::dragOutAndReleaseOutside()
{
    Show();
    Record(*FButton, FLog);
    QTest::mouseMove(Window(), At(QPoint(10, 10)));
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QTest::mouseMove(Window(), At(QPoint(-20, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10", "up L 0,0", "leave"}));
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);

    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(QPoint(-20, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10", "up L 0,0", "leave", "up L -20,10"}));
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
    QCOMPARE(FButton->EndColor(), clAqua);
}

// Coming back with the button still held presses it again: a mouse-down at 0,0 is reported before
// the enter, and the colours are exchanged once more. A release inside then counts as a click.
void TestGradBtn::dragOutAndBackIn()
{
    Show();
    Record(*FButton, FLog);
    QTest::mouseMove(Window(), At(QPoint(10, 10)));
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QTest::mouseMove(Window(), At(QPoint(10, 40)));
    // Takes the focus away while the pointer is outside, so that the later check proves the return
    // itself fetches it back.
    FOther->setFocus();
    QTest::mouseMove(Window(), At(QPoint(5, 5)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10", "up L 0,0", "leave", "down L 0,0", "enter"}));
    QVERIFY(!FButton->ButtonUp());
    QVERIFY(FButton->hasFocus());
    QCOMPARE(FButton->BeginColor(), clAqua);

    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(QPoint(5, 5)));
    // Skips the six entries already compared above.
    QCOMPARE(FLog.mid(6), QStringList({"click", "up L 5,5"}));
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
}

// The second press is reported as a double press, and its release brings a mouse-up but no second
// click. The colour checks at the end show that the second press does not leave the gradient
// exchanged.
void TestGradBtn::doubleClickClicksOnce()
{
    Show();
    Record(*FButton, FLog);
    QTest::mouseMove(Window(), At(QPoint(10, 10)));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(QPoint(10, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down L 10,10", "click", "up L 10,10", "down L 10,10 double", "up L 10,10"}));
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
    QCOMPARE(FButton->EndColor(), clAqua);
}

// A right press reports down and up and takes the focus, which causes the repaint counted here. It
// must not click, push the button in or exchange the colours.
void TestGradBtn::rightPressOnlyTakesFocus()
{
    Show();
    Record(*FButton, FLog);
    PaintCounter counter;
    FButton->installEventFilter(&counter);
    QTest::mouseMove(Window(), At(QPoint(10, 10)));
    // Clears paints caused by the pointer entering, so that the count covers the press alone.
    QCoreApplication::processEvents();
    counter.Count = 0;
    QTest::mousePress(Window(), Qt::RightButton, {}, At(QPoint(10, 10)));
    QCoreApplication::processEvents();
    QVERIFY(counter.Count > 0);
    QVERIFY(FButton->hasFocus());
    QVERIFY(FButton->ButtonUp());
    QCOMPARE(FButton->BeginColor(), clNavy);
    QTest::mouseRelease(Window(), Qt::RightButton, {}, At(QPoint(10, 10)));
    QCOMPARE(FLog, QStringList({"enter", "down R 10,10", "up R 10,10"}));
}

// Return and the keypad Enter both arrive as character 13 and click after OnKeyPress has run.
// Space is reported as 32 but does not click. The window may receive the space, but not the
// character of either Enter key.
void TestGradBtn::enterKeyClicks()
{
    Show();
    Record(*FButton, FLog);
    FButton->setFocus();
    QTest::keyClick(FButton, Qt::Key_Return);
    QTest::keyClick(FButton, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(FButton, Qt::Key_Space);
    QCOMPARE(FLog, QStringList({"key 13", "click", "key 13", "click", "key 32"}));
    QCOMPARE(FButton->BeginColor(), clNavy);
    QCOMPARE(FButton->EndColor(), clAqua);
    QVERIFY(FWindow->Unhandled.isEmpty() || FWindow->Unhandled == QStringLiteral(" "));
}

void TestGradBtn::keyPressHandlerCanSwallowEnter()
{
    Show();
    Record(*FButton, FLog);
    FButton->OnKeyPress = [this](TGradBtn*, QChar& key) {
        FLog << QStringLiteral("key %1").arg(key.unicode());
        // Setting the character to null tells the button that the key has been dealt with, so no
        // click may follow.
        key = QChar();
    };
    FButton->setFocus();
    QTest::keyClick(FButton, Qt::Key_Return);
    QCOMPARE(FLog, QStringList({"key 13"}));
}

// Covers matching in either case, a letter outside Latin, and the cases that must not click:
// another letter, a disabled button and a caption without an ampersand.
void TestGradBtn::accelerator_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focusOnButton");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clicks");
    QTest::newRow("lower case") << "&Close" << true << false << "c" << true;
    QTest::newRow("upper case") << "&Close" << true << false << "C" << true;
    QTest::newRow("other letter") << "&Close" << true << false << "x" << false;
    QTest::newRow("typed on the button itself") << "&Close" << true << true << "c" << true;
    QTest::newRow("disabled") << "&Close" << false << false << "c" << false;
    QTest::newRow("no accelerator") << "Close" << true << false << "c" << false;
    QTest::newRow("cyrillic") << "За&крыть" << true << false << "к" << true;
}

// The button has to react even when another widget of the window has the focus. The count must be
// exactly one, so a key typed on the button itself may not be handled twice.
void TestGradBtn::accelerator()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, focusOnButton);
    QFETCH(QString, typed);
    QFETCH(bool, clicks);
    Show();
    int clicked = 0;
    FButton->OnClick = [&clicked](TGradBtn*) { ++clicked; };
    FButton->SetCaption(caption);
    FButton->setEnabled(enabled);
    QWidget* target = focusOnButton ? static_cast<QWidget*>(FButton) : FOther;
    target->setFocus();
    // Sends only the text with an unknown key code, so the match has to be made on the character.
    // That is what lets the Cyrillic row work like the Latin ones.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(clicked, clicks ? 1 : 0);
    // A character that clicks nothing goes on to the window.
    QCOMPARE(FWindow->Unhandled, clicks ? QString() : typed);
}

// The button is created without a parent and joins the window later, so it must start to watch for
// keys in its new window and not only in the one it was constructed with.
void TestGradBtn::acceleratorAfterReparenting()
{
    Show();
    auto* button = new TGradBtn;
    button->SetCaption(QStringLiteral("&Go"));
    int clicked = 0;
    button->OnClick = [&clicked](TGradBtn*) { ++clicked; };
    // Hands ownership to the window, which deletes the button in cleanup(). setParent() also hides
    // a widget and resets its position, so move() and show() have to come after it.
    button->setParent(FWindow);
    button->move(50, 70);
    button->show();
    QTest::keyClick(FOther, 'g');
    QCOMPARE(clicked, 1);
}

// Generates main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestGradBtn)
#include "test_grad_btn.moc"
