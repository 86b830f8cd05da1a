/*
 * Writes a shuffle as a short code and reads it back. Both ways go through nine values of 0..31:
 * the size, seven 5-bit pieces of the seed and a check value. Reading turns characters into
 * values, then tests length, size and check in that order before it rebuilds the seed.
 */
#include "board/shuffle/ShuffleCode.h"

#include <QCoreApplication>

#include <array>

namespace {

constexpr char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int SeedCharacters = 7;
constexpr int CodeCharacters = 1 + SeedCharacters + 1;

// v·a in the field of 32 elements: a shift, reduced by x^5 + x^2 + 1.
int TimesA(int v)
{
    v <<= 1;
    // 16 doubles to 32, which has bit 5 set, and 32 ^ 0x25 = 5 brings it back below 32.
    return (v & 0x20) ? v ^ 0x25 : v;
}

// v0·a^(k-1) + ... + v(k-1), by Horner's rule.
template <typename Values>
int CheckSum(const Values& values, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum = TimesA(sum) ^ values[i];
    return sum;
}

// The value of a typed character, or -1. Only ASCII is read: Unicode's case
// mapping would read the dotless 'ı' as I and the long 'ſ' as S.
int ValueOf(QChar typed)
{
    if (typed.unicode() > 0x7F)
        return -1;
    const QChar c = typed.toUpper();
    if (c == u'O')
        return 0;
    if (c == u'I' || c == u'L')
        return 1;
    for (int v = 0; v < 32; ++v) {
        if (c == QLatin1Char(Alphabet[v]))
            return v;
    }
    return -1;
}

ShuffleCodeReading Wrong(ShuffleCodeError error, const QString& message)
{
    return {std::nullopt, error, message};
}

} // namespace

bool HasShuffleCode(int size)
{
    return size >= SmallestCodeSize && size <= LargestCodeSize;
}

QString ShuffleCodeText(const Shuffle& shuffle)
{
    std::array<int, CodeCharacters> values{};
    values[0] = shuffle.size;
    // The first piece is bits 34..30 of the seed, the last bits 4..0.
    for (int i = 0; i < SeedCharacters; ++i)
        values[1 + i] = int((shuffle.seed >> (5 * (SeedCharacters - 1 - i))) & 31);
    // Reading takes one more Horner step, a·sum ^ check, which is 0 exactly when check equals
    // a·sum. Size 3 with seed 0 has the sum 25, so the check is 50 ^ 0x25 = 23, and the code is
    // 3-0000-000Q.
    values[CodeCharacters - 1] = TimesA(CheckSum(values, CodeCharacters - 1));
    QString text;
    for (int i = 0; i < CodeCharacters; ++i) {
        if (i == 1 || i == 5)
            text += QLatin1Char('-');
        text += QLatin1Char(Alphabet[values[i]]);
    }
    return text;
}

ShuffleCodeReading ReadShuffleCode(const QString& text)
{
    QList<int> values;
    QChar sizeCharacter;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Punctuation_Dash)
            continue;
        const int value = ValueOf(c);
        if (value < 0) {
            return Wrong(ShuffleCodeError::Character,
                         QCoreApplication::translate("ShuffleCode",
                                                     "«%1» не бывает в кодах перемешивания: в них "
                                                     "только цифры и латинские буквы, кроме U.")
                             .arg(c));
        }
        // Kept as typed apart from case, because the value no longer tells O from 0 in the
        // message.
        if (values.isEmpty())
            sizeCharacter = c.toUpper();
        values.append(value);
    }
    if (values.size() != CodeCharacters) {
        return Wrong(ShuffleCodeError::Length,
                     QCoreApplication::translate("ShuffleCode",
                                                 "В коде должно быть 9 знаков, не считая дефисов: "
                                                 "размер поля и ещё восемь. Здесь их %1.")
                         .arg(values.size()));
    }
    // The length test above must come first: values[0] does not exist for an empty text.
    if (!HasShuffleCode(values[0])) {
        return Wrong(
            ShuffleCodeError::Size,
            QCoreApplication::translate("ShuffleCode", "Код начинается с размера поля, цифры от 3 до 9, а не с «%1».")
                .arg(sizeCharacter));
    }
    if (CheckSum(values, CodeCharacters) != 0) {
        return Wrong(ShuffleCodeError::Check,
                     QCoreApplication::translate("ShuffleCode",
                                                 "Код не сходится: в нём опечатка — неверный знак "
                                                 "или два соседних знака переставлены."));
    }
    Shuffle shuffle{values[0], 0};
    // Undoes the split in ShuffleCodeText: each step makes room for 5 bits, and seven steps fill
    // the 35 bits of a seed.
    for (int i = 0; i < SeedCharacters; ++i)
        shuffle.seed = (shuffle.seed << 5) | ShuffleSeed(values[1 + i]);
    return {shuffle, ShuffleCodeError::None, QString()};
}
