#pragma once

#include "server/api/ApiExchange.h"
#include "server/core/DailyVerification.h"

#include <cstdint>
#include <functional>

class ResultStore;

// What the server's keeper may set.
struct ServerSettings {
    PlausibilitySettings plausibility;
};

// The time now, in milliseconds since the epoch (UTC): the day's table's days
// and the moments results are taken come from it alone.
using ServerClock = std::function<std::int64_t()>;

// The day's table's API over one store (one per worker thread, as the store):
//   POST   /api/v1/daily/{YYYY-MM-DD}/{N}/results  a solve → 201 new entry, 200
//          the install's entry already there, 422 {"error"} refused, 403 wrong
//          secret; an entry is {"place", "moves", "timeMs", "solvers"}, its
//          place null while it is off the public table
//   GET    /api/v1/daily/{YYYY-MM-DD}/{N}?limit=K&around={install} → the table
//          {"date", "size", "solvers", "rows": [{"place", "name", "moves",
//          "timeMs"}], "you": {...} when asked and there}
//   DELETE /api/v1/players/{install} with "Authorization: Bearer {secret}" →
//          200 {"removed": n}, 403 wrong secret
//   GET    /healthz → 200 when the database answers, else 503
// Another path 404, another method 405, a bad query 400, a failing database
// 503. Every error has {"error": reason}, in the player's language. Never
// throws.
class ServerApi {
public:
    ServerApi(ResultStore& store, const ServerSettings& settings, ServerClock clock);

    ApiResponse Handle(const ApiRequest& request) noexcept;

private:
    ApiResponse Route(const ApiRequest& request);
    ApiResponse Submit(QDate day, int size, const ApiRequest& request);
    ApiResponse ReadTable(QDate day, int size, const ApiRequest& request);
    ApiResponse RemovePlayer(const QString& install, const ApiRequest& request);
    ApiResponse Health();

    ResultStore& store_;
    ServerSettings settings_;
    ServerClock clock_;
};
