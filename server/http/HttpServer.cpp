/*
 * Runs a libmicrohttpd daemon with a pool of threads and carries each request from the socket to
 * an ApiHandler. The library calls onUri, which makes an Exchange, then onRequest for the head,
 * for each piece of body and once more for the answer, and at the end onCompleted, which frees the
 * Exchange. Handlers belong to their thread; the threads share the rate limiter, under rateLock_,
 * and inFlight_ and stopping_. Stop waits on inFlight_ before it ends the daemon.
 */
#include "server/http/HttpServer.h"

#include "server/http/PeerAddress.h"
#include "server/http/SubmissionRate.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

// Ids are handed out once. A server's address in memory could be reused by a later server, which
// would then find the dead one's handler in a thread's map.
std::atomic<std::uint64_t> nextServerId{1};

// Each worker thread's handlers, one per server; destroyed when the thread
// ends, so a handler's database connection is closed on the thread that opened it.
thread_local std::unordered_map<std::uint64_t, ApiHandler> threadHandlers;

// Steady, so that setting the system's clock neither cuts requests off nor prolongs them.
std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The reason goes in unescaped, so it must hold no quote, backslash or control character.
QByteArray errorBody(const char* reason)
{
    return QByteArray(R"({"error":")") + reason + "\"}";
}

} // namespace

// One request's state, owned through the library's context pointer from onUri until onCompleted
// deletes it.
struct HttpServer::Exchange {
    ApiRequest request;
    std::int64_t startMs = 0;
    bool headSeen = false;
    // A response went out before the body was read: the rest is not read.
    bool answered = false;
};

struct HttpCallbacks {
    static void* onUri(void* server, const char* uri, MHD_Connection*)
    {
        // An exception must not unwind through the C library; the null returned instead makes
        // onRequest answer MHD_NO, which closes the connection.
        try {
            auto* self = static_cast<HttpServer*>(server);
            auto exchange = std::make_unique<HttpServer::Exchange>();
            exchange->startMs = steadyMs();
            const char* query = std::strchr(uri, '?');
            if (query == nullptr) {
                exchange->request.path = uri;
            } else {
                exchange->request.path = QByteArray(uri, query - uri);
                exchange->request.query = QByteArray(query + 1);
            }
            // Comes after everything that can throw: a null return leaves the count alone, as
            // onCompleted does for a null context.
            self->inFlight_.fetch_add(1);
            return exchange.release();
        } catch (...) {
            return nullptr;
        }
    }

    static void onCompleted(void* server, MHD_Connection*, void** context, MHD_RequestTerminationCode)
    {
        auto* exchange = static_cast<HttpServer::Exchange*>(*context);
        if (exchange == nullptr)
            return;
        // Freed before the count drops, since Stop may go on as soon as it reads zero.
        delete exchange;
        *context = nullptr;
        static_cast<HttpServer*>(server)->inFlight_.fetch_sub(1);
    }

    // The path is handed on as sent; the API decodes what it needs itself.
    static size_t keepEscapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }

    static MHD_Result send(HttpServer* self, MHD_Connection* connection, const ApiResponse& answer,
                           int retryAfterSeconds = 0)
    {
        // MHD_RESPMEM_MUST_COPY, because the answer may be gone before the library has sent it.
        MHD_Response* response = MHD_create_response_from_buffer(
            size_t(answer.body.size()), const_cast<char*>(answer.body.constData()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr)
            return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
        if (retryAfterSeconds > 0)
            MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER,
                                    QByteArray::number(retryAfterSeconds).constData());
        // Ends kept-alive connections once Stop has begun, so clients do not send another request
        // on them.
        if (self->stopping_.load())
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
        // Gives up this function's reference only; a queued response holds its own.
        MHD_destroy_response(response);
        return queued;
    }

    static ApiResponse serve(HttpServer* self, const ApiRequest& request)
    {
        auto found = threadHandlers.find(self->id_);
        if (found == threadHandlers.end() || !found->second) {
            try {
                // A factory that throws or gives an empty handler leaves nothing usable in the
                // map, so the next request on this thread tries again.
                ApiHandler made = self->factory_();
                if (!made)
                    return {503, errorBody("the server cannot reach its storage")};
                found = threadHandlers.insert_or_assign(self->id_, std::move(made)).first;
            } catch (...) {
                return {503, errorBody("the server cannot reach its storage")};
            }
        }
        try {
            return found->second(request);
        } catch (...) {
            return {500, errorBody("the server failed on this request")};
        }
    }

    // The first call has the head; a body then comes in pieces; the last call
    // has none and gets the answer.
    static MHD_Result onRequest(void* server, MHD_Connection* connection, const char*, const char* method, const char*,
                                const char* uploadData, size_t* uploadSize, void** context)
    {
        try {
            auto* self = static_cast<HttpServer*>(server);
            auto* exchange = static_cast<HttpServer::Exchange*>(*context);
            if (exchange == nullptr)
                return MHD_NO;
            if (!exchange->headSeen) {
                exchange->headSeen = true;
                // onHead either queues a refusal or returns MHD_YES with nothing queued, which
                // lets the library go on to the body.
                return onHead(self, connection, method, exchange);
            }
            if (exchange->answered) {
                *uploadSize = 0;
                return MHD_YES;
            }
            if (*uploadSize != 0) {
                // The time limit is tested only as pieces arrive; a client that sends nothing is
                // left to the connection timeout set in Start.
                if (steadyMs() - exchange->startMs > self->settings_.requestMs)
                    return MHD_NO;
                // A body without a declared length (chunked) is only known too
                // large in mid-body, where the library takes no answer: it is cut off.
                if (exchange->request.body.size() + qsizetype(*uploadSize) > self->settings_.bodyBytes)
                    return MHD_NO;
                exchange->request.body.append(uploadData, qsizetype(*uploadSize));
                *uploadSize = 0;
                return MHD_YES;
            }
            // The handler runs on the library's thread, so the other connections of that thread
            // wait for it.
            return send(self, connection, serve(self, exchange->request));
        } catch (...) {
            return MHD_NO;
        }
    }

    static MHD_Result onHead(HttpServer* self, MHD_Connection* connection, const char* method,
                             HttpServer::Exchange* exchange)
    {
        ApiRequest& request = exchange->request;
        request.method = method;
        const char* authorization
            = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
        if (authorization != nullptr)
            request.authorization = authorization;
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        const char* forwardedFor = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For");
        request.peer = ClientAddress(AddressText(info == nullptr ? nullptr : info->client_addr), forwardedFor,
                                     self->settings_.trustedProxy);

        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        bool known = false;
        const qlonglong declared = length == nullptr ? 0 : QByteArray(length).trimmed().toLongLong(&known);
        // An absent length leaves known false as well, hence the first test. A number too large
        // for 64 bits fails to parse and gets 413 like one over the limit; a length equal to
        // bodyBytes passes.
        if (length != nullptr && (!known || declared > self->settings_.bodyBytes)) {
            exchange->answered = true;
            return send(self, connection, {413, errorBody("the request body is too large")});
        }
        if (request.method == MHD_HTTP_METHOD_POST) {
            int retryAfter = 0;
            {
                // The limiter is asked before the body is read, so a solve refused later has gone
                // through it too. The lock covers take alone, not the sending of the answer.
                const std::lock_guard lock(self->rateLock_);
                retryAfter = self->rate_->take(RateKey(request.peer), steadyMs());
            }
            if (retryAfter > 0) {
                exchange->answered = true;
                return send(self, connection, {429, errorBody("too many results from this address; try later")},
                            retryAfter);
            }
        }
        // Bounded by the check above, so a client's claim reserves at most bodyBytes.
        if (declared > 0)
            request.body.reserve(qsizetype(declared));
        return MHD_YES;
    }
};

