#include "scores/best/BestResults.h"

#include <QTest>

namespace {

ResultPlace Stored(const QByteArray& points, const QByteArray& name)
{
    return {points, name.leftJustified(NameLength, ' '), "01.01.2026"};
}

QList<ResultPlace> EmptyPlaces(int count)
{
    return QList<ResultPlace>(count, ResultPlace{});
}

// Places 10, 20, ... 100 moves, named p0 to p9.
QList<ResultPlace> TenStored()
{
    QList<ResultPlace> places;
    for (int place = 0; place < 10; ++place)
        places.append(
            Stored(QByteArray::number(10 * (place + 1)).rightJustified(6, '0'), "p" + QByteArray::number(place)));
    return places;
}

int PlaceOf(const QList<ResultPlace>& places, const QByteArray& name)
{
    for (int i = 0; i < places.size(); ++i)
        if (places[i].name == name)
            return i;
    return -1;
}

} // namespace

class TestBestResults : public QObject {
    Q_OBJECT

private slots:
    void firstResultOfASize()
    {
        const ResultPlace mine{"000025", "Ann", "05.03.2002"};
        const QList<ResultPlace> places = MergeResults(EmptyPlaces(10), &mine);
        QCOMPARE(places.size(), 10);
        QCOMPARE(places[0], mine);
        for (int place = 1; place < 10; ++place)
            QCOMPARE(places[place], (ResultPlace{"999999", "", ""}));
    }

    void placeOfANewResult_data()
    {
        QTest::addColumn<QByteArray>("points");
        QTest::addColumn<int>("place"); // -1: the new result is dropped
        QTest::newRow("better than all") << QByteArray("000005") << 0;
        QTest::newRow("in the middle") << QByteArray("000055") << 5;
        QTest::newRow("equal to the first") << QByteArray("000010") << 1;
        QTest::newRow("equal to the tenth") << QByteArray("000100") << -1;
        QTest::newRow("worse than all") << QByteArray("000500") << -1;
        QTest::newRow("no moves") << QByteArray("000000") << -1;
    }

    void placeOfANewResult()
    {
        QFETCH(QByteArray, points);
        QFETCH(int, place);
        const ResultPlace mine{points, "me", "15.12.2026"};
        const QList<ResultPlace> places = MergeResults(TenStored(), &mine);
        if (place < 0) {
            QCOMPARE(places, TenStored());
            return;
        }
        QCOMPARE(places.size(), 10);
        QCOMPARE(PlaceOf(places, "me"), place);
        QCOMPARE(PlaceOf(places, Stored("", "p9").name), -1);
        QVERIFY(std::is_sorted(places.begin(), places.end(),
                               [](const ResultPlace& a, const ResultPlace& b) { return a.points < b.points; }));
    }

    void equalPointsKeepTheOlderAbove()
    {
        QList<ResultPlace> stored = {Stored("000030", "old1"), Stored("000030", "old2"), Stored("000020", "best")};
        stored += EmptyPlaces(7);
        const ResultPlace mine{"000030", "new", "15.12.2026"};
        const QList<ResultPlace> places = MergeResults(stored, &mine);
        QCOMPARE(places[0].name, Stored("", "best").name);
        QCOMPARE(places[1].name, Stored("", "old1").name);
        QCOMPARE(places[2].name, Stored("", "old2").name);
        QCOMPARE(places[3].name, QByteArray("new"));
    }

    void withoutANewResultAllPlacesStay()
    {
        QList<ResultPlace> stored = {{"  ", "", ""}, {"000000", "", ""}, {"12a456", "x", ""}};
        stored += TenStored().mid(0, 7);
        const QList<ResultPlace> places = MergeResults(stored, nullptr);
        QCOMPARE(places.size(), 10);
        QCOMPARE(places[0].points, QByteArray("000010"));
        for (int place = 7; place < 10; ++place)
            QCOMPARE(places[place].points, QByteArray("999999"));
        QCOMPARE(places[9].name, QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestBestResults)
#include "test_best_results.moc"
