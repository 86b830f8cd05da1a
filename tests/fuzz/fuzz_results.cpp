// The best-results records: reading the ten places of a board size from any file,
// the merge of a new result, and the written records reading back as written.
#include "platform/store/ProfileIni.h"
#include "scores/best/BestResults.h"
#include "scores/best/ResultsFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "util/TextUtils.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray Section("5");

// The places that the merge should give: the stored ones in order of points, and
// a new result behind every stored place with as many points or fewer.
QList<ResultPlace> ExpectedMerge(const QList<ResultPlace>& stored, const ResultPlace* newResult)
{
    QList<ResultPlace> places = stored;
    for (ResultPlace& place : places)
        place.points = ResultPoints(place.points);
    const auto fewerPoints
        = [](const ResultPlace& a, const ResultPlace& b) { return a.points.toInt() < b.points.toInt(); };
    std::stable_sort(places.begin(), places.end(), fewerPoints);
    if (!newResult)
        return places;
    ResultPlace added = *newResult;
    added.points = ResultPoints(added.points);
    places.insert(std::upper_bound(places.begin(), places.end(), added, fewerPoints), added);
    return places.mid(0, ResultPlaceCount);
}

} // namespace

int FuzzResults(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    const ResultPlace typed{fields.Next(), fields.Next(), fields.Next()};
    const QString path = WriteScratchFile(QStringLiteral("pelmora.ini"), fields.Rest());

    QList<ResultPlace> stored;
    for (int place = 0; place < ResultPlaceCount; ++place) {
        const ResultPlace read = ReadResultPlace(path, Section, place);
        FUZZ_CHECK(read.points.size() <= PointsLength);
        FUZZ_CHECK(read.name.size() <= NameLength);
        FUZZ_CHECK(read.date.size() <= DateLength);
        stored.append(read);
    }

    const bool present = !typed.points.isEmpty() || !typed.name.isEmpty();
    const QList<ResultPlace> merged = MergeResults(stored, present ? &typed : nullptr);
    FUZZ_CHECK(merged.size() == ResultPlaceCount);
    for (const ResultPlace& place : merged) {
        FUZZ_CHECK(place.points.size() == PointsLength);
        FUZZ_CHECK(ResultPoints(place.points) == place.points);
    }
    FUZZ_CHECK(merged == ExpectedMerge(stored, present ? &typed : nullptr));

    // Written back the way the table writes the places, every record reads back
    // byte for byte, whatever else the file holds.
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = ParseProfile(file.readAll());
    file.close();
    QList<QByteArray> records;
    for (int place = 0; place < ResultPlaceCount; ++place) {
        const QByteArray record = EncodeResultRecord(merged[place]);
        FUZZ_CHECK(record.size() == PointsLength + 1 + NameLength + 1 + merged[place].date.left(DateLength).size());
        FUZZ_CHECK(XorText(XorText(record, ResultsKeyByte), ResultsKeyByte) == record);
        SetProfileValue(lines, Section, QByteArray::number(place), XorText(record, ResultsKeyByte));
        records.append(record);
    }
    WriteScratchFile(QStringLiteral("pelmora.ini"), RenderProfile(lines));
    for (int place = 0; place < ResultPlaceCount; ++place) {
        const QByteArray value = ReadProfileString(path, Section, QByteArray::number(place), QByteArray());
        FUZZ_CHECK(XorText(value, ResultsKeyByte) == records[place]);
        const ResultPlace read = ReadResultPlace(path, Section, place);
        FUZZ_CHECK(read == DecodeResultRecord(records[place]));
        FUZZ_CHECK(read.points == merged[place].points);
        FUZZ_CHECK(read.name.size() == NameLength);
        // Once stored, a place is written and read back without any change.
        FUZZ_CHECK(EncodeResultRecord(read) == records[place]);
    }
    return 0;
}
