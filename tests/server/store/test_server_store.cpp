// The day's table's results kept in the database: the first solve counts, the
// secret guards an install, the table's order and places, flagged results off
// it until allowed, and stores sharing one database at once. The same cases
// run on SQLite and on PostgreSQL (StoreUnderTest).
#include "server/store/ResultStore.h"
#include "tests/server/store/StoreUnderTest.h"
#include "tests/support/DailySolves.h"

#include <QTest>
#include <QThread>

#include <latch>
#include <memory>

namespace {

const QDate Day(2026, 12, 17);
const QString Secret = TestHexId(1, 0x5ec);

NewResult Solve(std::uint64_t player, std::int64_t moves, std::int64_t timeMs, std::int64_t receivedMs,
                const QString& flag = QString())
{
    StoredResult result;
    result.day = Day;
    result.size = 4;
    result.install = TestHexId(player);
    result.name = QStringLiteral("Игрок %1").arg(player);
    result.moves = moves;
    result.timeMs = timeMs;
    result.receivedMs = receivedMs;
    result.version = QStringLiteral("1.0");
    result.flag = flag;
    return {result, Secret};
}

NewResult OnDay(NewResult solve, QDate day)
{
    solve.result.day = day;
    return solve;
}

NewResult WithSecret(NewResult solve, const QString& secret)
{
    solve.secret = secret;
    return solve;
}

QStringList Names(const QList<TableRow>& rows)
{
    QStringList names;
    for (const TableRow& row : rows)
        names.append(QStringLiteral("%1:%2").arg(row.place).arg(row.name));
    return names;
}

} // namespace

class TestServerStore : public QObject {
    Q_OBJECT

private:
    StoreUnderTest database_;
    QString url_;

