#include "dailytable/TableClient.h"

#include "dailytable/IdentityFile.h"
#include "dailytable/TableProtocol.h"
#include "platform/AppError.h"
#include "platform/Modules.h"
#include "platform/http/HttpModule.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <atomic>

struct TableClient::Shared {
    QMutex lock;
    // Null once the client is gone.
    TableClient* client = nullptr;
    std::atomic<bool> stopping{false};
};

namespace {

// A request waits on the network, not on a processor: a few of them run at
// once, in threads of their own that the game's computing never waits behind.
constexpr int MostRequestsAtOnce = 4;
constexpr long ConnectLimitMs = 10000;
constexpr long TotalLimitMs = 20000;

QThreadPool& RequestThreads()
{
    static QThreadPool threads;
    static const bool sized = [] {
        threads.setMaxThreadCount(MostRequestsAtOnce);
        return true;
    }();
    (void)sized;
    return threads;
}

// What one request receives: the status of its last response head (an interim
// "1xx" one is followed by the real one) and the body, up to MostAnswerBytes.
class Exchange final : public HttpReceiver {
public:
    explicit Exchange(const std::atomic<bool>& stopping) : stopping_(stopping) {}

    bool HeaderLine(const char* data, std::size_t size) noexcept override
    {
        const QByteArrayView line(data, qsizetype(size));
        if (!line.startsWith("HTTP/"))
            return true;
        // "HTTP/1.1 201 Created": three digits after the first blank.
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0 || line.size() < blank + 4)
            return false;
        bool number = false;
        const int status = line.sliced(blank + 1, 3).toInt(&number);
        if (!number || status < 100 || status > 599)
            return false;
        status_ = status;
        body_.clear();
        return true;
    }

    bool Body(const char* data, std::size_t size) noexcept override
    {
        if (qsizetype(size) > MostAnswerBytes - body_.size())
            return false;
        try {
            body_.append(data, qsizetype(size));
        } catch (...) {
            return false;
        }
        return true;
    }

    bool StopRequested() noexcept override { return stopping_; }

    HttpAnswer Answer() const
    {
        if (status_ == 0)
            return {};
        return {status_, body_};
    }

private:
    const std::atomic<bool>& stopping_;
    int status_ = 0;
    QByteArray body_;
};

} // namespace

TableClient::TableClient(const QString& serverUrl, QObject* parent)
    : QObject(parent), server_(serverUrl), identityPath_(IdentityFilePath()), shared_(std::make_shared<Shared>()),
      connectMs_(ConnectLimitMs), totalMs_(TotalLimitMs)
{
    shared_->client = this;
}

TableClient::~TableClient()
{
    // The requests still running end at their next look at `stopping`; none
    // waits for them here.
    shared_->stopping = true;
    const QMutexLocker lock(&shared_->lock);
    shared_->client = nullptr;
}

void TableClient::SetTimeLimits(long connectMs, long totalMs)
{
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

HttpModule* TableClient::Http()
{
    // Loaded here, on the client's thread, as the module asks; a module that
    // cannot be loaded leaves every request without an answer, told as such.
    if (!httpTried_) {
        httpTried_ = true;
        try {
            http_ = &LoadModule<HttpModule>(QString::fromLatin1(HttpModuleName));
        } catch (const AppError&) {
            http_ = nullptr;
        }
    }
    return http_;
}

void TableClient::Start(MakeRequest make, TakeAnswer take)
{
    HttpModule* http = Http();
    const long connectMs = connectMs_;
    const long totalMs = totalMs_;
    auto run = [shared = shared_, http, identityPath = identityPath_, connectMs, totalMs, make = std::move(make),
                take = std::move(take)]() noexcept {
        HttpAnswer answer;
        try {
            const std::optional<InstallIdentity> identity
                = http && !shared->stopping ? KeptIdentity(identityPath) : std::nullopt;
            if (identity) {
                HttpRequest request = make(*identity);
                request.connectTimeoutMs = connectMs;
                request.totalTimeoutMs = totalMs;
                Exchange exchange(shared->stopping);
                if (http->Send(request, exchange))
                    answer = exchange.Answer();
            }
        } catch (...) {
            answer = {};
        }
        try {
            const QMutexLocker lock(&shared->lock);
            if (shared->client) {
                // Dropped unread when the client goes before it is delivered.
                QMetaObject::invokeMethod(
                    shared->client, [client = shared->client, take, answer] { take(*client, answer); },
                    Qt::QueuedConnection);
            }
        } catch (...) {
            // Nothing leaves the worker: with no memory left even to tell
            // of it, the answer is lost.
        }
    };
    RequestThreads().start(std::move(run));
}

void TableClient::Send(std::int64_t journalGameId, QDate day, int size, const QString& name,
                       const QList<TimedMove>& moves)
{
    Start(
        [url = ResultsUrl(server_, day, size), name, moves](const InstallIdentity& identity) {
            HttpRequest request;
            request.method = HttpRequest::Method::Post;
            request.url = url;
            request.headers = {QByteArrayLiteral("Content-Type: application/json")};
            request.body = SubmissionBody(identity, name, moves);
            return request;
        },
        [journalGameId](TableClient& client, const HttpAnswer& answer) {
            emit client.Sent(journalGameId, ReadSendAnswer(answer));
        });
}

void TableClient::ReadTable(QDate day, int size)
{
    Start(
        [server = server_, day, size](const InstallIdentity& identity) {
            HttpRequest request;
            request.url = TableUrl(server, day, size, identity.install);
            return request;
        },
        [day, size](TableClient& client, const HttpAnswer& answer) {
            if (const std::optional<DayTable> table = ReadTableAnswer(answer, day, size))
                emit client.TableRead(*table);
            else
                emit client.TableUnavailable(day, size);
        });
}

void TableClient::DeleteMine()
{
    Start(
        [server = server_](const InstallIdentity& identity) {
            HttpRequest request;
            request.method = HttpRequest::Method::Delete;
            request.url = PlayerUrl(server, identity.install);
            request.headers = {"Authorization: Bearer " + identity.secret.toLatin1()};
            return request;
        },
        [](TableClient& client, const HttpAnswer& answer) {
            const DeleteAnswer deleted = ReadDeleteAnswer(answer);
            emit client.MineDeleted(deleted.deleted, deleted.reason);
        });
}
