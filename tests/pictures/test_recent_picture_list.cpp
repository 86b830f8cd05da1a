/*
 * Checks how the recent picture list changes when a file is added or removed, how it is turned
 * into stored places and back, and how the stored values are named. Each slot ending in _data
 * fills a table, and Qt Test runs the slot of the same base name once for each row. The functions
 * under test get a list and return a new one, so the rows share no state and their order is free.
 * Together the rows fix the rules: newest first, no repeats, at most five entries.
 */
#include "pictures/RecentPictureList.h"

#include <QTest>

class TestRecentPictureList : public QObject {
    Q_OBJECT

private slots:
    void add_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("first") << QStringList() << "/p/a.png" << QStringList{"/p/a.png"};
        QTest::newRow("new in front") << QStringList{"/p/a.png", "/p/b.png"} << "/p/c.bmp"
                                      << QStringList{"/p/c.bmp", "/p/a.png", "/p/b.png"};
        // The file moves rather than being added twice: /p/b.png goes from second to first, and
        // the other two keep their order.
        QTest::newRow("again to the front") << QStringList{"/p/a.png", "/p/b.png", "/p/c.bmp"} << "/p/b.png"
                                            << QStringList{"/p/b.png", "/p/a.png", "/p/c.bmp"};
        QTest::newRow("already first") << QStringList{"/p/a.png", "/p/b.png"} << "/p/a.png"
                                       << QStringList{"/p/a.png", "/p/b.png"};
        // Five entries are the limit, so /6.png in front pushes /5.png, the last one, off the end.
        QTest::newRow("sixth drops the oldest")
            << QStringList{"/1.png", "/2.png", "/3.png", "/4.png", "/5.png"} << "/6.png"
            << QStringList{"/6.png", "/1.png", "/2.png", "/3.png", "/4.png"};
        // Nothing is lost here, since /5.png is already one of the five and only changes its
        // place.
        QTest::newRow("the oldest again, full list")
            << QStringList{"/1.png", "/2.png", "/3.png", "/4.png", "/5.png"} << "/5.png"
            << QStringList{"/5.png", "/1.png", "/2.png", "/3.png", "/4.png"};
        QTest::newRow("names differing in case are two files")
            << QStringList{"/p/A.png"} << "/p/a.png" << QStringList{"/p/a.png", "/p/A.png"};
        // Moving /3 to the front of seven gives /3, /1, /2, /4, /5, /6, /7, and the cut to five
        // then drops /6 and /7.
        QTest::newRow("an overlong stored list is cut") << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7"} << "/3"
                                                        << QStringList{"/3", "/1", "/2", "/4", "/5"};
    }

    void add()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, file);
        QFETCH(QStringList, result);
        QCOMPARE(WithRecentPicture(list, file), result);
    }

    void remove_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("middle") << QStringList{"/a", "/b", "/c"} << "/b" << QStringList{"/a", "/c"};
        QTest::newRow("last one") << QStringList{"/a"} << "/a" << QStringList();
        QTest::newRow("not listed") << QStringList{"/a", "/b"} << "/c" << QStringList{"/a", "/b"};
    }

    void remove()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, file);
        QFETCH(QStringList, result);
        QCOMPARE(WithoutRecentPicture(list, file), result);
    }

    // Stored places with gaps and repeats read as one compacted list, and a list
    // is stored in all places, compacted, the empty ones after it.
    void places_data()
    {
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("none") << QStringList{"", "", "", "", ""} << QStringList() << QStringList{"", "", "", "", ""};
        QTest::newRow("full") << QStringList{"/1", "/2", "/3", "/4", "/5"} << QStringList{"/1", "/2", "/3", "/4", "/5"}
                              << QStringList{"/1", "/2", "/3", "/4", "/5"};
        QTest::newRow("first place empty")
            << QStringList{"", "/a", "", "", ""} << QStringList{"/a"} << QStringList{"/a", "", "", "", ""};
        QTest::newRow("gaps between") << QStringList{"/a", "", "/b", "", "/c"} << QStringList{"/a", "/b", "/c"}
                                      << QStringList{"/a", "/b", "/c", "", ""};
        // The first place of a file decides its position; later repeats are dropped, so five
        // filled places shrink to two entries and three empty places.
        QTest::newRow("repeats") << QStringList{"/a", "/a", "/b", "/a", "/b"} << QStringList{"/a", "/b"}
                                 << QStringList{"/a", "/b", "", "", ""};
        QTest::newRow("repeat after a gap")
            << QStringList{"", "/b", "", "/a", "/b"} << QStringList{"/b", "/a"} << QStringList{"/b", "/a", "", "", ""};
        // Reading accepts fewer than five places, but writing gives five, so old values in the
        // places behind the list get overwritten with empty ones.
        QTest::newRow("fewer places") << QStringList{"/a"} << QStringList{"/a"} << QStringList{"/a", "", "", "", ""};
    }

    void places()
    {
        QFETCH(QStringList, places);
        QFETCH(QStringList, list);
        QFETCH(QStringList, stored);
        QCOMPARE(RecentPicturesOfPlaces(places), list);
        QCOMPARE(RecentPicturePlaces(list), stored);
        // Reading back what was written must give the same list, or the entries would shift each
        // time they are stored.
        QCOMPARE(RecentPicturesOfPlaces(stored), list);
    }

    void valueNames()
    {
        // The index counts from 0 and the name from 1, so 0 gives 1 at the end and the last index,
        // 4, gives 5.
        QCOMPARE(RecentPictureValue(0), QStringLiteral("Последний1"));
        QCOMPARE(RecentPictureValue(RecentPictureCount - 1), QStringLiteral("Последний5"));
    }
};

QTEST_GUILESS_MAIN(TestRecentPictureList)
#include "test_recent_picture_list.moc"
