// The day's table server on loopback: verified submissions per second and
// table reads per second from several keep-alive clients, their p50 and p99
// latency, and the server's peak memory. The server is the real program, a
// child process, on the database given (SQLite in a temporary folder unless
// told). Bounded in count and in time.
//   bench_server [--database URL] [--clients N] [--threads N] [--submissions N] [--reads N] [--seconds N]
// PostgreSQL: pg_virtualenv -t bench_server --database postgresql:

#include "tests/support/DailySolves.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/ServerProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* name;
    // The server process's processor time spent on the phase (user and system).
    double serverCpuMs = 0;
    long done = 0;
    long failed = 0;
    double seconds = 0;
    std::vector<double> latenciesMs;
};

// `clients` threads, each on its own kept-alive connection, take requests
// numbered 0..count-1 until all are taken or the time is up.
template <typename MakeRequest>
Phase run(const char* name, std::uint16_t port, int clients, long count, int seconds, int expectStatus,
          MakeRequest makeRequest)
{
    Phase phase;
    phase.name = name;
    std::atomic<long> next{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> failures(std::size_t(clients), 0);
    const auto begin = Clock::now();
    const auto until = begin + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto connection = std::make_unique<LoopbackConnection>(port);
            for (long i = next++; i < count && Clock::now() < until; i = next++) {
                const auto [method, target, body] = makeRequest(i);
                const auto sent = Clock::now();
                const auto answer = connection->Request(method, target, body);
                latencies[std::size_t(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (answer.status != expectStatus)
                    ++failures[std::size_t(c)];
                if (answer.status == 0)
                    connection = std::make_unique<LoopbackConnection>(port);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    phase.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (int c = 0; c < clients; ++c) {
        phase.latenciesMs.insert(phase.latenciesMs.end(), latencies[std::size_t(c)].begin(),
                                 latencies[std::size_t(c)].end());
        phase.failed += failures[std::size_t(c)];
    }
    phase.done = long(phase.latenciesMs.size()) - phase.failed;
    std::sort(phase.latenciesMs.begin(), phase.latenciesMs.end());
    return phase;
}

// A process's processor time so far, user and system, in ms; from /proc.
double processorMs(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // The fields after the command's name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000.0
        / double(sysconf(_SC_CLK_TCK));
}

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QString database;
    int clients = 8;
    long submissions = 5'000;
    long reads = 50'000;
    int seconds = 10;
    QString threads = QStringLiteral("0");
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments.at(i);
        const QString& value = arguments.at(i + 1);
        if (option == QLatin1String("--database"))
            database = value;
        else if (option == QLatin1String("--clients"))
            clients = std::clamp(value.toInt(), 1, 256);
        else if (option == QLatin1String("--submissions"))
            submissions = std::clamp(value.toLong(), 1L, 1'000'000L);
        else if (option == QLatin1String("--reads"))
            reads = std::clamp(value.toLong(), 1L, 10'000'000L);
        else if (option == QLatin1String("--threads"))
            threads = QString::number(std::clamp(value.toInt(), 1, 256));
        else if (option == QLatin1String("--seconds"))
            seconds = std::clamp(value.toInt(), 1, 600);
    }
    QTemporaryDir folder;
    if (database.isEmpty())
        database = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("results.sqlite"));

    // Every submission a distinct install's solve of today's 4 x 4 puzzle, at a
    // human pace; the bodies are made before the clock starts.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QByteArray day = today.toString(Qt::ISODate).toLatin1();
    const auto moves = DailySolveMoves(today, 4, 900);
    std::vector<QByteArray> bodies;
    bodies.reserve(std::size_t(submissions));
    for (long i = 0; i < submissions; ++i)
        bodies.push_back(SubmissionBody(TestHexId(std::uint64_t(i), 7), TestHexId(std::uint64_t(i), 8),
                                        QStringLiteral("Игрок %1").arg(i), moves));

    ServerProcess server;
    QString error;
    // All the clients are one address: the per-address limits are lifted.
    QStringList serverArguments{QStringLiteral("--database"),
                                database,
                                QStringLiteral("--submissions-per-minute"),
                                QStringLiteral("100000000"),
                                QStringLiteral("--submission-burst"),
                                QStringLiteral("100000000"),
                                QStringLiteral("--connections-per-address"),
                                QStringLiteral("10000")};
    if (threads != QLatin1String("0"))
        serverArguments << QStringLiteral("--threads") << threads;
    if (!server.Start(QStringLiteral(PELMORA_SERVER_PROGRAM), serverArguments, &error)) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(error));
        return 1;
    }
    const QByteArray submitTarget = "/api/v1/daily/" + day + "/4/results";
    const double beforeSubmit = processorMs(server.Pid());
    Phase submit = run("verified submissions", server.Port(), clients, submissions, seconds, 201, [&](long i) {
        return std::tuple<QByteArray, QByteArray, QByteArray>{"POST", submitTarget, bodies[std::size_t(i)]};
    });
    const QByteArray readTarget = "/api/v1/daily/" + day + "/4?limit=10";
    const double beforeRead = processorMs(server.Pid());
    submit.serverCpuMs = beforeRead - beforeSubmit;
    Phase read = run("table reads", server.Port(), clients, reads, seconds, 200, [&](long) {
        return std::tuple<QByteArray, QByteArray, QByteArray>{"GET", readTarget, QByteArray()};
    });
    read.serverCpuMs = processorMs(server.Pid()) - beforeRead;
    const long peakKiB = PeakResidentKiB(pid_t(server.Pid()));
    const int exitCode = server.Stop();

    std::printf("database: %s, %d clients, server threads %s, server exit %d\n",
                qPrintable(database.section(u':', 0, 0)), clients,
                threads == QLatin1String("0") ? "one per core" : qPrintable(threads), exitCode);
    std::printf("| %-22s | %8s | %6s | %8s | %8s | %8s | %14s | %10s |\n", "phase", "done", "failed", "per s", "p50 ms",
                "p99 ms", "server CPU ms/r", "server MiB");
    for (const Phase& phase : {submit, read})
        std::printf("| %-22s | %8ld | %6ld | %8.0f | %8.2f | %8.2f | %14.3f | %10.1f |\n", phase.name, phase.done,
                    phase.failed, double(phase.done) / phase.seconds, percentile(phase.latenciesMs, 0.50),
                    percentile(phase.latenciesMs, 0.99), phase.serverCpuMs / double(std::max(phase.done, 1L)),
                    double(peakKiB) / 1024.0);
    return submit.failed + read.failed == 0 ? 0 : 1;
}