    std::unique_ptr<ResultStore> Open()
    {
        QString error;
        std::unique_ptr<ResultStore> store = ResultStore::Open(url_, &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

private slots:
    void init() { url_ = database_.FreshUrl(); }

    void firstSolveCounts()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        const Addition first = store->Add(Solve(1, 30, 60'000, 1000));
        QCOMPARE(first.outcome, AddOutcome::Added);
        QCOMPARE(first.place, 1);
        QCOMPARE(first.solvers, 1);
        QCOMPARE(first.entry.moves, 30);
        QCOMPARE(first.entry.install, TestHexId(1));

        const Addition again = store->Add(Solve(1, 12, 9000, 2000));
        QCOMPARE(again.outcome, AddOutcome::Existing);
        QCOMPARE(again.entry.id, first.entry.id);
        QCOMPARE(again.entry.moves, 30);
        QCOMPARE(again.entry.timeMs, 60'000);
        QCOMPARE(again.place, 1);
        QCOMPARE(again.solvers, 1);

        const Addition otherSize = store->Add([] {
            NewResult solve = Solve(1, 50, 1000, 3000);
            solve.result.size = 5;
            return solve;
        }());
        QCOMPARE(otherSize.outcome, AddOutcome::Added);
        QCOMPARE(store->Table(Day, 4, 10)->solvers, 1);
    }

    void wrongSecretRefused()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        QCOMPARE(store->Add(Solve(1, 30, 60'000, 1000)).outcome, AddOutcome::Added);
        const QDate nextDay = Day.addDays(1);
        QCOMPARE(store->Add(WithSecret(OnDay(Solve(1, 20, 1000, 2000), nextDay), TestHexId(2, 0x5ec))).outcome,
                 AddOutcome::WrongSecret);
        QCOMPARE(store->Table(nextDay, 4, 10)->solvers, 0);
        QCOMPARE(store->Add(OnDay(Solve(1, 20, 1000, 2000), nextDay)).outcome, AddOutcome::Added);
    }

    void orderAndPlaces()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        // Fewest moves, then the shortest time, then the earliest, then the
        // first kept.
        store->Add(Solve(1, 40, 10'000, 100));
        store->Add(Solve(2, 30, 90'000, 200));
        store->Add(Solve(3, 30, 50'000, 300));
        store->Add(Solve(4, 30, 50'000, 250));
        store->Add(Solve(5, 30, 50'000, 250));
        store->Add(Solve(6, 55, 5'000, 50));
        const std::optional<DayTable> table = store->Table(Day, 4, 10);
        QVERIFY(table);
        QCOMPARE(table->solvers, 6);
        QCOMPARE(Names(table->rows),
                 QStringList({"1:Игрок 4", "2:Игрок 5", "3:Игрок 3", "4:Игрок 2", "5:Игрок 1", "6:Игрок 6"}));
        QCOMPARE(table->rows.first().moves, 30);
        QCOMPARE(table->rows.first().timeMs, 50'000);
        QVERIFY(!table->you);

        const std::optional<DayTable> top = store->Table(Day, 4, 2, TestHexId(6));
        QVERIFY(top);
        QCOMPARE(Names(top->rows), QStringList({"1:Игрок 4", "2:Игрок 5"}));
        QCOMPARE(top->solvers, 6);
        QVERIFY(top->you);
        QCOMPARE(top->you->place, 6);
        QCOMPARE(top->you->name, QStringLiteral("Игрок 6"));
        QCOMPARE(top->you->moves, 55);
        QVERIFY(!store->Table(Day, 4, 2, TestHexId(99))->you);
        QCOMPARE(store->Table(Day, 4, 1000)->rows.size(), 6);
        QCOMPARE(store->Table(Day, 5, 10)->solvers, 0);
        QCOMPARE(store->Table(Day.addDays(-1), 4, 10)->rows.size(), 0);
    }

    void flaggedOffTheTableUntilAllowed()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        store->Add(Solve(1, 40, 10'000, 100));
        const Addition flagged = store->Add(Solve(2, 20, 900, 200, QStringLiteral("too fast")));
        QCOMPARE(flagged.outcome, AddOutcome::Added);
        QVERIFY(!flagged.place);
        QCOMPARE(flagged.solvers, 1);
        QCOMPARE(flagged.entry.flag, QStringLiteral("too fast"));
        std::optional<DayTable> table = store->Table(Day, 4, 10, TestHexId(2));
        QCOMPARE(Names(table->rows), QStringList({"1:Игрок 1"}));
        QVERIFY(!table->you);

        const std::optional<QList<StoredResult>> listed = store->Flagged(Day);
        QVERIFY(listed);
        QCOMPARE(listed->size(), 1);
        QCOMPARE(listed->first().id, flagged.entry.id);
        QCOMPARE(listed->first().flag, QStringLiteral("too fast"));
        QVERIFY(store->Flagged(Day.addDays(1))->isEmpty());

        QCOMPARE(store->Allow(flagged.entry.id), AllowOutcome::Allowed);
        QCOMPARE(store->Allow(flagged.entry.id + 1000), AllowOutcome::NotFound);
        table = store->Table(Day, 4, 10, TestHexId(2));
        QCOMPARE(Names(table->rows), QStringList({"1:Игрок 2", "2:Игрок 1"}));
        QCOMPARE(table->solvers, 2);
        QCOMPARE(table->you->place, 1);
        QVERIFY(store->Flagged(Day)->first().allowed);
    }

    void removeWithTheSecret()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        store->Add(Solve(1, 40, 10'000, 100));
        store->Add(OnDay(Solve(1, 40, 10'000, 100), Day.addDays(1)));
        store->Add(Solve(2, 30, 10'000, 100));
        QVERIFY(store->Table(Day, 4, 10));

        const Removal refused = store->RemoveInstall(TestHexId(1), TestHexId(2, 0x5ec));
        QCOMPARE(refused.outcome, RemovalOutcome::WrongSecret);
        QCOMPARE(store->Table(Day, 4, 10)->solvers, 2);

        const Removal removed = store->RemoveInstall(TestHexId(1), Secret);
        QCOMPARE(removed.outcome, RemovalOutcome::Removed);
        QCOMPARE(removed.removed, 2);
        QCOMPARE(Names(store->Table(Day, 4, 10)->rows), QStringList({"1:Игрок 2"}));
        QCOMPARE(store->Table(Day.addDays(1), 4, 10)->solvers, 0);
        QCOMPARE(store->RemoveInstall(TestHexId(1), Secret).removed, 0);
        // Gone with its entries: the install may start again with a new secret.
        QCOMPARE(store->Add(WithSecret(Solve(1, 40, 10'000, 500), TestHexId(3, 0x5ec))).outcome, AddOutcome::Added);
    }

    // Two servers take the same install's result at one moment: one entry,
    // one secret.
    void sameInstallAtOnce_data()
    {
        QTest::addColumn<bool>("sameSecret");
        QTest::newRow("the same secret") << true;
        QTest::newRow("two secrets") << false;
    }

    void sameInstallAtOnce()
    {
        QFETCH(bool, sameSecret);
        constexpr int Players = 20;
        QList<AddOutcome> outcomes[2];
        std::latch opened(2);
        auto add = [&](int side) {
            QString error;
            std::unique_ptr<ResultStore> store = ResultStore::Open(url_, &error);
            opened.arrive_and_wait();
            if (!store)
                return;
            for (int player = 1; player <= Players; ++player) {
                const QString secret = sameSecret ? Secret : TestHexId(side, 0x5ec);
                outcomes[side].append(store->Add(WithSecret(Solve(player, 10 + side, 1000, 100), secret)).outcome);
            }
        };
        std::unique_ptr<QThread> other(QThread::create(add, 1));
        other->start();
        add(0);
        QVERIFY(other->wait(60'000));

        QCOMPARE(outcomes[0].size(), Players);
        QCOMPARE(outcomes[1].size(), Players);
        for (int index = 0; index < Players; ++index) {
            const QSet<AddOutcome> both{outcomes[0][index], outcomes[1][index]};
            const AddOutcome second = sameSecret ? AddOutcome::Existing : AddOutcome::WrongSecret;
            QCOMPARE(both, QSet<AddOutcome>({AddOutcome::Added, second}));
        }
        const std::unique_ptr<ResultStore> store = Open();
        QCOMPARE(store->Table(Day, 4, 100)->solvers, Players);
        QCOMPARE(database_.Value(QStringLiteral("SELECT COUNT(*) FROM results")), QString::number(Players));
        QCOMPARE(database_.Value(QStringLiteral("SELECT COUNT(*) FROM players")), QString::number(Players));
    }

    void migrationsOnce()
    {
        {
            std::unique_ptr<ResultStore> first;
            std::unique_ptr<ResultStore> second;
            std::latch opened(1);
            std::unique_ptr<QThread> other(QThread::create([&] {
                opened.wait();
                second = Open();
            }));
            other->start();
            opened.count_down();
            first = Open();
            QVERIFY(other->wait(60'000));
            QVERIFY(first);
            QVERIFY(second);
            QCOMPARE(first->Add(Solve(1, 40, 10'000, 100)).outcome, AddOutcome::Added);
        }
        const std::unique_ptr<ResultStore> again = Open();
        QVERIFY(again);
        QCOMPARE(again->Table(Day, 4, 10)->solvers, 1);
        QCOMPARE(database_.Value(QStringLiteral("SELECT COUNT(*) FROM schema_version")), QStringLiteral("1"));
        QVERIFY(again->Healthy());
    }

    // A table is read from memory for at most a second; the store's own
    // additions show at once.
    void tableCachedBriefly()
    {
        const std::unique_ptr<ResultStore> reader = Open();
        const std::unique_ptr<ResultStore> writer = Open();
        QVERIFY(reader && writer);
        reader->Add(Solve(1, 40, 10'000, 100));
        QCOMPARE(reader->Table(Day, 4, 10)->solvers, 1);
        writer->Add(Solve(2, 30, 10'000, 200));
        QTest::qWait(ResultStore::TableCacheMs + 100);
        QCOMPARE(Names(reader->Table(Day, 4, 10)->rows), QStringList({"1:Игрок 2", "2:Игрок 1"}));
        reader->Add(Solve(3, 20, 10'000, 300));
        QCOMPARE(reader->Table(Day, 4, 10)->solvers, 3);
    }

    // A database that fails gives failures, never an exception or a crash,
    // and the store answers again once it works.
    void databaseFailing()
    {
        const std::unique_ptr<ResultStore> store = Open();
        QVERIFY(store);
        QCOMPARE(store->Add(Solve(1, 40, 10'000, 100)).outcome, AddOutcome::Added);
        QCOMPARE(database_.Execute(QStringLiteral("ALTER TABLE results RENAME TO results_away")), QString());
        QCOMPARE(store->Add(Solve(2, 30, 10'000, 200)).outcome, AddOutcome::Failed);
        QVERIFY(!store->Table(Day.addDays(-3), 4, 10));
        QVERIFY(!store->Flagged(Day));
        QCOMPARE(store->Allow(1), AllowOutcome::Failed);
        QCOMPARE(store->RemoveInstall(TestHexId(1), Secret).outcome, RemovalOutcome::Failed);
        QVERIFY(!store->LastError().isEmpty());
        QCOMPARE(database_.Execute(QStringLiteral("ALTER TABLE results_away RENAME TO results")), QString());
        QCOMPARE(store->Add(Solve(2, 30, 10'000, 200)).outcome, AddOutcome::Added);
    }
};

QTEST_GUILESS_MAIN(TestServerStore)
#include "test_server_store.moc"
