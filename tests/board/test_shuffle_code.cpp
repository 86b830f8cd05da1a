/*
 * Checks the text form of a shuffle in both directions: ShuffleCodeText writes it and
 * ReadShuffleCode reads it back or says what is wrong. A code holds the board size, seven
 * characters of seed at five bits each and one check character. Fixed examples hold the format
 * still, generated shuffles go through it and back, and typed variants show what the reader
 * forgives. The last two slots damage correct codes one character or one swap at a time and expect
 * each to be refused.
 */
#include "board/shuffle/Pcg32.h"
#include "board/shuffle/ShuffleCode.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString Alphabet = QStringLiteral("0123456789ABCDEFGHJKMNPQRSTVWXYZ");

// The nine characters of a code, without its dashes.
QString Characters(const Shuffle& shuffle)
{
    return ShuffleCodeText(shuffle).remove(QLatin1Char('-'));
}

QString Dashed(const QString& characters)
{
    // Undoes Characters for nine characters: size, four, four.
    return characters.left(1) + QLatin1Char('-') + characters.mid(1, 4) + QLatin1Char('-') + characters.mid(5);
}

// Codes of every size with seeds from a fixed generator.
QList<Shuffle> SomeShuffles(int perSize)
{
    // A generator of fixed seed, so a code that fails once fails again on the next run.
    Pcg32 generator(2026, 12);
    QList<Shuffle> shuffles;
    for (int size = SmallestCodeSize; size <= LargestCodeSize; ++size) {
        for (int i = 0; i < perSize; ++i) {
            // The left output is widened before the shift, since a 32-bit value cannot be shifted
            // by 32. The mask then keeps three bits of it above the 32 of the right output, 35 in
            // all.
            const ShuffleSeed seed = ((ShuffleSeed(generator.Next()) << 32) | generator.Next()) & ShuffleSeedMask;
            shuffles.append({size, seed});
        }
    }
    return shuffles;
}

} // namespace

