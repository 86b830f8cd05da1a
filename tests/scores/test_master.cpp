/*
 * ShowBestResults is run as the game runs it: it takes five strings, puts the result into the
 * section for its size, writes the file and shows a modal TBestUser. ScriptedDialogs passes the
 * dialog to a callback that reads the table while it is up, and the file is then read back with
 * ReadResultPlace and compared. These tests share one file at the place BestResultsPath gives, so
 * init removes it before each test and cleanupTestCase after the last. Two further tests build the
 * dialog directly to check its look and how it closes.
 */
#include "controls/GradBtn.h"
#include "endgame/master.h"
#include "platform/AppError.h"
#include "scores/best/ResultsFile.h"
#include "scores/best/ResultsLocation.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// A name of its own keeps the tests away from any other results file in the same folder.
const QString FileName = QStringLiteral("test-master-results.ini");

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

struct Row {
    QString points, name, date;
    bool operator==(const Row&) const = default;
};

// Copies the texts out, because the dialog and its items are gone once ShowBestResults returns.
QList<Row> Rows(const QTreeWidget* list)
{
    QList<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}

// Shows the results and gives back what the table held when it was shown.
QList<Row> Show(const QStringList& values, QString* heading = nullptr)
{
    ScriptedDialogs dialogs;
    QList<Row> shown;
    // Must be set before the call below, which does not return until the dialog is closed. The
    // cast holds because TBestUser is the dialog these calls show. If none appears, the list stays
    // empty and the size checks of the callers fail.
    dialogs.onModal = [&](QDialog& dialog) {
        auto& best = static_cast<TBestUser&>(dialog);
        shown = Rows(best.ListView1);
        if (heading)
            *heading = best.Label2->text();
    };
    ShowBestResults(values);
    return shown;
}

// Gives the places as stored: bytes of the code page, with names still padded to 25.
QList<ResultPlace> StoredPlaces(const QByteArray& section)
{
    QList<ResultPlace> places;
    for (int place = 0; place < ResultPlaceCount; ++place)
        places.append(ReadResultPlace(BestResultsPath(FileName), section, place));
    return places;
}

// Place 0 gets 000010 and place 9 gets 000100, as fewer moves are better. The steps of ten leave
// room for a result between two places.
void StoreTen(const QByteArray& section)
{
    for (int place = 0; place < ResultPlaceCount; ++place)
        WriteResultPlace(BestResultsPath(FileName), section, place,
                         {QByteArray::number(10 * (place + 1)).rightJustified(6, '0'),
                          QByteArray("player") + QByteArray::number(place), "01.02.2026"});
}

// Names read from the file keep their padding and are shown with it, while the name of a new
// result is shown as it was given.
QString Padded(const QString& name)
{
    return name.leftJustified(25, u' ');
}

} // namespace

