/*
 * Times TGradBtn::Paint by calling it directly, so neither a shown window nor the event loop takes
 * part in the figure.
 */
#include "controls/GradBtn.h"

#include <QtTest>

// One full paint of the gradient button into its buffer, for every style, at
// the size of the best-results dialog's close button and at 300 x 300.
class BenchGradBtn : public QObject {
    Q_OBJECT

private slots:
    void paint_data();
    void paint();
};

// Qt Test calls this first and then runs paint() once for each row: 2 sizes × 6 styles give 12
// rows, named like "horizontal 405x26".
void BenchGradBtn::paint_data()
{
    // The style travels as an int and is cast back in paint(), so the enum needs no metatype
    // declaration.
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char*, TGradientStyle>> styles
        = {{"horizontal", gsHorizontal}, {"vertical", gsVertical},      {"elliptic", gsElliptic},
           {"rectangle", gsRectangle},   {"vert centre", gsVertCenter}, {"horiz centre", gsHorizCenter}};
    for (const QSize size : {QSize(405, 26), QSize(300, 300)})
        for (const auto& [name, style] : styles)
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << int(style) << size;
}

void BenchGradBtn::paint()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    TGradBtn button;
    button.resize(size);
    button.SetCaption(QStringLiteral("Закрыть"));
    button.SetBeginColor(clMaroon);
    button.SetEndColor(clRed);
    button.SetGradientStyle(TGradientStyle(style));
    button.SetTextStyle(tsRaised);
    button.SetTextShadeType(stHeavy);
    button.SetBtnFrameSize(1);
    QFont font = button.font();
    font.setBold(true);
    font.setPixelSize(13);
    button.setFont(font);
    button.SetFontColor(clAqua);
    // Only Paint is timed; the set-up above runs before.
    QBENCHMARK
    {
        button.Paint();
    }
}

QTEST_MAIN(BenchGradBtn)
#include "bench_gradbtn.moc"
