/*
 * Maps one request to a status and a JSON body: the path's segments pick the address, the method
 * is checked next, and the parsed pieces go to the handler for that address. Handle is the way in
 * and wraps Route, so an exception raised in a handler ends as a 503. A submitted solve passes
 * ReadSubmission, VerifyDailySolve and ImplausibleTimes before the store sees it, while table
 * reads and removals check their parameters and go straight to the store. The clock is read for
 * submissions alone.
 */
#include "server/api/ServerApi.h"

#include "server/core/Submission.h"
#include "server/store/ResultStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>

namespace {

ApiResponse Json(int status, const QJsonObject& object)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

ApiResponse Error(int status, const QString& reason)
{
    return Json(status, {{QStringLiteral("error"), reason}});
}

ApiResponse NotFound()
{
    return Error(404, QCoreApplication::translate("ServerApi", "такого адреса у сервера таблицы нет"));
}

ApiResponse WrongMethod()
{
    return Error(405, QCoreApplication::translate("ServerApi", "этот адрес не принимает такой запрос"));
}

ApiResponse Unavailable()
{
    return Error(503, QCoreApplication::translate("ServerApi", "сервер таблицы временно недоступен"));
}

// RemovePlayer also answers this for an absent or malformed Authorization header, so a badly
// formed secret and a wrong one look the same to the client.
ApiResponse WrongSecret()
{
    return Error(403, QCoreApplication::translate("ServerApi", "секрет не тот, что у первого результата игры"));
}

ApiResponse BadQuery(const QString& key)
{
    return Error(400, QCoreApplication::translate("ServerApi", "параметр «%1» неверен").arg(key));
}

// A board size as the path writes it: one or two digits.
std::optional<int> ReadSize(QByteArrayView text)
{
    // With at most two digits the sum below stops at 99 and cannot overflow; "05" reads as 5.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int size = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        size = size * 10 + (digit - '0');
    }
    return size;
}

// A whole number 1..most, digits only.
std::optional<int> ReadLimit(const QByteArray& text, int most)
{
    // Three digits fit toInt. "0" passes the digit test and falls to the range test, and "007"
    // reads as 7.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
    }
    const int limit = text.toInt();
    return limit >= 1 && limit <= most ? std::optional<int>(limit) : std::nullopt;
}

// A missing place becomes JSON null, so the key stays in the answer. The qint64 cast picks one
// QJsonValue constructor where std::int64_t may be a different type of the same width.
QJsonValue Place(const std::optional<std::int64_t>& place)
{
    return place ? QJsonValue(qint64(*place)) : QJsonValue();
}

QJsonObject RowJson(const TableRow& row)
{
    return {{QStringLiteral("place"), qint64(row.place)},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("moves"), qint64(row.moves)},
            {QStringLiteral("timeMs"), qint64(row.timeMs)}};
}

} // namespace

// The store is kept by reference and must outlive this object; the settings are copied.
ServerApi::ServerApi(ResultStore& store, const ServerSettings& settings, ServerClock clock)
    : store_(store), settings_(settings), clock_(std::move(clock))
{
}

ApiResponse ServerApi::Handle(const ApiRequest& request) noexcept
{
    try {
        return Route(request);
    } catch (const std::exception&) {
        return Unavailable();
    } catch (...) {
        return Unavailable();
    }
}

ApiResponse ServerApi::Route(const ApiRequest& request)
{
    // The leading slash makes the first part empty: "/api/v1/daily/2026-12-17/4" gives six parts,
    // with the day at 4 and the size at 5. A trailing slash adds an empty seventh part, which is
    // not "results" and so gets 404.
    const QList<QByteArray> parts = request.path.split('/');
    const QByteArray& method = request.method;
    if (request.path == "/healthz")
        return method == "GET" ? Health() : WrongMethod();
    if (parts.size() < 5 || !parts[0].isEmpty() || parts[1] != "api" || parts[2] != "v1")
        return NotFound();
    if (parts[3] == "players" && parts.size() == 5) {
        const std::optional<QString> install = ReadHexId(QString::fromLatin1(parts[4]));
        if (!install)
            return NotFound();
        return method == "DELETE" ? RemovePlayer(*install, request) : WrongMethod();
    }
    if (parts[3] != "daily" || parts.size() < 6 || parts.size() > 7)
        return NotFound();
    const std::optional<QDate> day = ReadTableDay(parts[4]);
    const std::optional<int> size = ReadSize(parts[5]);
    if (!day || !size)
        return NotFound();
    if (parts.size() == 7) {
        if (parts[6] != "results")
            return NotFound();
        // The size goes on without a range check: for a board of 12 on an open day a readable POST
        // gets 422 with a reason from VerifyDailySolve, while the GET below gets 404.
        return method == "POST" ? Submit(*day, *size, request) : WrongMethod();
    }
    if (*size < SmallestTableSize || *size > LargestTableSize)
        return NotFound();
    return method == "GET" ? ReadTable(*day, *size, request) : WrongMethod();
}

