#include "scores/best/BestResults.h"
#include "scores/best/ResultsFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// One end of a game as the best-results table sees it: the ten places of one
// board size are read, the new result is merged in, and the ten are written back,
// in a results file that holds all seven board sizes. The file lies in the
// current folder, so run this from a folder on the disk to be measured.
class BenchResults : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_{QDir::currentPath() + QStringLiteral("/bench-results-XXXXXX")};

    QString path_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("pelmora.ini"));
        for (int size = 3; size <= 9; ++size) {
            for (int place = 0; place < ResultPlaceCount; ++place)
                WriteResultPlace(path_, QByteArray::number(size), place,
                                 ResultPlace{QByteArray::number(100 * (place + 1)), "Player", "05.03.2002"});
        }
    }

    // The reading half alone: what the table costs before the disk is flushed.
    void readOneSize()
    {
        QBENCHMARK
        {
            for (int place = 0; place < ResultPlaceCount; ++place)
                QVERIFY(!ReadResultPlace(path_, "5", place).points.isEmpty());
        }
    }

    // What the end of a game does: read the ten places, merge, one file replacement.
    void readMergeWriteOneSize()
    {
        int moves = 0;
        QBENCHMARK
        {
            QList<ResultPlace> stored;
            for (int place = 0; place < ResultPlaceCount; ++place)
                stored.append(ReadResultPlace(path_, "5", place));
            const ResultPlace mine{ResultPoints(QByteArray::number(++moves % 1000 + 1)), "Bob", "05.03.2002"};
            WriteResultPlaces(path_, "5", MergeResults(stored, &mine));
        }
        QCOMPARE(ReadResultPlace(path_, "9", 9).points, QByteArray("001000"));
    }

    // The same with one file replacement per place, for comparison.
    void readMergeWritePlaceByPlace()
    {
        int moves = 0;
        QBENCHMARK
        {
            QList<ResultPlace> stored;
            for (int place = 0; place < ResultPlaceCount; ++place)
                stored.append(ReadResultPlace(path_, "5", place));
            const ResultPlace mine{ResultPoints(QByteArray::number(++moves % 1000 + 1)), "Bob", "05.03.2002"};
            const QList<ResultPlace> places = MergeResults(stored, &mine);
            for (int place = 0; place < ResultPlaceCount; ++place)
                WriteResultPlace(path_, "5", place, places.at(place));
        }
    }
};

QTEST_GUILESS_MAIN(BenchResults)
#include "bench_results.moc"
