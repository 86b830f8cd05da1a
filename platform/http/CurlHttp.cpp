#include "platform/http/HttpModule.h"

#include <QObject>

#include <curl/curl.h>
#include <memory>

namespace {

// A stalled server must not keep a banner fetch (and the banner rotation) alive for ever.
constexpr long ConnectTimeoutSeconds = 15;
constexpr long LowSpeedBytesPerSecond = 1;
constexpr long LowSpeedSeconds = 30;

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t OnHeaderLine(char* data, size_t size, size_t count, void* receiver)
{
    const size_t length = size * count;
    return static_cast<HttpReceiver*>(receiver)->HeaderLine(data, length) ? length : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* receiver)
{
    const size_t length = size * count;
    return static_cast<HttpReceiver*>(receiver)->Body(data, length) ? length : CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* receiver, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<HttpReceiver*>(receiver)->StopRequested() ? 1 : 0;
}

bool IsWebUrl(const QByteArray& url)
{
    return url.startsWith("http://") || url.startsWith("https://");
}

// A header line that could end the head early or smuggle in another line.
bool IsOneLine(const QByteArray& line)
{
    return !line.contains('\r') && !line.contains('\n') && !line.contains('\0');
}

// libcurl's own header lines that the requests leave out: an "Expect:
// 100-continue" would hold every larger POST for a second, and the other two
// say nothing a server of the game needs.
constexpr const char* LeftOutHeaders[] = {"Expect:", "Accept:", "User-Agent:"};

bool Append(std::unique_ptr<curl_slist, CurlCleanup>& list, const char* line)
{
    curl_slist* longer = curl_slist_append(list.get(), line);
    if (!longer)
        return false;
    (void)list.release();
    list.reset(longer);
    return true;
}

std::unique_ptr<curl_slist, CurlCleanup> HeaderList(const QList<QByteArray>& lines)
{
    std::unique_ptr<curl_slist, CurlCleanup> list;
    for (const char* line : LeftOutHeaders) {
        if (!Append(list, line))
            return nullptr;
    }
    for (const QByteArray& line : lines) {
        if (!IsOneLine(line) || !Append(list, line.constData()))
            return nullptr;
    }
    return list;
}

// Runs the request set up on `curl`, its answer to `receiver`, which may stop it.
bool Perform(CURL* curl, HttpReceiver& receiver)
{
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &receiver);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &receiver);
    return curl_easy_perform(curl) == CURLE_OK;
}

} // namespace

// The root object of the HTTP module.
class CurlHttp : public QObject, public HttpModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PelmoraHttpModule_iid)
    Q_INTERFACES(HttpModule)

public:
    // curl_global_init is not safe to race with other threads' first use of the
    // library: the module is made on the thread that creates the fetches, before
    // any of them runs.
    CurlHttp() : ready_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

    bool Get(const QByteArray& url, long readSize, HttpReceiver& receiver) override
    {
        if (!ready_)
            return false;
        const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
        if (!curl)
            return false;
        std::unique_ptr<curl_slist, CurlCleanup> headers(curl_slist_append(nullptr, "Accept:"));
        if (headers)
            headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
        if (!headers)
            return false;

        CURL* c = curl.get();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytesPerSecond);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, readSize);
        return Perform(c, receiver);
    }

    bool Send(const HttpRequest& request, HttpReceiver& receiver) override
    {
        if (!ready_ || !IsWebUrl(request.url) || !IsOneLine(request.url))
            return false;
        const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
        if (!curl)
            return false;
        const std::unique_ptr<curl_slist, CurlCleanup> headers = HeaderList(request.headers);
        if (!headers)
            return false;

        CURL* c = curl.get();
        curl_easy_setopt(c, CURLOPT_URL, request.url.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        switch (request.method) {
        case HttpRequest::Method::Get:
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Method::Post:
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
            break;
        case HttpRequest::Method::Delete:
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
        return Perform(c, receiver);
    }

private:
    const bool ready_;
};

#include "CurlHttp.moc"
