#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Starts the real game on an X display and plays one margin press.
class TestSmoke : public QObject {
    Q_OBJECT

private slots:
    void marginPressShiftsAColumn()
    {
        QTemporaryDir home;
        GameDriver::GameProcess game;
        game.Start(QStringLiteral(PELMORA_BINARY), XSession::FreshPlayer(home.path()));
        QVERIFY(!QTest::currentTestFailed());
        QThread::msleep(1000);

        const QImage before = XSession::Grab();
        const QPoint green = XSession::FindGreenArea(before);
        QVERIFY(green.x() >= 0);
        const QPoint paint = green + QPoint(5, 5);
        // Built-in picture 3 (288 × 272) at 3 × 3: tiles of 96 × 90.
        const QRect cell1(paint + QPoint(22 + 97, 22), QSize(96, 90));
        const QRect cell4(paint + QPoint(22 + 97, 22 + 91), QSize(96, 90));
        QVERIFY(before.copy(cell1) != before.copy(cell4));

        XSession::Click(paint + QPoint(22 + 97 + 40, 10));
        QThread::msleep(700);
        const QImage after = XSession::Grab();
        // Column 1 moved up: the tile that was in cell 4 is now in cell 1.
        QCOMPARE(after.copy(cell1), before.copy(cell4));
        QCOMPARE(after.copy(QRect(paint, QSize(20, 20))), before.copy(QRect(paint, QSize(20, 20))));

        game.Stop();
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "test_smoke.moc"