class TestMaster : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const QString path = BestResultsPath(FileName);
        QFile::remove(path);
        // The test of the refused write leaves a folder at this path, which QFile::remove cannot
        // delete.
        QDir(path).removeRecursively();
    }

    void cleanupTestCase() { init(); }

    void firstResultOfASize()
    {
        QString heading;
        // The values are the file name, the section, the player's name, the moves and the heading.
        const QList<Row> shown = Show(
            {FileName, QStringLiteral("5"), QStringLiteral("Аня"), QStringLiteral("25"), QStringLiteral("5 X 5")},
            &heading);
        QCOMPARE(heading, QStringLiteral("5 X 5"));
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown[0], (Row{QStringLiteral("000025"), QStringLiteral("Аня"), Today()}));
        for (int place = 1; place < 10; ++place)
            QCOMPARE(shown[place], (Row{QStringLiteral("999999"), QString(), QString()}));

        // The table and the file differ for unused places: the name is empty on screen but 25
        // blanks in the file.
        const QList<ResultPlace> stored = StoredPlaces("5");
        QCOMPARE(stored[0].points, QByteArray("000025"));
        QCOMPARE(stored[0].name.size(), 25);
        for (int place = 1; place < 10; ++place) {
            QCOMPARE(stored[place].points, QByteArray("999999"));
            QCOMPARE(stored[place].name, QByteArray(25, ' '));
            QVERIFY(stored[place].date.isEmpty());
        }
    }

    void newResultAmongTen_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("place"); // -1: not kept
        QTest::newRow("better than all") << "5" << 0;
        // 35 falls between 000030 at place 2 and 000040 at place 3, so it takes place 3 and pushes
        // the rest down.
        QTest::newRow("between") << "35" << 3;
        QTest::newRow("worse than all") << "500" << -1;
        // Zero would sort before every real result, so it must be refused and not taken for the
        // best.
        QTest::newRow("no moves") << "0" << -1;
    }

    void newResultAmongTen()
    {
        QFETCH(QString, moves);
        QFETCH(int, place);
        StoreTen("7");
        const QList<ResultPlace> before = StoredPlaces("7");
        const QList<Row> shown
            = Show({FileName, QStringLiteral("7"), QStringLiteral("Вова"), moves, QStringLiteral("7 X 7")});
        QCOMPARE(shown.size(), 10);
        const QList<ResultPlace> after = StoredPlaces("7");
        if (place < 0) {
            // A result that is not kept must leave every stored place as it was.
            QCOMPARE(after, before);
            QCOMPARE(shown[9].name, Padded(QStringLiteral("player9")));
            return;
        }
        QCOMPARE(shown[place], (Row{moves.rightJustified(6, u'0'), QStringLiteral("Вова"), Today()}));
        // The name is stored in code page 1251, one byte for each letter, and filled to 25 with
        // blanks.
        QCOMPARE(after[place].name, QByteArray("\xC2\xEE\xE2\xE0").leftJustified(25, ' '));
        // The old tenth place is gone from the table and the file.
        QCOMPARE(shown[9].name, Padded(QStringLiteral("player8")));
        // Each place below the new one moved down by one, so the old ninth is now the tenth.
        QCOMPARE(after[9], before[8]);
    }

    // With no name and no moves the call only shows the table. The tenth place was written from
    // empty fields, and both the table and the file must give it as 999999, the mark of an unused
    // place.
    void neitherPointsNorName()
    {
        StoreTen("4");
        WriteResultPlace(BestResultsPath(FileName), "4", 9, {"", "", ""});
        const QList<Row> shown = Show({FileName, QStringLiteral("4"), QString(), QString(), QStringLiteral("4 X 4")});
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown[0].name, Padded(QStringLiteral("player0")));
        QCOMPARE(shown[9].points, QStringLiteral("999999"));
        QCOMPARE(StoredPlaces("4")[9].points, QByteArray("999999"));
    }

    void refusedWriteShowsNothing()
    {
        // A folder where the file should be: the system refuses to replace it.
        QVERIFY(QDir().mkpath(BestResultsPath(FileName)));
        // Present although no dialog is expected, so that one shown by mistake is counted.
        ScriptedDialogs dialogs;
        bool thrown = false;
        try {
            ShowBestResults(
                {FileName, QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("9"), QStringLiteral("3 X 3")});
        } catch (const AppError& error) {
            thrown = true;
            QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + BestResultsPath(FileName));
        }
        // Without the flag, a call that threw nothing would pass, because the check of the message
        // sits in the handler.
        QVERIFY(thrown);
        QCOMPARE(dialogs.modalCount, 0);
    }

    // The numbers are fixed pixels, so a change to the layout of the dialog has to be made here as
    // well.
    void dialogLooksAsDesigned()
    {
        TBestUser dialog;
        dialog.Label2->setText(QStringLiteral("7 X 7"));
        QCOMPARE(dialog.size(), QSize(433, 291));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.ListView1->geometry(), QRect(14, 23, 404, 217));
        QCOMPARE(dialog.GradBtn23->geometry(), QRect(15, 250, 405, 26));
        QCOMPARE(dialog.Label2->geometry(), QRect(1, 1, 431, 16));
        QCOMPARE(dialog.ListView1->columnWidth(0), 65);
        QCOMPARE(dialog.ListView1->columnWidth(1), 235);
        QCOMPARE(dialog.ListView1->columnWidth(2), 100);
        QCOMPARE(dialog.ListView1->headerItem()->text(1), QStringLiteral("Игрок"));

        // Points are given as the corner of a control plus an offset: 15 + 202 is the middle of
        // the 405 pixel wide button. The button is bright red there and fades to the panel's
        // maroon at its edge.
        const QImage image = dialog.grab().toImage();
        QCOMPARE(image.pixelColor(5, 100), QColor(128, 0, 0));               // maroon panel
        QCOMPARE(image.pixelColor(15 + 202, 250 + 1), QColor(255, 0, 0));    // button centre
        QCOMPARE(image.pixelColor(15, 250 + 1), QColor(128, 0, 0));          // button edge
        QCOMPARE(image.pixelColor(14 + 200, 23 + 200), QColor(255, 255, 0)); // yellow table
        // Where the letters fall depends on the font, so the middle of the heading is searched
        // until one pure lime pixel turns up.
        bool lime = false;
        for (int x = 150; x < 280 && !lime; ++x)
            for (int y = 1; y < 17 && !lime; ++y)
                lime = image.pixelColor(x, y) == QColor(0, 255, 0);
        QVERIFY(lime);
    }

    void closeButtonEndsTheDialog_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("Enter") << true;
    }

    void closeButtonEndsTheDialog()
    {
        QFETCH(bool, byKey);
        TBestUser dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key below is sent straight to the button, so it is this check that shows a real
        // Enter would reach it.
        QTRY_VERIFY(dialog.GradBtn23->hasFocus());
        if (byKey)
            QTest::keyClick(dialog.GradBtn23, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.GradBtn23, Qt::LeftButton, {}, QPoint(200, 13));
        QTRY_VERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestMaster)
#include "test_master.moc"
