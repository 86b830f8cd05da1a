/*
 * Checks the conversion between QString and code page 1251 in both directions, and the test of
 * whether a text fits the code page. Decoding is compared with iconv, encoding with a table of
 * texts and their bytes. The same table serves the fit test, where a "?" in the expected bytes
 * marks a text that does not fit.
 */
#include "util/Cp1251.h"

#include <QTest>

#include <iconv.h>

class TestCp1251 : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = FromCp1251(all);
        // One UTF-16 unit for each byte, 0x98 included, which must also come back unchanged.
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToCp1251(text), all);
    }

    // The system's own converter is the reference for every byte the code page
    // defines; 0x98 has no character there.
    void agreesWithTheSystemConverter()
    {
        iconv_t converter = iconv_open("UTF-8", "CP1251");
        if (converter == reinterpret_cast<iconv_t>(-1))
            QSKIP("the C library has no CP1251 converter");
        for (int b = 0; b < 256; ++b) {
            if (b == 0x98)
                continue;
            char in = static_cast<char>(b);
            char out[8] = {};
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            QVERIFY(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1));
            // iconv moves outPtr past what it wrote, so the difference is the length: 0xCF becomes
            // "П", two bytes in UTF-8.
            const QString expected = QString::fromUtf8(out, outPtr - out);
            QVERIFY2(FromCp1251(QByteArray(1, in)) == expected, qPrintable(QString::number(b, 16)));
        }
        iconv_close(converter);
    }

    void toCp1251_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Latin") << QStringLiteral("Bob 25") << QByteArray("Bob 25");
        QTest::newRow("Russian with yo") << QStringLiteral("Пётр Ёлкин")
                                         << QByteArray("\xCF\xB8\xF2\xF0 \xA8\xEB\xEA\xE8\xED");
        QTest::newRow("Ukrainian") << QStringLiteral("Ґєїі") << QByteArray("\xA5\xBA\xBF\xB3");
        // The literal is split because a hex escape takes every hex digit after it: "\xB95" would
        // be read as one number.
        QTest::newRow("signs") << QStringLiteral("№5 €")
                               << QByteArray("\xB9"
                                             "5 \x88");
        QTest::newRow("no place in the code page") << QStringLiteral("a日b") << QByteArray("a?b");
        // The emoji is two UTF-16 units but gives a single "?", so a surrogate pair has to be
        // replaced as a whole.
        QTest::newRow("one character outside the BMP") << QStringLiteral("x😀y") << QByteArray("x?y");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }

    void toCp1251()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToCp1251(text), bytes);
    }

    // The same texts: those that turned no character into "?" fit, a "?" typed
    // by the player included.
    void fitsCp1251_data() { toCp1251_data(); }

    void fitsCp1251()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // This holds because no text in the table has a "?" of its own; typed ones are checked on
        // the next line.
        QCOMPARE(FitsCp1251(text), !bytes.contains('?'));
        QVERIFY(FitsCp1251(QStringLiteral("Who? Кто?")));
        QVERIFY(FitsCp1251(QString()));
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "test_cp1251.moc"
