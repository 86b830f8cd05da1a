/*
 * A place of the results table is stored as one record: points, name and date in fixed columns,
 * XORed with a key byte and kept as the INI value whose key is the place and whose section is the
 * size. Encoding and decoding are checked alone, row by row, and then through real files,
 * including writes that the folder refuses. All of it rests on scrambled bytes surviving an INI
 * file, which the first test proves for the key byte. The folder is not emptied between tests, so
 * each one uses file names of its own.
 */
#include "platform/AppError.h"
#include "scores/best/ResultsFile.h"
#include "tests/util/RefusedWrites.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"
#include "util/TextUtils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the expected record without the code under test: 6 + 1 + 25 + 1 + 10 = 43 bytes, or 33
// without a date. Points are taken as given, so the caller passes all six digits.
QByteArray Record(const QByteArray& points, const QByteArray& name, const QByteArray& date)
{
    return points + ' ' + PadRight(name, NameLength, ' ') + ' ' + date;
}

// Letters are recognised by decoding the single byte, which gives exactly one character. "?"
// belongs here because it replaces bytes that cannot be stored.
bool IsRecordByte(char byte)
{
    return (byte >= '0' && byte <= '9') || byte == ' ' || byte == '.' || byte == '?'
        || FromCp1251(QByteArray(1, byte)).at(0).isLetter();
}

} // namespace

class TestResultsFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    QString Path(const QString& name) const { return folder_.filePath(name); }