// rate_ reads settings_, since the parameter has been moved from; this needs settings_ declared
// before rate_ in the class.
HttpServer::HttpServer(HttpSettings settings, ApiHandlerFactory factory)
    : settings_(std::move(settings)), factory_(std::move(factory)), id_(nextServerId.fetch_add(1)),
      rate_(std::make_unique<SubmissionRate>(settings_.submissionsPerMinute, settings_.submissionBurst,
                                             settings_.rateTableSize))
{
}

HttpServer::~HttpServer()
{
    Stop(0);
}

bool HttpServer::Start(QString* error)
{
    // Zeroed, then filled through v4 or v6 as the address turns out; host names are not resolved.
    sockaddr_storage storage{};
    // MHD_USE_ITC is what lets Stop call MHD_quiesce_daemon while the library runs its own
    // threads.
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    const QByteArray host = settings_.address;
    if (inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(settings_.port);
    } else if (inet_pton(AF_INET6, host.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(settings_.port);
        flags |= MHD_USE_IPv6;
    } else {
        *error = QStringLiteral("%1 is not a numeric IPv4 or IPv6 address").arg(QString::fromUtf8(host));
        return false;
    }
    // hardware_concurrency may return 0 when the count is unknown; the pool then gets one thread.
    const unsigned int threads
        = settings_.threads > 0 ? unsigned(settings_.threads) : std::max(1U, std::thread::hardware_concurrency());
    // The connection's memory holds its head and its answer's head; at the head's
    // limit, a longer head finds no room and is refused by the library itself.
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &HttpCallbacks::onRequest, this, MHD_OPTION_SOCK_ADDR, &storage,
        MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(settings_.headBytes),
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(settings_.idleSeconds), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(settings_.connectionsPerAddress), MHD_OPTION_CONNECTION_LIMIT, unsigned(settings_.connections),
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024U, MHD_OPTION_URI_LOG_CALLBACK, &HttpCallbacks::onUri, this,
        MHD_OPTION_NOTIFY_COMPLETED, &HttpCallbacks::onCompleted, this, MHD_OPTION_UNESCAPE_CALLBACK,
        &HttpCallbacks::keepEscapes, this, MHD_OPTION_END);
    if (daemon_ == nullptr) {
        *error = QStringLiteral("cannot listen on %1 port %2").arg(QString::fromUtf8(host)).arg(settings_.port);
        return false;
    }
    // With port 0 the system picks one, so the bound port is asked for.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : settings_.port;
    return true;
}

void HttpServer::Stop(int graceMs)
{
    if (daemon_ == nullptr)
        return;
    // Set before the wait, so answers queued from here on carry Connection: close.
    stopping_.store(true);
    // Shut, new clients are refused at once; the socket is closed only when the
    // library's threads are gone, so that none of them meets its number reused.
    const MHD_socket listener = MHD_quiesce_daemon(daemon_);
    if (listener != MHD_INVALID_SOCKET)
        shutdown(listener, SHUT_RDWR);
    // A grace of 0, as from the destructor, skips the wait.
    const std::int64_t until = steadyMs() + graceMs;
    while (inFlight_.load() > 0 && steadyMs() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Joins the library's threads, so no callback uses this object after it.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    if (listener != MHD_INVALID_SOCKET)
        close(listener);
}