class TestShuffleCode : public QObject {
    Q_OBJECT

private slots:
    // Codes already shared must keep naming their shuffles: these never change.
    void knownCodes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<ShuffleSeed>("seed");
        QTest::addColumn<QString>("code");
        // Seed 0 still has the check character Q, and seed 1 has N: the check depends on more than
        // the seed's being there, and a code of zeros alone is not valid.
        QTest::newRow("3, seed 0") << 3 << ShuffleSeed(0) << QStringLiteral("3-0000-000Q");
        QTest::newRow("3, seed 1") << 3 << ShuffleSeed(1) << QStringLiteral("3-0000-001N");
        // The seed is written in base 32, highest digit first: 00K9PGN is 19 × 32^4 + 9 × 32^3 +
        // 22 × 32^2 + 16 × 32 + 21 = 20240917. The 4 at the end is the check.
        QTest::newRow("4") << 4 << ShuffleSeed(20240917) << QStringLiteral("4-00K9-PGN4");
        QTest::newRow("5") << 5 << ShuffleSeed(0x123456789) << QStringLiteral("5-4HMA-SW9S");
        QTest::newRow("7") << 7 << ShuffleSeed(0x2B1E5C9D3) << QStringLiteral("7-ARYB-JEK3");
        // All 35 bits set fill the seven seed characters with Z, value 31, so no seed needs an
        // eighth.
        QTest::newRow("9, largest seed") << 9 << ShuffleSeedMask << QStringLiteral("9-ZZZZ-ZZZ6");
    }

    void knownCodes()
    {
        QFETCH(int, size);
        QFETCH(ShuffleSeed, seed);
        QFETCH(QString, code);
        QCOMPARE(ShuffleCodeText({size, seed}), code);
        const ShuffleCodeReading reading = ReadShuffleCode(code);
        QCOMPARE(reading.error, ShuffleCodeError::None);
        QVERIFY(reading.message.isEmpty());
        QCOMPARE(reading.shuffle, std::optional<Shuffle>(Shuffle{size, seed}));
    }

    void everySizeRoundTrips()
    {
        // The two groups allow just the alphabet's characters, with gaps at I, L, O and U.
        const QRegularExpression form(QStringLiteral("^[3-9]-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}$"));
        QList<Shuffle> shuffles = SomeShuffles(200);
        // Random seeds hardly ever meet the ends of the range, so the smallest and the largest are
        // added for each size.
        for (int size = SmallestCodeSize; size <= LargestCodeSize; ++size)
            shuffles.append({{size, 0}, {size, ShuffleSeedMask}});
        for (const Shuffle& shuffle : shuffles) {
            const QString code = ShuffleCodeText(shuffle);
            QVERIFY2(form.match(code).hasMatch(), qPrintable(code));
            QCOMPARE(code.left(1), QString::number(shuffle.size));
            QCOMPARE(ReadShuffleCode(code).shuffle, std::optional<Shuffle>(shuffle));
        }
    }

    // What players type: any case, no dashes or dashes elsewhere, spaces, O for
    // 0 and I or L for 1, and the typos each error names.
    void typedCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ShuffleCodeError>("error");
        QTest::addColumn<QString>("message");
        const auto ok = ShuffleCodeError::None;
        QTest::newRow("as shown") << "5-4HMA-SW9S" << ok << "";
        QTest::newRow("small letters") << "5-4hma-sw9s" << ok << "";
        QTest::newRow("no dashes") << "54HMASW9S" << ok << "";
        QTest::newRow("spaces and a long dash") << " 5 4HMA – SW9S " << ok << "";
        // This is the code of size 3 and seed 0 with each 0 typed as O; the next two rows are that
        // of seed 1.
        QTest::newRow("O for 0") << "3-OOOO-OOOQ" << ok << "";
        QTest::newRow("I and L for 1") << "3-0000-00IN" << ok << "";
        QTest::newRow("l for 1") << "3-0000-00ln" << ok << "";
        QTest::newRow("U") << "5-4HMA-SW9U" << ShuffleCodeError::Character
                           << "«U» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.";
        QTest::newRow("Cyrillic А")
            << "5-4HMА-SW9S" << ShuffleCodeError::Character
            << "«А» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.";
        QTest::newRow("dotless ı")
            << "3-0000-00ıN" << ShuffleCodeError::Character
            << "«ı» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.";
        QTest::newRow("long ſ")
            << "5-4HMA-ſW9S" << ShuffleCodeError::Character
            << "«ſ» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.";
        QTest::newRow("fullwidth Ｓ")
            << "5-4HMA-ＳW9S" << ShuffleCodeError::Character
            << "«Ｓ» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.";
        QTest::newRow("a character too few")
            << "5-4HMA-SW9" << ShuffleCodeError::Length
            << "В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их 8.";
        QTest::newRow("a character too many")
            << "5-4HMA-SW9SS" << ShuffleCodeError::Length
            << "В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их 10.";
        // What is left starts with 4, which could be a size, so only the count can tell that
        // something is missing.
        QTest::newRow("the size left out")
            << "4HMA-SW9S" << ShuffleCodeError::Length
            << "В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их 8.";
        QTest::newRow("nothing")
            << "" << ShuffleCodeError::Length
            << "В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их 0.";
        QTest::newRow("size 2") << "2-4HMA-SW9S" << ShuffleCodeError::Size
                                << "Код начинается с размера поля, цифры от 3 до 9, а не с «2».";
        // The message shows K for the k typed: here the capital is quoted, unlike for a character
        // no code can have.
        QTest::newRow("size a letter") << "k-4HMA-SW9S" << ShuffleCodeError::Size
                                       << "Код начинается с размера поля, цифры от 3 до 9, а не с «K».";
        const QString check = "Код не сходится: в нём опечатка — неверный знак или два соседних знака переставлены.";
        QTest::newRow("one wrong character") << "5-4HMA-SV9S" << ShuffleCodeError::Check << check;
        // The size is covered by the check too; otherwise this would be a valid code for another
        // board.
        QTest::newRow("another size") << "6-4HMA-SW9S" << ShuffleCodeError::Check << check;
        QTest::newRow("two swapped") << "5-4HAM-SW9S" << ShuffleCodeError::Check << check;
        QTest::newRow("swapped across a dash") << "5-4HMS-AW9S" << ShuffleCodeError::Check << check;
        // The check character itself is one of the two swapped here.
        QTest::newRow("check swapped") << "5-4HMA-SWS9" << ShuffleCodeError::Check << check;
    }

    void typedCodes()
    {
        QFETCH(QString, typed);
        QFETCH(ShuffleCodeError, error);
        QFETCH(QString, message);
        const ShuffleCodeReading reading = ReadShuffleCode(typed);
        QCOMPARE(reading.error, error);
        QCOMPARE(reading.message, message);
        // A shuffle is there exactly when there is no error, so a caller can test either.
        QCOMPARE(reading.shuffle.has_value(), error == ShuffleCodeError::None);
        // An accepted code must also mean what was typed. Written out again, it is compared with
        // the input after the same forgiving changes, made here independently of the reader.
        if (reading.shuffle)
            QCOMPARE(ShuffleCodeText(*reading.shuffle).remove(QLatin1Char('-')),
                     typed.toUpper()
                         .replace(QLatin1Char('O'), QLatin1Char('0'))
                         .replace(QLatin1Char('I'), QLatin1Char('1'))
                         .replace(QLatin1Char('L'), QLatin1Char('1'))
                         .remove(QRegularExpression(QStringLiteral("[-– ]"))));
    }

    // The check is linear: whether a typo is caught depends only on its place and
    // on how the characters differ, never on the rest of the code. Every place
    // with every other character, and every pair of neighbours with every
    // difference between them, is tried below; together that is every single
    // wrong character and every swap of two different neighbours of every code.
    void everyWrongCharacterIsCaught()
    {
        // Three codes for each size are enough, as every place is tried with all 31 other
        // characters.
        for (const Shuffle& shuffle : SomeShuffles(3)) {
            const QString code = Characters(shuffle);
            for (int place = 0; place < code.size(); ++place) {
                for (const QChar other : Alphabet) {
                    if (other == code[place])
                        continue;
                    QString typo = code;
                    typo[place] = other;
                    const ShuffleCodeReading reading = ReadShuffleCode(Dashed(typo));
                    QVERIFY2(!reading.shuffle, qPrintable(Dashed(typo)));
                    // A wrong first character may not be a size at all: A has the value 10 and
                    // gives a Size error, while 7 in place of 5 is a size and is left for the
                    // check to catch.
                    QCOMPARE(reading.error,
                             place == 0 && !HasShuffleCode(Alphabet.indexOf(other)) ? ShuffleCodeError::Size
                                                                                    : ShuffleCodeError::Check);
                }
            }
        }
    }

    void everySwapOfNeighboursIsCaught()
    {
        // Which place and which difference (the characters' values, added
        // bitwise) each swap tried covered.
        QSet<int> covered;
        for (const Shuffle& shuffle : SomeShuffles(3000)) {
            const QString code = Characters(shuffle);
            for (int place = 0; place + 1 < code.size(); ++place) {
                // Swapping two equal characters leaves the code as it was, and it would rightly be
                // read.
                if (code[place] == code[place + 1])
                    continue;
                QString typo = code;
                std::swap(typo[place], typo[place + 1]);
                // The kind of error is left open: a swap at the front can bring a letter into the
                // size's place, which is a Size error and not a Check one.
                QVERIFY2(!ReadShuffleCode(Dashed(typo)).shuffle, qPrintable(Dashed(typo)));
                // Differences run from 1 to 31, so place × 32 keeps the places apart. In
                // 5-4HMA-SW9S the pair 4 and H, values 4 and 17, stands at place 1 and gives 32 +
                // 21 = 53.
                covered.insert(place * 32 + (Alphabet.indexOf(code[place]) ^ Alphabet.indexOf(code[place + 1])));
            }
        }
        // Eight pairs of neighbours with 31 differences each make 248. Without this count, a
        // difference the random codes never met would go untested unnoticed, which is also why so
        // many codes are drawn.
        QCOMPARE(covered.size(), 8 * 31);
    }
};

QTEST_GUILESS_MAIN(TestShuffleCode)
#include "test_shuffle_code.moc"