private slots:
    // Every byte of the code page that a record can hold passes the INI file:
    // none becomes NUL, CR or LF, and the digits and the blank that begin and
    // end a record become nothing that a reader strips from the ends of a value.
    void keyByteKeepsEveryRecordByte()
    {
        // XOR with zero changes nothing, so the records would lie in the file as plain text.
        QVERIFY(ResultsKeyByte != 0);
        // Makes sure that letters outside the Russian alphabet count as record bytes, since
        // otherwise the loop below would pass over them unnoticed.
        for (const QString& letter : {QStringLiteral("ЁёЄєІіЇїЎўҐґ"), QStringLiteral("ЂђЃѓЉљЊњЌќЋћЏџЈјЅѕ")}) {
            for (const char byte : ToCp1251(letter))
                QVERIFY2(IsRecordByte(byte), qPrintable(letter));
        }
        // Counted so that a narrower IsRecordByte cannot weaken the test in silence: 52 + 64 + 31
        // + 10 + 3 gives 160 bytes.
        int recordBytes = 0;
        // The counter is an int, since a char could never reach 256 and the loop would not end.
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const char scrambled = static_cast<char>(byte ^ ResultsKeyByte);
            const QByteArray which = QByteArray::number(b, 16);
            if (IsRecordByte(byte)) {
                ++recordBytes;
                QVERIFY2(scrambled != '\0' && scrambled != '\r' && scrambled != '\n', which);
            }
            if ((byte >= '0' && byte <= '9') || byte == ' ')
                QVERIFY2(scrambled != ' ' && scrambled != '\t' && scrambled != '"' && scrambled != '\'', which);
        }
        // Latin, Russian, the other letters of the upper half, digits, blank, full stop, "?".
        QCOMPARE(recordBytes, 26 * 2 + 64 + 31 + 10 + 3);
    }

    void encode_data()
    {
        QTest::addColumn<QByteArray>("points");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("filled place") << QByteArray("000025") << QByteArray("Bob") << QByteArray("05.03.2002")
                                      << QByteArray("000025 Bob                       05.03.2002");
        // The blank before the date stays even when there is no date, so the record is 33 bytes
        // long.
        QTest::newRow("empty place") << QByteArray("999999") << QByteArray() << QByteArray()
                                     << QByteArray("999999 ") + QByteArray(25, ' ') + ' ';
        // A name from the file already fills 25 bytes and must not grow when it is written again.
        QTest::newRow("name read back keeps its blanks")
            << QByteArray("000100") << PadRight("Bob", 25, ' ') << QByteArray("01.01.2001")
            << Record("000100", "Bob", "01.01.2001");
        QTest::newRow("Cyrillic name") << QByteArray("000007") << QByteArray("\xCF\xB8\xF2\xF0")
                                       << QByteArray("31.12.1999")
                                       << Record("000007", "\xCF\xB8\xF2\xF0", "31.12.1999");
        QTest::newRow("short points are filled")
            << QByteArray("25") << QByteArray("a") << QByteArray("05.03.2002") << Record("000025", "a", "05.03.2002");
        // Blanks are trimmed before the zeros are added, so " 42 " becomes 000042.
        QTest::newRow("blanks round points")
            << QByteArray(" 42 ") << QByteArray("a") << QByteArray() << Record("000042", "a", "");
        // This row and those below for zero, too many, damaged and negative points share one rule:
        // what is not a number from 1 to 999999 is stored as 999999, the worst result.
        QTest::newRow("no points") << QByteArray() << QByteArray() << QByteArray() << Record("999999", "", "");
        QTest::newRow("zero points") << QByteArray("000000") << QByteArray("a") << QByteArray("05.03.2002")
                                     << Record("999999", "a", "05.03.2002");
        QTest::newRow("most points") << QByteArray("999999") << QByteArray("a") << QByteArray()
                                     << Record("999999", "a", "");
        QTest::newRow("more than 999999 points") << QByteArray("1000000") << QByteArray("a") << QByteArray("05.03.2002")
                                                 << Record("999999", "a", "05.03.2002");
        // One bad character spoils the whole field; the leading 12 is not kept.
        QTest::newRow("damaged points") << QByteArray("12a456") << QByteArray("a") << QByteArray()
                                        << Record("999999", "a", "");
        QTest::newRow("negative points") << QByteArray("-5") << QByteArray("a") << QByteArray()
                                         << Record("999999", "a", "");
        // The name has 30 characters, and the 25th is Y.
        QTest::newRow("long name is cut")
            << QByteArray("000001") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123") << QByteArray("05.03.2002")
            << Record("000001", "ABCDEFGHIJKLMNOPQRSTUVWXY", "05.03.2002");
        // Each of the three bytes becomes one "?", so the columns keep their width. The literals
        // are split because a hex escape takes in every hex digit after it: "\x1C" joined to "b"
        // would be read as a single longer escape.
        QTest::newRow("bytes that would scramble to line ends") << QByteArray("000001")
                                                                << QByteArray("a\x1C"
                                                                              "b\x11"
                                                                              "c\x16"
                                                                              "d")
                                                                << QByteArray("05\x1C"
                                                                              "03.2002")
                                                                << Record("000001", "a?b?c?d", "05?03.2002");
        // The date column is 10 bytes wide, so the time is dropped.
        QTest::newRow("long date is cut") << QByteArray("000001") << QByteArray("a") << QByteArray("05.03.2002 12:00")
                                          << Record("000001", "a", "05.03.2002");
    }

    void encode()
    {
        QFETCH(QByteArray, points);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, record);
        QCOMPARE(EncodeResultRecord(ResultPlace{points, name, date}), record);
    }

    // Decoding only cuts at fixed positions and repairs nothing: a short record gives short or
    // empty fields, and bytes past the 43rd are ignored. Bad points such as "0000" come back as
    // they are and are put right only when encoded.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<ResultPlace>("place");
        const QByteArray name = PadRight("Bob", 25, ' ');
        QTest::newRow("missing place") << QByteArray() << ResultPlace{};
        QTest::newRow("filled place") << Record("000025", "Bob", "05.03.2002")
                                      << ResultPlace{"000025", name, "05.03.2002"};
        QTest::newRow("empty place") << Record("999999", "", "") << ResultPlace{"999999", QByteArray(25, ' '), ""};
        QTest::newRow("points only") << QByteArray("0000") << ResultPlace{"0000", "", ""};
        QTest::newRow("part of the name") << QByteArray("000025 Bo") << ResultPlace{"000025", "Bo", ""};
        QTest::newRow("part of the date") << Record("000025", "Bob", "05.03") << ResultPlace{"000025", name, "05.03"};
        QTest::newRow("longer record") << Record("000025", "Bob", "05.03.2002xyz")
                                       << ResultPlace{"000025", name, "05.03.2002"};
    }

    void decode()
    {
        QFETCH(QByteArray, record);
        QFETCH(ResultPlace, place);
        QCOMPARE(DecodeResultRecord(record), place);
    }

    void placeRoundTrip()
    {
        const QString path = Path("round.ini");
        const ResultPlace written{"000025", "Bob", "05.03.2002"};
        WriteResultPlace(path, "5", 0, written);
        // Reads the raw value past ReadResultPlace, to see the scrambled bytes themselves.
        const QByteArray value = IniReadString(path, "5", "0", "");
        QCOMPARE(value.size(), 43);
        QCOMPARE(XorText(value, ResultsKeyByte), QByteArray("000025 Bob                       05.03.2002"));
        QCOMPARE(ReadResultPlace(path, "5", 0), (ResultPlace{"000025", PadRight("Bob", 25, ' '), "05.03.2002"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        // None of the three fields may be readable in the file.
        QVERIFY(!contents.contains("Bob") && !contents.contains("05.03.2002") && !contents.contains("000025"));

        // Writing back what was read must give the same bytes, so that places can be moved about
        // without changing.
        WriteResultPlace(path, "5", 0, ReadResultPlace(path, "5", 0));
        QCOMPARE(IniReadString(path, "5", "0", ""), value);
    }

    // Names made of every byte of the code page come back as they were
    // written, only the bytes that cannot be stored turned into "?".
    void everyNameByteReadsBackAsWritten()
    {
        const QString path = Path("bytes.ini");
        QList<ResultPlace> written;
        // 256 bytes in steps of 25 make 11 names, at places 0 to 10. The last holds only the 6
        // bytes from 250 to 255 and is filled with blanks.
        for (int first = 0; first < 256; first += NameLength) {
            QByteArray name;
            for (int b = first; b < qMin(first + NameLength, 256); ++b)
                name.append(static_cast<char>(b));
            written.append(ResultPlace{"000001", name, "05.03.2002"});
        }
        for (int place = 0; place < written.size(); ++place)
            WriteResultPlace(path, "9", place, written.at(place));
        int replaced = 0;
        for (int place = 0; place < written.size(); ++place) {
            const ResultPlace read = ReadResultPlace(path, "9", place);
            // The expected name is padded in the same way, so the blanks added to the short last
            // name do not count as differences.
            const QByteArray name = PadRight(written.at(place).name, NameLength, ' ');
            QCOMPARE(read.name.size(), NameLength);
            for (int i = 0; i < NameLength; ++i) {
                if (read.name.at(i) == name.at(i))
                    continue;
                QCOMPARE(read.name.at(i), '?');
                ++replaced;
            }
            QCOMPARE(read.points, QByteArray("000001"));
            QCOMPARE(read.date, QByteArray("05.03.2002"));
        }
        // These are the three bytes that the encode row turns into "?". The "?" that was in a name
        // from the start compares equal and is not counted.
        QCOMPARE(replaced, 3);
    }

    void firstWriteOfASection()
    {
        const QString path = Path("first.ini");
        // Another section is there beforehand, so the new one has to be added after it without
        // harming it.
        IniWriteString(path, "3", "0", XorText(Record("000010", "Ann", "01.02.2003"), ResultsKeyByte));
        WriteResultPlace(path, "5", 0, ResultPlace{"000025", "Bob", "05.03.2002"});
        for (int place = 1; place < ResultPlaceCount; ++place)
            WriteResultPlace(path, "5", place, ResultPlace{EmptyPoints, "", ""});

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 2 + 1 + 1 + ResultPlaceCount + 1);
        QCOMPARE(lines.at(3), QByteArray("[5]\r"));
        for (int place = 0; place < ResultPlaceCount; ++place) {
            const QByteArray key = QByteArray::number(place) + '=';
            QVERIFY(lines.at(4 + place).startsWith(key));
            // The key and the closing CR are taken off before unscrambling. Splitting at LF is
            // sound only because no scrambled record byte is one.
            const QByteArray record = XorText(lines.at(4 + place).mid(key.size()).chopped(1), ResultsKeyByte);
            QCOMPARE(record, place == 0 ? Record("000025", "Bob", "05.03.2002") : Record("999999", "", ""));
            QCOMPARE(record.size(), place == 0 ? 43 : 33);
        }
        QCOMPARE(ReadResultPlace(path, "3", 0).name, PadRight("Ann", 25, ' '));
        QCOMPARE(ReadResultPlace(path, "5", 9), (ResultPlace{"999999", QByteArray(25, ' '), ""}));
        // A missing section or a missing file is no error: it reads as an empty place.
        QCOMPARE(ReadResultPlace(path, "7", 0), ResultPlace{});
        QCOMPARE(ReadResultPlace(Path("none.ini"), "5", 0), ResultPlace{});
    }

    void refusedWriteKeepsThePlacesWrittenBefore()
    {
        const QString folder = Path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/pelmora.ini");
        // The points are given without zeros, as "1" to "5", and read back below as 000001 to
        // 000005.
        for (int place = 0; place < 5; ++place)
            WriteResultPlace(path, "4", place, ResultPlace{QByteArray::number(place + 1), "Bob", "05.03.2002"});
        {
            // The inner block ends the refusal before the places are read back.
            const RefusedWrites refused(folder);
            try {
                WriteResultPlace(path, "4", 5, ResultPlace{"000006", "Bob", "05.03.2002"});
                // Leaves the test at once when nothing was thrown, so the missing error is
                // reported here and not by a later check.
                QFAIL("no error");
            } catch (const AppError& error) {
                QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
            }
        }
        for (int place = 0; place < 5; ++place)
            QCOMPARE(ReadResultPlace(path, "4", place).points, PadLeft(QByteArray::number(place + 1), 6, '0'));
        // The refused place must not be there even in part.
        QCOMPARE(ReadResultPlace(path, "4", 5), ResultPlace{});
    }

    void allPlacesInOneWrite()
    {
        const QString folder = Path("table");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/pelmora.ini");
        QList<ResultPlace> old;
        for (int place = 0; place < ResultPlaceCount; ++place)
            old.append({PadLeft(QByteArray::number(10 + place), 6, '0'), PadRight("Ann", 25, ' '), "05.03.2002"});
        WriteResultPlaces(path, "6", old);
        for (int place = 0; place < ResultPlaceCount; ++place)
            QCOMPARE(ReadResultPlace(path, "6", place), old[place]);

        // Refused: the whole old table stays, not a mix of old and new places.
        QList<ResultPlace> better = old;
        better.prepend({"000001", PadRight("Bob", 25, ' '), "06.03.2002"});
        better.removeLast();
        {
            const RefusedWrites refused(folder);
            QVERIFY_THROWS_EXCEPTION(AppError, WriteResultPlaces(path, "6", better));
        }
        for (int place = 0; place < ResultPlaceCount; ++place)
            QCOMPARE(ReadResultPlace(path, "6", place), old[place]);
    }

    void newResultPlace()
    {
        // The emoji takes two UTF-16 units but gives one "?", as does the other character that the
        // code page lacks. The points are filled to six digits.
        QCOMPARE(NewResultPlace(QStringLiteral("25"), QStringLiteral("Пётр 😀日"), QDate(2002, 3, 5)),
                 (ResultPlace{"000025", "\xCF\xB8\xF2\xF0 ??", "05.03.2002"}));
        // Seven digits pass through unchanged here; it is encoding that turns points above 999999
        // into 999999.
        QCOMPARE(NewResultPlace(QStringLiteral("1234567"), QStringLiteral("Bob"), QDate(1999, 12, 31)),
                 (ResultPlace{"1234567", "Bob", "31.12.1999"}));
    }
};

QTEST_GUILESS_MAIN(TestResultsFile)
#include "test_results_file.moc"
