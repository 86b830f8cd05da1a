/*
 * Turns best-result places into fixed-width records and back, and keeps them XOR-ed in an INI
 * file. On the way out, EncodeResultRecord normalizes the points and replaces bytes that would not
 * survive the file, then XorText scrambles the record. On the way in, the same XorText restores
 * it, since XOR with one key undoes itself, and the fields are cut by position without being
 * checked. Points read back are therefore raw until ResultPoints is applied.
 */
#include "scores/best/ResultsFile.h"

#include "platform/AppError.h"
#include "platform/store/ProfileIni.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"
#include "util/TextUtils.h"

#include <QCoreApplication>
#include <QDate>

namespace {

constexpr int MostPoints = 999999;

bool IsBlankOrControl(char c)
{
    // Without the cast, letters of code page 1251 above 127 would be negative where char is
    // signed, and would count as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

// A byte that the key would turn into a line break or a string end cannot be
// stored in an INI value.
char StorableByte(char c)
{
    // With the key 0x1C, byte 0x1C would become NUL, 0x11 a carriage return and 0x16 a line feed.
    const char scrambled = static_cast<char>(c ^ ResultsKeyByte);
    return scrambled == '\0' || scrambled == '\r' || scrambled == '\n' ? '?' : c;
}

QByteArray StorableField(const QByteArray& field, int length)
{
    // Bytes are replaced one for one, so the field keeps its length and the record its positions.
    QByteArray result = field.left(length);
    for (char& c : result)
        c = StorableByte(c);
    return result;
}

// A reader strips blanks and tabs from the end of a value, and the date ends the
// record, so its last byte may not scramble to either.
QByteArray StorableDate(const QByteArray& date)
{
    QByteArray result = StorableField(date, DateLength);
    if (!result.isEmpty()) {
        const char scrambled = static_cast<char>(result.back() ^ ResultsKeyByte);
        // "<" is 0x3C and would scramble to 0x20, a blank; 0x15 would become a tab.
        if (scrambled == ' ' || scrambled == '\t')
            result.back() = '?';
    }
    return result;
}

// The number of moves in `points`, or 999999 when they stand for an empty place.
int ResultPointsValue(const QByteArray& points)
{
    qsizetype begin = 0;
    qsizetype end = points.size();
    while (begin < end && IsBlankOrControl(points.at(begin)))
        ++begin;
    while (end > begin && IsBlankOrControl(points.at(end - 1)))
        --end;
    if (begin == end)
        return MostPoints;
    qint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char c = points.at(i);
        if (c < '0' || c > '9')
            return MostPoints;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the value cannot overflow however long the text is:
        // "1000000" stops at its seventh digit.
        if (value > MostPoints)
            return MostPoints;
    }
    return value == 0 ? MostPoints : static_cast<int>(value);
}

} // namespace

QByteArray ResultPoints(const QByteArray& points)
{
    return PadLeft(QByteArray::number(ResultPointsValue(points)), PointsLength, '0');
}

QByteArray EncodeResultRecord(const ResultPlace& place)
{
    // The date comes last and is not filled. Without one the record ends in a blank, which
    // scrambles to "<" and so is not stripped.
    return ResultPoints(place.points) + ' ' + PadRight(StorableField(place.name, NameLength), NameLength, ' ') + ' '
        + StorableDate(place.date);
}

ResultPlace DecodeResultRecord(const QByteArray& record)
{
    // The fields start at offsets 0, 7 and 33. The name keeps the blanks it was filled with.
    return ResultPlace{
        record.mid(0, PointsLength),
        record.mid(PointsLength + 1, NameLength),
        record.mid(PointsLength + 1 + NameLength + 1, DateLength),
    };
}

ResultPlace ReadResultPlace(const QString& path, const QByteArray& section, int place)
{
    const QByteArray value = IniReadString(path, section, QByteArray::number(place), QByteArray());
    return DecodeResultRecord(XorText(value, ResultsKeyByte));
}

void WriteResultPlace(const QString& path, const QByteArray& section, int place, const ResultPlace& result)
{
    IniWriteString(path, section, QByteArray::number(place), XorText(EncodeResultRecord(result), ResultsKeyByte));
}

void WriteResultPlaces(const QString& path, const QByteArray& section, const QList<ResultPlace>& places)
{
    ProfileEntries entries;
    // The position in the list becomes the key, so the places must already be in rank order.
    for (int place = 0; place < places.size(); ++place)
        entries.append({QByteArray::number(place), XorText(EncodeResultRecord(places[place]), ResultsKeyByte)});
    if (!WriteProfileStrings(path, section, entries))
        throw AppError(QCoreApplication::translate("ResultsFile", "Unable to write to %1").arg(path));
}

ResultPlace NewResultPlace(const QString& points, const QString& playerName, const QDate& day)
{
    // Points are only filled here, not checked: "0" becomes "000000" and turns into the empty
    // place once ResultPoints sees it. The name is cut to length only when the record is encoded.
    return ResultPlace{
        PadLeft(ToCp1251(points), PointsLength, '0'),
        ToCp1251(playerName),
        day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1(),
    };
}
