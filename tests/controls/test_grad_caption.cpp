/*
 * Checks how a button caption becomes plain text, an accelerator, a position and a stack of
 * coloured layers, and how it is finally painted. The table-driven checks come in pairs: a slot
 * ending in _data fills rows, and QtTest runs the slot of the same name once per row, with QFETCH
 * reading the cells by column name. Those checks call functions that return plain values, so no
 * image is involved. The last two paint into a QImage through DrawCaption() and compare whole
 * images.
 */
#include "controls/GradCaption.h"

#include <QPainter>
#include <QtTest>

// Cells of a QtTest table are stored by metatype; this lets addColumn() and QFETCH() carry a whole
// list of layers.
Q_DECLARE_METATYPE(std::vector<CaptionLayer>)

class TestGradCaption : public QObject {
    Q_OBJECT

private slots:
    void plainCaption_data();
    void plainCaption();
    void accelerator_data();
    void accelerator();
    void placement_data();
    void placement();
    void layers_data();
    void layers();
    void emptyCaptionDrawsNothing();
    void doubledAmpersandIsNotClipped();
};

void TestGradCaption::plainCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no ampersand") << "Закрыть"
                                  << "Закрыть";
    QTest::newRow("accelerator") << "За&крыть"
                                 << "Закрыть";
    QTest::newRow("leading accelerator") << "&Close"
                                         << "Close";
    QTest::newRow("doubled ampersand") << "A&&B"
                                       << "A&B";
    // An ampersand with no character after it has nothing to mark, so it is kept as text.
    QTest::newRow("trailing ampersand stays") << "Trail&"
                                              << "Trail&";
    QTest::newRow("lone ampersand") << "&"
                                    << "&";
    // Pairs are taken from the left: the first two ampersands show as one, and the third then
    // marks x, which gives &x.
    QTest::newRow("pair then accelerator") << "&&&x"
                                           << "&x";
    QTest::newRow("two accelerators") << "&a&b"
                                      << "ab";
    QTest::newRow("trailing pair") << "A&&"
                                   << "A&";
    // The first two ampersands become one and the third, being last, stays, so two are left.
    QTest::newRow("three in a row") << "A&&&"
                                    << "A&&";
}

void TestGradCaption::plainCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QCOMPARE(BuildPlainCaption(caption), plain);
}

void TestGradCaption::accelerator_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("lower case") << "&Close" << QChar(u'c') << true;
    QTest::newRow("upper case") << "&Close" << QChar(u'C') << true;
    QTest::newRow("other letter") << "&Close" << QChar(u'l') << false;
    QTest::newRow("inside the word") << "Clo&se" << QChar(u'S') << true;
    // Both ampersands vanish from the plain text, but only the last one that has a character after
    // it names the key: b answers, a does not.
    QTest::newRow("the last single ampersand counts") << "&a&b" << QChar(u'b') << true;
    QTest::newRow("an earlier one does not") << "&a&b" << QChar(u'a') << false;
    QTest::newRow("doubled ampersand is no accelerator") << "A&&B" << QChar(u'b') << false;
    QTest::newRow("after a pair") << "&&&x" << QChar(u'X') << true;
    // The final ampersand names no character, so the search has to fall back to the one before x
    // instead of finding nothing.
    QTest::newRow("trailing ampersand keeps the earlier one") << "&x&" << QChar(u'x') << true;
    QTest::newRow("no accelerator") << "Close" << QChar(u'c') << false;
    QTest::newRow("empty caption") << "" << QChar(u'c') << false;
    // Case is ignored for the Latin letters above but not for Cyrillic: the same letter matches,
    // its capital in the next row does not.
    QTest::newRow("cyrillic, same letter") << "За&крыть" << QChar(u'к') << true;
    QTest::newRow("cyrillic, other case") << "За&крыть" << QChar(u'К') << false;
    QTest::newRow("digit") << "Level &3" << QChar(u'3') << true;
}

void TestGradCaption::accelerator()
{
    QFETCH(QString, caption);
    QFETCH(QChar, typed);
    QFETCH(bool, matches);
    QCOMPARE(IsAccel(typed, caption), matches);
}

void TestGradCaption::placement_data()
{
    QTest::addColumn<int>("justification");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("TW");
    QTest::addColumn<int>("p");
    QTest::addColumn<QPoint>("face");
    QTest::addColumn<int>("align");
    // The press shift p is added to both X and Y. Left keeps a margin of 2; right gives 75 - 40 -
    // 2 = 33; centre gives (75 - 40) / 2 = 17, the half dropped. Y is (25 - 16) / 2 = 4 when
    // raised.
    QTest::newRow("left, raised") << int(jLeft) << 75 << 40 << 0 << QPoint(2, 4) << int(Qt::AlignLeft);
    QTest::newRow("left, pressed") << int(jLeft) << 75 << 40 << 1 << QPoint(3, 5) << int(Qt::AlignLeft);
    QTest::newRow("centre, raised") << int(jCenter) << 75 << 40 << 0 << QPoint(17, 4) << int(Qt::AlignHCenter);
    QTest::newRow("centre, pressed") << int(jCenter) << 75 << 40 << 1 << QPoint(18, 5) << int(Qt::AlignHCenter);
    QTest::newRow("right, raised") << int(jRight) << 75 << 40 << 0 << QPoint(33, 4) << int(Qt::AlignRight);
    QTest::newRow("right, pressed") << int(jRight) << 75 << 40 << 1 << QPoint(34, 5) << int(Qt::AlignRight);
    // (75 - 80) / 2 is -2.5 and becomes -2, because integer division truncates toward zero;
    // rounding down would give -3.
    QTest::newRow("centre, wider than the button")
        << int(jCenter) << 75 << 80 << 0 << QPoint(-2, 4) << int(Qt::AlignHCenter);
}

