#pragma once

#include "board/game/TimedMove.h"
#include "dailytable/DayTable.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class HttpModule;
struct HttpAnswer;
struct HttpRequest;
struct InstallIdentity;

// The game's side of the day's table: every request runs on a worker thread
// (through the HTTP module) and answers with a signal on the thread that owns
// the client; nothing here ever waits for the server.
class TableClient : public QObject {
    Q_OBJECT
public:
    // `serverUrl` is the "Сервер таблицы" setting or the command line's
    // --table-server, e.g. "http://127.0.0.1:8080".
    explicit TableClient(const QString& serverUrl, QObject* parent = nullptr);
    ~TableClient() override;

    // Sends a solved puzzle of the day. `journalGameId` is the journal's row of
    // the game; the answer names it.
    void Send(std::int64_t journalGameId, QDate day, int size, const QString& name, const QList<TimedMove>& moves);
    // Reads a day's table, this install's row included.
    void ReadTable(QDate day, int size);
    // Removes every result of this install from the server.
    void DeleteMine();

    // How long a request may wait for its connection and in all; later
    // requests take them. Tests shorten them for a silent server.
    void SetTimeLimits(long connectMs, long totalMs);

signals:
    void Sent(std::int64_t journalGameId, const TableSendAnswer& answer);
    void TableRead(const DayTable& table);
    // The table could not be read ("Нет связи с сервером таблицы").
    void TableUnavailable(QDate day, int size);
    void MineDeleted(bool deleted, const QString& reason);

private:
    // What the client and its requests' workers share: a request that ends
    // after the client is gone answers nobody, and one still running is
    // stopped.
    struct Shared;
    using MakeRequest = std::function<HttpRequest(const InstallIdentity& identity)>;
    using TakeAnswer = std::function<void(TableClient& client, const HttpAnswer& answer)>;

    // Runs on a worker the request `make` gives with the install's identity,
    // then `take` with its answer on this object's thread; no answer when the
    // identity cannot be had or the HTTP module cannot be loaded.
    void Start(MakeRequest make, TakeAnswer take);
    HttpModule* Http();

    const QString server_;
    const QString identityPath_;
    std::shared_ptr<Shared> shared_;
    HttpModule* http_ = nullptr;
    bool httpTried_ = false;
    long connectMs_;
    long totalMs_;
};