ApiResponse ServerApi::Submit(QDate day, int size, const ApiRequest& request)
{
    const SubmissionReading reading = ReadSubmission(request.body);
    if (!reading.submission)
        return Error(422, reading.error);
    const Submission& submission = *reading.submission;
    // One reading of the clock gives both today and receivedMs, so the two cannot fall on
    // different sides of midnight.
    const std::int64_t nowMs = clock_();
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC).date();
    const SolveVerdict verdict = VerifyDailySolve(day, size, submission.moves, today);
    if (!verdict.solve)
        return Error(422, verdict.error);
    NewResult result;
    result.secret = submission.secret;
    StoredResult& entry = result.result;
    entry.day = day;
    entry.size = size;
    entry.install = submission.install;
    entry.name = submission.name;
    // Moves and time are taken from the replay, not from anything the client claims.
    entry.moves = verdict.solve->moves;
    entry.timeMs = verdict.solve->timeMs;
    entry.receivedMs = nowMs;
    entry.version = submission.version;
    // Implausible times do not refuse the solve: the reason is stored with the entry, and the flag
    // stays empty when there is none.
    entry.flag = ImplausibleTimes(submission.moves, settings_.plausibility).value_or(QString());
    const Addition addition = store_.Add(result);
    switch (addition.outcome) {
    case AddOutcome::Added:
    case AddOutcome::Existing:
        // The figures come from addition.entry, the store's answer, not from the local entry, so a
        // repeated submission is told what the store holds.
        return Json(addition.outcome == AddOutcome::Added ? 201 : 200,
                    {{QStringLiteral("place"), Place(addition.place)},
                     {QStringLiteral("moves"), qint64(addition.entry.moves)},
                     {QStringLiteral("timeMs"), qint64(addition.entry.timeMs)},
                     {QStringLiteral("solvers"), qint64(addition.solvers)}});
    case AddOutcome::WrongSecret:
        return WrongSecret();
    case AddOutcome::Failed:
        break;
    }
    return Unavailable();
}

ApiResponse ServerApi::ReadTable(QDate day, int size, const ApiRequest& request)
{
    int limit = ResultStore::DefaultTableRows;
    QString around;
    // An empty query splits into one empty pair; that and a doubled or trailing & are skipped.
    // Unknown keys are ignored, and a repeated key replaces the earlier value.
    for (const QByteArray& pair : request.query.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        // Without = the value is empty; the test is needed since mid(-1 + 1) would return the
        // whole pair.
        const QByteArray value = equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (key == "limit") {
            const std::optional<int> read = ReadLimit(value, ResultStore::MostTableRows);
            if (!read)
                return BadQuery(QStringLiteral("limit"));
            limit = *read;
        } else if (key == "around") {
            const std::optional<QString> install = ReadHexId(QString::fromLatin1(value));
            if (!install)
                return BadQuery(QStringLiteral("around"));
            around = *install;
        }
    }
    const std::optional<DayTable> table = store_.Table(day, size, limit, around);
    if (!table)
        return Unavailable();
    QJsonArray rows;
    for (const TableRow& row : table->rows)
        rows.append(RowJson(row));
    QJsonObject answer{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                       {QStringLiteral("size"), size},
                       {QStringLiteral("solvers"), qint64(table->solvers)},
                       {QStringLiteral("rows"), rows}};
    // The key is left out, not null, when the store gives no row.
    if (table->you)
        answer[QStringLiteral("you")] = RowJson(*table->you);
    return Json(200, answer);
}

ApiResponse ServerApi::RemovePlayer(const QString& install, const ApiRequest& request)
{
    static const QByteArray Scheme = "bearer ";
    const QByteArray& authorization = request.authorization;
    // Only the first seven bytes are lowered for the comparison, so "BEARER " matches too; an
    // empty or shorter header fails startsWith.
    if (!authorization.left(Scheme.size()).toLower().startsWith(Scheme))
        return WrongSecret();
    const std::optional<QString> secret = ReadHexId(QString::fromLatin1(authorization.mid(Scheme.size()).trimmed()));
    if (!secret)
        return WrongSecret();
    const Removal removal = store_.RemoveInstall(install, *secret);
    switch (removal.outcome) {
    case RemovalOutcome::Removed:
        return Json(200, {{QStringLiteral("removed"), qint64(removal.removed)}});
    case RemovalOutcome::WrongSecret:
        return WrongSecret();
    case RemovalOutcome::Failed:
        break;
    }
    return Unavailable();
}

ApiResponse ServerApi::Health()
{
    if (!store_.Healthy())
        return Unavailable();
    return Json(200, {{QStringLiteral("status"), QStringLiteral("ok")}});
}