void TestGradCaption::placement()
{
    QFETCH(int, justification);
    QFETCH(int, W);
    QFETCH(int, TW);
    QFETCH(int, p);
    QFETCH(QPoint, face);
    QFETCH(int, align);
    const CaptionPlacement placement = PlaceCaption(TJustification(justification), W, 25, TW, 16, p);
    QCOMPARE(QPoint(placement.X, placement.Y), face);
    QCOMPARE(int(placement.Align), align);
}

void TestGradCaption::layers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("shade");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<std::vector<CaptionLayer>>("expected");
    // The face comes last, at the base point (10, 5), so layers painted in list order leave it on
    // top. Edges lie one pixel up and left at (9, 4) or down and right at (11, 6). Raised has
    // white up and left, inset has it down and right; the heavy shade adds maroon on the opposite
    // side.
    const std::vector<CaptionLayer> normal = {{clBlack, 10, 5}};
    const std::vector<CaptionLayer> raisedLight = {{clWhite, 9, 4}, {clBlack, 10, 5}};
    const std::vector<CaptionLayer> raisedHeavy = {{clWhite, 9, 4}, {clMaroon, 11, 6}, {clBlack, 10, 5}};
    const std::vector<CaptionLayer> insetLight = {{clWhite, 11, 6}, {clBlack, 10, 5}};
    const std::vector<CaptionLayer> insetHeavy = {{clMaroon, 9, 4}, {clWhite, 11, 6}, {clBlack, 10, 5}};
    const std::vector<CaptionLayer> disabledLight = {{clWhite, 11, 6}, {clGray, 10, 5}};
    const std::vector<CaptionLayer> disabledHeavy = {{clMaroon, 9, 4}, {clWhite, 11, 6}, {clGray, 10, 5}};
    QTest::newRow("normal") << int(tsNormal) << int(stLight) << true << normal;
    QTest::newRow("normal, heavy") << int(tsNormal) << int(stHeavy) << true << normal;
    QTest::newRow("raised") << int(tsRaised) << int(stLight) << true << raisedLight;
    QTest::newRow("raised, heavy") << int(tsRaised) << int(stHeavy) << true << raisedHeavy;
    QTest::newRow("inset") << int(tsInset) << int(stLight) << true << insetLight;
    QTest::newRow("inset, heavy") << int(tsInset) << int(stHeavy) << true << insetHeavy;
    // A disabled caption ignores its text style and takes the inset edges with a gray face, so all
    // three styles share two expected lists.
    for (const auto& [name, style] : {std::pair{"normal", tsNormal}, {"raised", tsRaised}, {"inset", tsInset}}) {
        QTest::addRow("disabled %s", name) << int(style) << int(stLight) << false << disabledLight;
        QTest::addRow("disabled %s, heavy", name) << int(style) << int(stHeavy) << false << disabledHeavy;
    }
}

void TestGradCaption::layers()
{
    QFETCH(int, style);
    QFETCH(int, shade);
    QFETCH(bool, enabled);
    QFETCH(std::vector<CaptionLayer>, expected);
    // Four different colours, so that swapping two roles shows up in the comparison.
    const CaptionColors colors{clBlack, clGray, clWhite, clMaroon};
    QCOMPARE(CaptionLayers(TTextStyle(style), TShadeType(shade), enabled, colors, 10, 5), expected);
}

void TestGradCaption::emptyCaptionDrawsNothing()
{
    QImage image(75, 25, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The copy shares its pixels with image until something draws; drawing would detach image, and
    // before would keep the white original.
    const QImage before = image;
    DrawCaption(image, QFont(), QString(), QString(), CaptionLook(), QPalette());
    QCOMPARE(image, before);
}

// The box each layer is clipped to is as wide as the caption shows: a doubled
// ampersand shows as one and must not cost the end of the caption.
void TestGradCaption::doubledAmpersandIsNotClipped()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    CaptionLook look;
    // The normal style has a single layer, so the one drawText() call below is enough to reproduce
    // it.
    look.Style = tsNormal;
    look.Colors.Face = clBlack;
    QImage drawn(120, 25, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    DrawCaption(drawn, font, QStringLiteral("R&&D"), QStringLiteral("R&D"), look, QPalette());

    QImage literal(120, 25, QImage::Format_RGB32);
    literal.fill(Qt::white);
    QPainter painter(&literal);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString text = QStringLiteral("R&D");
    const int width = metrics.horizontalAdvance(text);
    painter.setPen(Qt::black);
    // Without Qt::TextShowMnemonic drawText() takes the ampersand literally. The box is centred
    // with the same integer halves as the centre rows of placement_data().
    painter.drawText(QRect((120 - width) / 2, (25 - metrics.height()) / 2, width, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, text);
    painter.end();

    QCOMPARE(drawn, literal);
}

// Fonts need the GUI application that this main function starts. The moc include follows because a
// Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestGradCaption)
#include "test_grad_caption.moc"
