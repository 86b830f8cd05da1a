/*
 * Checks the byte padding, XOR, section reading and program folder helpers of TextUtils with Qt
 * Test. Each table-driven check pairs a slot with a `_data` slot of the same name, which Qt Test
 * runs first to supply the rows that QFETCH reads by column name. The section checks write a real
 * file into a temporary folder and compare the target list with the expected lines, the table rows
 * once for each of three line endings.
 */
#include "platform/AppError.h"
#include "util/TextUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Lines = QList<QByteArray>;

class TestTextUtils : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    // Replaces the one file that the section checks share, so a path from an earlier call then
    // shows the new contents. The QFile is closed on return, which hands over the bytes before
    // ReadTextSection opens the path.
    QString WriteFile(const QByteArray& contents)
    {
        const QString path = folder_.filePath(QStringLiteral("banner.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Ends the last line with a break too, so these files never show a line that stops at the end
    // of the file; readTextSectionLastLineWithoutBreak covers that.
    static QByteArray Join(const Lines& lines, const QByteArray& lineEnd)
    {
        QByteArray contents;
        for (const QByteArray& line : lines)
            contents += line + lineEnd;
        return contents;
    }

private slots:
    void padding_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<char>("fill");
        QTest::addColumn<QByteArray>("padded");
        QTest::newRow("points") << true << QByteArray("25") << 6 << '0' << QByteArray("000025");
        QTest::newRow("seven digits stay") << true << QByteArray("1234567") << 6 << '0' << QByteArray("1234567");
        QTest::newRow("exact length stays") << true << QByteArray("999999") << 6 << '0' << QByteArray("999999");
        QTest::newRow("empty text") << true << QByteArray() << 3 << '0' << QByteArray("000");
        QTest::newRow("name") << false << QByteArray("Bob") << 25 << ' ' << QByteArray("Bob") + QByteArray(22, ' ');
        QTest::newRow("long name stays") << false << QByteArray(30, 'x') << 25 << ' ' << QByteArray(30, 'x');
        // Four bytes leave room for two dots up to length 6.
        QTest::newRow("Cyrillic counts bytes")
            << false << QByteArray("\xCF\xB8\xF2\xF0") << 6 << '.' << QByteArray("\xCF\xB8\xF2\xF0..");
        // Size 2 is already above -1, so the text comes back before a negative fill count could
        // arise.
        QTest::newRow("negative length") << false << QByteArray("ab") << -1 << ' ' << QByteArray("ab");
    }

    void padding()
    {
        QFETCH(bool, left);
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QFETCH(char, fill);
        QFETCH(QByteArray, padded);
        QCOMPARE(left ? PadLeft(text, length, fill) : PadRight(text, length, fill), padded);
    }

    void xorText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("empty") << QByteArray() << 0x5A << QByteArray();
        QTest::newRow("bytes") << QByteArray("\x01\x80\xFF", 3) << 0x0F << QByteArray("\x0E\x8F\xF0", 3);
        // 'a' (0x61) XOR ':' (0x3A) is 0x5B, '[', and ':' XOR itself is 0. The explicit size 3
        // keeps that NUL from ending the expected literal.
        QTest::newRow("byte equal to the key stays as NUL") << QByteArray("a:b") << int(':') << QByteArray("[\0X", 3);
        QTest::newRow("NUL in the text") << QByteArray("\0\0", 2) << 0x41 << QByteArray("AA");
        // 0x7F01 is cut to 0x01, and 0x10 XOR 0x01 is 0x11.
        QTest::newRow("only the low 8 bits of the key") << QByteArray("\x10", 1) << 0x7F01 << QByteArray("\x11", 1);
        QTest::newRow("negative key") << QByteArray("\x00", 1) << -1 << QByteArray("\xFF", 1);
    }

    void xorText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, key);
        QFETCH(QByteArray, result);
        QCOMPARE(XorText(text, key), result);
        QCOMPARE(XorText(XorText(text, key), key), text);
    }

    void readTextSection_data()
    {
        QTest::addColumn<Lines>("fileLines");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<Lines>("appended");

        // Under [banner] the empty line is dropped, as are "[two" and "three]", which carry a
        // bracket at one end only; "[c]" then ends the section before "five".
        const Lines example{"[a]", "x=1", "[banner]", "", "one", "[two", "three]", " four ", "[c]", "five"};
        QTest::newRow("example") << example << QByteArray("banner") << Lines{"one", " four "};
        QTest::newRow("letter case counts") << example << QByteArray("Banner") << Lines{};
        Lines trailingBlank = example;
        // With a blank after it the line no longer ends in "]", so it is not a header and the
        // section never starts.
        trailingBlank[2] = "[banner] ";
        QTest::newRow("header with a trailing blank") << trailingBlank << QByteArray("banner") << Lines{};
        Lines leadingBlank = example;
        leadingBlank[2] = " [banner]";
        QTest::newRow("header with a leading blank") << leadingBlank << QByteArray("banner") << Lines{};
        QTest::newRow("only the first section of the name")
            << Lines{"[banner]", "one", "[c]", "x", "[banner]", "two"} << QByteArray("banner") << Lines{"one"};
        QTest::newRow("comments and entries pass unchanged")
            << Lines{"[banner]", "; note", "  url = http://x/ ", "\t"} << QByteArray("banner")
            << Lines{"; note", "  url = http://x/ ", "\t"};
        QTest::newRow("missing section") << example << QByteArray("none") << Lines{};
        QTest::newRow("Cyrillic section") << Lines{"[\xE1\xE0\xED\xED\xE5\xF0]", "\xEE\xE4\xE8\xED"}
                                          << QByteArray("\xE1\xE0\xED\xED\xE5\xF0") << Lines{"\xEE\xE4\xE8\xED"};
    }

    void readTextSection()
    {
        QFETCH(Lines, fileLines);
        QFETCH(QByteArray, section);
        QFETCH(Lines, appended);
        for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
            const QString path = WriteFile(Join(fileLines, lineEnd));
            // A prefilled list shows that lines are added after what the caller already had.
            Lines target{"kept"};
            ReadTextSection(path, section, target);
            QCOMPARE(target, Lines{"kept"} + appended);
        }
    }

    void readTextSectionLastLineWithoutBreak()
    {
        Lines target;
        ReadTextSection(WriteFile("[banner]\r\none\r\ntwo"), "banner", target);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(target, (Lines{"one", "two"}));
    }

    void readTextSectionOfMissingFile()
    {
        const QString path = folder_.filePath(QStringLiteral("missing.ini"));
        Lines target{"kept"};
        try {
            ReadTextSection(path, "banner", target);
            QFAIL("no error");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot open file ") + path);
        }
        QCOMPARE(target, Lines{"kept"});
    }

    void programFolder()
    {
        QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        // Looks up the running executable by joining folder and name, which works only with the
        // separator at the end.
        QVERIFY(QFile::exists(ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }
};

QTEST_GUILESS_MAIN(TestTextUtils)
#include "test_text_utils.moc"
