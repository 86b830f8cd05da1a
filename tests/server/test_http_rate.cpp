/*
 * Checks the arithmetic behind the submission limit without a server or a real clock.
 * SubmissionRate gets the time as an argument, so the tests can step to the exact millisecond of a
 * refill. ClientAddress() picks the address a request is counted for, and RateKey() turns an
 * address into the name of its bucket; both are checked as plain functions from tables of input
 * and expected result.
 */
#include "server/http/PeerAddress.h"
#include "server/http/SubmissionRate.h"

#include <QTest>

class TestHttpRate : public QObject {
    Q_OBJECT

private slots:
    void burstThenRefill_data();
    void burstThenRefill();
    void addressesAreCountedApart();
    void tableForgetsTheLongestUnseen();
    void clientBehindTheProxy_data();
    void clientBehindTheProxy();
    void rateKey_data();
    void rateKey();
};

void TestHttpRate::burstThenRefill_data()
{
    QTest::addColumn<int>("perMinute");
    QTest::addColumn<int>("burst");
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<qint64>("refillMs");
    // refillMs is 60000 / perMinute, and retryAfter the same wait in seconds: 30 a minute gives
    // 2000 ms and 2 s.
    QTest::newRow("one a second") << 60 << 5 << 1 << qint64(1'000);
    QTest::newRow("30 a minute") << 30 << 10 << 2 << qint64(2'000);
    QTest::newRow("one a minute") << 1 << 1 << 60 << qint64(60'000);
}

void TestHttpRate::burstThenRefill()
{
    QFETCH(int, perMinute);
    QFETCH(int, burst);
    QFETCH(int, retryAfter);
    QFETCH(qint64, refillMs);
    SubmissionRate rate(perMinute, burst, 100);
    const qint64 start = 1'000'000;
    for (int i = 0; i < burst; ++i)
        QCOMPARE(rate.take("10.0.0.1", start), 0);
    // take() returns 0 when the submission is accepted, otherwise the seconds to wait. With the
    // burst spent at one instant, that is the whole refill time.
    QCOMPARE(rate.take("10.0.0.1", start), retryAfter);
    // One millisecond early is still too early. At the exact time a single submission is refilled,
    // and the second take at that moment is refused.
    QVERIFY(rate.take("10.0.0.1", start + refillMs - 1) > 0);
    QCOMPARE(rate.take("10.0.0.1", start + refillMs), 0);
    QVERIFY(rate.take("10.0.0.1", start + refillMs) > 0);
    // A long quiet time refills no more than the burst.
    const qint64 later = start + 100 * refillMs * burst;
    for (int i = 0; i < burst; ++i)
        QCOMPARE(rate.take("10.0.0.1", later), 0);
    QVERIFY(rate.take("10.0.0.1", later) > 0);
}

void TestHttpRate::addressesAreCountedApart()
{
    SubmissionRate rate(1, 2, 100);
    QCOMPARE(rate.take("10.0.0.1", 0), 0);
    QCOMPARE(rate.take("10.0.0.1", 0), 0);
    QVERIFY(rate.take("10.0.0.1", 0) > 0);
    // A bucket of its own, still full although the first address has emptied its one.
    QCOMPARE(rate.take("10.0.0.2", 0), 0);
    // A reading from before the last one takes nothing back from the bucket.
    QVERIFY(rate.take("10.0.0.1", -5'000) > 0);
}

void TestHttpRate::tableForgetsTheLongestUnseen()
{
    // The third argument is how many addresses the table holds. All calls pass time 0, so it is
    // the order of the calls, not the clock, that decides who goes.
    SubmissionRate rate(1, 1, 3);
    for (const char* peer : {"a", "b", "c"})
        QCOMPARE(rate.take(peer, 0), 0);
    // "a" seen again: "b" is now the longest unseen, and goes when "d" comes.
    QVERIFY(rate.take("a", 0) > 0);
    QCOMPARE(rate.take("d", 0), 0);
    QCOMPARE(rate.size(), 3);
    // A refused take counts as being seen too. After "d" the order is c, a, d; these two refusals
    // make it d, a, c, so "b" then pushes out "d".
    QVERIFY(rate.take("a", 0) > 0);
    QVERIFY(rate.take("c", 0) > 0);
    // A forgotten address starts again with a full bucket, so "b" is accepted though it had spent
    // its one submission.
    QCOMPARE(rate.take("b", 0), 0);
    QCOMPARE(rate.size(), 3);
}

void TestHttpRate::clientBehindTheProxy_data()
{
    QTest::addColumn<QByteArray>("peer");
    QTest::addColumn<QByteArray>("forwardedFor");
    QTest::addColumn<QByteArray>("trustedProxy");
    QTest::addColumn<QByteArray>("client");
    // With no proxy set, the header is ignored, whatever it claims.
    QTest::newRow("no proxy trusted") << QByteArray("10.0.0.9") << QByteArray("1.2.3.4") << QByteArray()
                                      << QByteArray("10.0.0.9");
    QTest::newRow("not the proxy") << QByteArray("10.0.0.9") << QByteArray("1.2.3.4") << QByteArray("10.0.0.1")
                                   << QByteArray("10.0.0.9");
    QTest::newRow("the proxy") << QByteArray("10.0.0.1") << QByteArray("1.2.3.4") << QByteArray("10.0.0.1")
                               << QByteArray("1.2.3.4");
    QTest::newRow("the proxy's own entry is the last")
        << QByteArray("10.0.0.1") << QByteArray("6.6.6.6, 1.2.3.4") << QByteArray("10.0.0.1") << QByteArray("1.2.3.4");
    QTest::newRow("IPv6 client") << QByteArray("::1") << QByteArray("2001:db8::7") << QByteArray("::1")
                                 << QByteArray("2001:db8::7");
    QTest::newRow("no header") << QByteArray("10.0.0.1") << QByteArray() << QByteArray("10.0.0.1")
                               << QByteArray("10.0.0.1");
    // If the last entry is no address, the peer itself is used. The entry before it is not tried,
    // as the client may have written that one.
    QTest::newRow("not an address") << QByteArray("10.0.0.1") << QByteArray("1.2.3.4, evil") << QByteArray("10.0.0.1")
                                    << QByteArray("10.0.0.1");
    QTest::newRow("too long") << QByteArray("10.0.0.1") << QByteArray(5000, '1') << QByteArray("10.0.0.1")
                              << QByteArray("10.0.0.1");
}

void TestHttpRate::clientBehindTheProxy()
{
    QFETCH(QByteArray, peer);
    QFETCH(QByteArray, forwardedFor);
    QFETCH(QByteArray, trustedProxy);
    QFETCH(QByteArray, client);
    QCOMPARE(ClientAddress(peer, forwardedFor, trustedProxy), client);
}

void TestHttpRate::rateKey_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("IPv4") << QByteArray("192.0.2.17") << QByteArray("192.0.2.17");
    // The first four groups are the /64. The next row differs only after them and must give the
    // same key, so a host changing its address within its network gets no new bucket.
    QTest::newRow("IPv6") << QByteArray("2001:db8:1:2:3:4:5:6") << QByteArray("2001:db8:1:2::/64");
    QTest::newRow("same /64") << QByteArray("2001:db8:1:2:ffff::1") << QByteArray("2001:db8:1:2::/64");
    QTest::newRow("loopback") << QByteArray("::1") << QByteArray("::/64");
}

void TestHttpRate::rateKey()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, key);
    QCOMPARE(RateKey(address), key);
}

QTEST_GUILESS_MAIN(TestHttpRate)
#include "test_http_rate.moc"
