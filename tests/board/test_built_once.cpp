#include "board/solver/BuiltOnce.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

class TestBuiltOnce : public QObject {
    Q_OBJECT

private slots:
    void failedOrCancelledBuildLeavesTheWorkToTheNextCaller();
    void callersMeetingAtABuildShareIt();
};

// A build that ends in an error passes it on; one that is cancelled gives
// nothing; neither leaves the next caller waiting for ever: it builds.
void TestBuiltOnce::failedOrCancelledBuildLeavesTheWorkToTheNextCaller()
{
    BuiltOnce<int> value;
    const std::atomic<bool> go{false};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, value.Get(go, [](const std::atomic<bool>&) -> std::unique_ptr<int> {
        throw std::runtime_error("no memory for the table");
    }));
    QCOMPARE(value.Ready(), nullptr);
    std::atomic<bool> stop{false};
    QCOMPARE(value.Get(stop,
                       [&stop](const std::atomic<bool>&) -> std::unique_ptr<int> {
                           stop = true;
                           return nullptr;
                       }),
             nullptr);
    const int* built = value.Get(go, [](const std::atomic<bool>&) { return std::make_unique<int>(7); });
    QVERIFY(built);
    QCOMPARE(*built, 7);
    QCOMPARE(value.Ready(), built);
}

// A caller arriving during the build waits for it and gets the same value; the
// build runs once.
void TestBuiltOnce::callersMeetingAtABuildShareIt()
{
    BuiltOnce<int> value;
    const std::atomic<bool> go{false};
    std::atomic<int> builds{0};
    std::atomic<bool> building{false};
    const auto build = [&](const std::atomic<bool>&) {
        ++builds;
        building = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::make_unique<int>(3);
    };
    const int* first = nullptr;
    std::thread builder([&] { first = value.Get(go, build); });
    while (!building)
        std::this_thread::yield();
    const int* second = value.Get(go, build);
    builder.join();
    QCOMPARE(first, second);
    QCOMPARE(builds.load(), 1);
}

QTEST_GUILESS_MAIN(TestBuiltOnce)
#include "test_built_once.moc"
