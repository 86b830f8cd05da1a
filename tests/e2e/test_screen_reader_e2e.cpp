/*
 * Runs the real game beside an accessibility bus and checks what a screen reader would find there.
 * Questions go out as busctl runs whose JSON answers are unpacked into paths, names and roles. The
 * test waits for the solved board on the screen, searches the applications on the bus for a table,
 * reads its cells and shifts a row through a cell's action. The desktop has to be started first,
 * since the game's environment and the reader's bus address both come from it.
 */
#include "board/game/BoardModel.h"
#include "tests/e2e/AccessibleDesktop.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace GameDriver;

namespace {

constexpr int Level = 3;
constexpr int PictureId = 3;
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
// The registry and the applications are asked at this same path; what tells them apart is the bus
// name.
const QString Root = QStringLiteral("/org/a11y/atspi/accessible/root");

// A screen reader's view of the running game: questions asked over the
// accessibility bus with busctl, as a reader asks them.
class ReaderBus {
public:
    QString address;
    // Bus name of the application being asked. The search in the test overwrites it with each
    // candidate and leaves it at the one that had the table.
    QString app;

    // The "data" of busctl's answer, or an empty array when there is none.
    QJsonArray Ask(const QStringList& arguments) const
    {
        const QByteArray out = XSession::Run(
            QStringLiteral("busctl"),
            QStringList{QStringLiteral("--address=") + address, QStringLiteral("--json=short")} + arguments);
        const QJsonValue data = QJsonDocument::fromJson(out).object().value(QStringLiteral("data"));
        // A method's reply is already an array with one element per return value, while a property
        // such as a name is a bare value. Wrapping the latter lets callers take first() in both
        // cases.
        return data.isArray() ? data.toArray() : QJsonArray{data};
    }
    // The D-Bus signature comes first, then the arguments as text: {"ii", "0", "1"} passes two
    // integers.
    QJsonArray Call(const QString& path, const QString& iface, const QString& method,
                    const QStringList& signatureAndArguments = {}) const
    {
        return Ask(QStringList{QStringLiteral("call"), app, path, iface, method} + signatureAndArguments);
    }
    QJsonValue Property(const QString& path, const QString& iface, const QString& name) const
    {
        return Ask({QStringLiteral("get-property"), app, path, iface, name}).first();
    }
    QString Name(const QString& path) const { return Property(path, Accessible, QStringLiteral("Name")).toString(); }
    QString Description(const QString& path) const
    {
        return Property(path, Accessible, QStringLiteral("Description")).toString();
    }
    QString Role(const QString& path) const
    {
        return Call(path, Accessible, QStringLiteral("GetRoleName")).first().toString();
    }
    QStringList Children(const QString& path) const
    {
        QStringList paths;
        // A child is a pair of bus name and object path; just the path is kept, so children are
        // asked under the same `app`.
        for (const QJsonValue& child : Call(path, Accessible, QStringLiteral("GetChildren")).first().toArray())
            paths.append(child.toArray().at(1).toString());
        return paths;
    }
    // The first object with this role below `path`, breadth first.
    QString Find(const QString& path, const QString& role) const
    {
        // Taking from the front and appending at the back gives the breadth-first order. `path`
        // itself is tested first, and a failed answer counts as no children, so the walk goes on
        // with the rest of the queue.
        QStringList queue{path};
        while (!queue.isEmpty()) {
            const QString next = queue.takeFirst();
            if (Role(next) == role)
                return next;
            queue.append(Children(next));
        }
        return {};
    }
    QString CellAt(const QString& table, int row, int column) const
    {
        const QJsonArray cell = Call(table, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("GetAccessibleAt"),
                                     {QStringLiteral("ii"), QString::number(row), QString::number(column)});
        return cell.first().toArray().at(1).toString();
    }
};

} // namespace

// The real game read by the desktop's accessibility bus (AT-SPI), as a screen
// reader reads it: the board a table of named cells whose actions shift lines.
class TestScreenReaderE2e : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    AccessibleDesktop desktop_;
    QProcessEnvironment env_;
    ReaderBus reader_;

private slots:
    void initTestCase()
    {
        if (!AccessibleDesktop::Available())
            QSKIP("needs dbus-daemon, busctl and the accessibility bus (at-spi2-core)");
        QVERIFY(home_.isValid());
        desktop_.Start(home_.path());
        QVERIFY(!QTest::currentTestFailed());
        env_ = desktop_.Environment();
        reader_.address = desktop_.BusAddress();
    }

    // QtTest calls this after a skipped initTestCase() too, so Stop() can come without a Start().
    void cleanupTestCase() { desktop_.Stop(); }

    void readsAndPlaysTheBoard()
    {
        const QImage mouse = BuiltinPicture(PictureId);
        GameProcess game;
        game.Start(QStringLiteral(PELMORA_BINARY), env_);
        QVERIFY(!QTest::currentTestFailed());
        BoardState board = SolvedBoard(Level);
        QString mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The game's own root on the bus, among the applications the registry knows.
        ReaderBus registry{reader_.address, QStringLiteral("org.a11y.atspi.Registry")};
        QString table;
        QElapsedTimer clock;
        clock.start();
        // The game may join the registry later than its window appears, so the whole list is
        // fetched again until a table turns up or WaitMs has passed.
        while (table.isEmpty() && clock.elapsed() < WaitMs) {
            for (const QJsonValue& app :
                 registry.Call(Root, Accessible, QStringLiteral("GetChildren")).first().toArray()) {
                reader_.app = app.toArray().at(0).toString();
                table = reader_.Find(Root, QStringLiteral("table"));
                if (!table.isEmpty())
                    break;
            }
            QThread::msleep(200);
        }
        QVERIFY2(!table.isEmpty(), "no table on the accessibility bus");
        QCOMPARE(reader_.Name(table), QStringLiteral("Доска"));
        const QString tables = QStringLiteral("org.a11y.atspi.Table");
        QCOMPARE(reader_.Property(table, tables, QStringLiteral("NRows")).toInt(), Level);
        QCOMPARE(reader_.Property(table, tables, QStringLiteral("NColumns")).toInt(), Level);

        QString cell = reader_.CellAt(table, 0, 1);
        // On the solved 3 × 3 board row 0, column 1 holds tile 2: cells are asked for from 0,
        // names count from 1.
        QCOMPARE(reader_.Name(cell), QStringLiteral("Плитка 2"));
        QCOMPARE(reader_.Description(cell), QStringLiteral("на месте"));
        const QJsonArray actions
            = reader_.Call(cell, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"))
                  .first()
                  .toArray();
        QCOMPARE(actions.size(), 4);
        // Index 1 in this list is the number DoAction gets below, so the order of the actions
        // matters.
        QCOMPARE(actions.at(1).toArray().at(1).toString(), QStringLiteral("Сдвинуть ряд 1 вправо"));

        // The action shifts the row as a press in the margin does.
        reader_.Call(cell, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"),
                     {QStringLiteral("i"), QStringLiteral("1")});
        // The top row goes from 1 2 3 to 3 1 2, the last tile wrapping round. Cell (0, 0) then
        // holds tile 3, whose home is row 1, column 3.
        board.Shift(RowRight, 0, 0);
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the action: ") + mismatch));
        cell = reader_.CellAt(table, 0, 0);
        QCOMPARE(reader_.Name(cell), QStringLiteral("Плитка 3"));
        QCOMPARE(reader_.Description(cell), QStringLiteral("место: ряд 1, столбец 3"));
        game.Exit();
    }
};

QTEST_MAIN(TestScreenReaderE2e)
#include "test_screen_reader_e2e.moc"
