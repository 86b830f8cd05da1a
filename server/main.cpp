#include "server/ServerOptions.h"
#include "server/api/ServerApi.h"
#include "server/http/HttpServer.h"
#include "server/store/ResultStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

std::unique_ptr<ResultStore> openStore(const ServerOptions& options)
{
    QString error;
    auto store = ResultStore::Open(options.database, &error);
    if (!store)
        print(stderr, QStringLiteral("pelmora-server: %1\n").arg(error));
    return store;
}

// Each worker thread's own store, its own database connection, and the API on it.
ApiHandlerFactory storeAndApi(const ServerOptions& options)
{
    ServerSettings settings;
    settings.plausibility.minGapMs = options.flagGapMs;
    settings.plausibility.minMeanMs = options.flagMeanMs;
    return [database = options.database, settings]() -> ApiHandler {
        QString error;
        std::shared_ptr<ResultStore> store = ResultStore::Open(database, &error);
        if (!store) {
            print(stderr, QStringLiteral("pelmora-server: %1\n").arg(error));
            return {};
        }
        auto api = std::make_shared<ServerApi>(*store, settings, [] { return QDateTime::currentMSecsSinceEpoch(); });
        return [store, api](const ApiRequest& request) { return api->Handle(request); };
    };
}

// One line a result, tab-separated for scripts: entry, size, name, moves,
// time in ms, the reason it was flagged and whether it has been allowed.
int listFlagged(const ServerOptions& options)
{
    const auto store = openStore(options);
    if (!store)
        return 1;
    const auto flagged = store->Flagged(QDate::fromString(options.date, Qt::ISODate));
    if (!flagged) {
        print(stderr, QStringLiteral("pelmora-server: %1\n").arg(store->LastError()));
        return 1;
    }
    print(stdout, QStringLiteral("id\tsize\tname\tmoves\ttime_ms\treason\tallowed\n"));
    for (const StoredResult& result : *flagged)
        print(stdout,
              QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                  .arg(result.id)
                  .arg(result.size)
                  .arg(result.name, QString::number(result.moves), QString::number(result.timeMs), result.flag,
                       result.allowed ? QStringLiteral("yes") : QStringLiteral("no")));
    return 0;
}

int allow(const ServerOptions& options)
{
    const auto store = openStore(options);
    if (!store)
        return 1;
    switch (store->Allow(options.entry)) {
    case AllowOutcome::Allowed:
        print(stdout, QStringLiteral("pelmora-server: entry %1 is on its table\n").arg(options.entry));
        return 0;
    case AllowOutcome::NotFound:
        print(stderr, QStringLiteral("pelmora-server: no flagged entry %1\n").arg(options.entry));
        return 1;
    case AllowOutcome::Failed:
        break;
    }
    print(stderr, QStringLiteral("pelmora-server: %1\n").arg(store->LastError()));
    return 1;
}

int serve(const ServerOptions& options)
{
    // Blocked before any thread starts, so every thread inherits the mask and
    // only the wait below takes the stopSignals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The schema is brought up to date once, and a database that cannot be
    // reached stops the program before it listens.
    if (!openStore(options))
        return 1;
    HttpServer server(options.http, storeAndApi(options));
    QString error;
    if (!server.Start(&error)) {
        print(stderr, QStringLiteral("pelmora-server: %1\n").arg(error));
        return 1;
    }
    print(stdout,
          QStringLiteral("pelmora-server: serving on %1 port %2\n")
              .arg(QString::fromUtf8(options.http.address))
              .arg(server.Port()));
    int received = 0;
    sigwait(&stopSignals, &received);
    print(stdout, QStringLiteral("pelmora-server: stopping\n"));
    server.Stop(10'000);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ServerOptions options = parseServerOptions(arguments, QProcessEnvironment::systemEnvironment());
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("pelmora-server: %1\n%2").arg(options.error, serverUsage()));
        return 2;
    }
    switch (options.command) {
    case ServerOptions::Command::Help:
        print(stdout, serverUsage());
        return 0;
    case ServerOptions::Command::Version:
        print(stdout, QStringLiteral("pelmora-server %1\n").arg(QStringLiteral(PELMORA_VERSION)));
        return 0;
    case ServerOptions::Command::Serve:
        return serve(options);
    case ServerOptions::Command::Flagged:
        return listFlagged(options);
    case ServerOptions::Command::Allow:
        return allow(options);
    }
    return 1;
}
