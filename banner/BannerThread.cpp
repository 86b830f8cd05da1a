#include "banner/BannerThread.h"

#include "banner/SplitUrl.h"
#include "platform/Modules.h"
#include "platform/http/HttpModule.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <system_error>

namespace {

std::atomic<quint16> testPort{0};

quint16 CurrentPort()
{
    const quint16 port = testPort;
    return port != 0 ? port : TtdBannerThread::HttpPort;
}

// A host name as a resolver takes it. Anything else (an empty host, "https:", a
// ":port" left in the host, user information) cannot name a server on port 80.
bool IsPlainHostName(const QString& host)
{
    if (host.isEmpty())
        return false;
    return std::all_of(host.begin(), host.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'-' || c == u'_';
    });
}

// The path goes on the request line as it stands; only blanks, control bytes and
// non-ASCII characters are escaped, since a request line cannot carry them raw.
QByteArray RequestPath(const QString& path)
{
    QByteArray out;
    for (const char ch : path.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte >= 0x7F)
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            out += ch;
    }
    return out;
}

// The Content-Length value as a decimal 32-bit number; nothing for any other text.
std::optional<qint32> DecimalLength(const QByteArray& text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// One HTTP exchange of a fetch: what the HTTP module receives, on the worker.
class TtdBannerThread::Transfer final : public HttpReceiver {
public:
    explicit Transfer(TtdBannerThread& thread) : t_(thread) {}

    void Run(const TUrlParts& parts);

    bool HeaderLine(const char* data, std::size_t size) noexcept override;
    bool Body(const char* data, std::size_t size) noexcept override;
    bool StopRequested() noexcept override;

private:
    bool TakeHeaderLine(const QByteArray& line);
    bool HeadersDone();
    bool Append(const char* data, qint64 size);
    void Finish(bool transferEnded);

    TtdBannerThread& t_;
    bool informational_ = false;
    std::optional<QByteArray> contentLengthText_;
    bool inBody_ = false;
    bool failed_ = false;
    QFile file_;
};

void TtdBannerThread::Transfer::Run(const TUrlParts& parts)
{
    if (!IsPlainHostName(parts.Host))
        return;
    const QByteArray url
        = "http://" + parts.Host.toLatin1() + ':' + QByteArray::number(t_.port_) + RequestPath(parts.Path);
    // libcurl's receive buffer cannot go below 1024 bytes; 1025 is allowed, so
    // each read of the socket hands over at most one chunk of the usual size.
    Finish(t_.http_.Get(url, ReadChunkSize, *this));
}

bool TtdBannerThread::Transfer::HeaderLine(const char* data, std::size_t size) noexcept
{
    // No exception may cross the HTTP library's frames.
    try {
        return TakeHeaderLine(QByteArray(data, qsizetype(size)));
    } catch (...) {
        failed_ = true;
        return false;
    }
}

bool TtdBannerThread::Transfer::TakeHeaderLine(const QByteArray& line)
{
    if (inBody_)
        return true;
    if (line.startsWith("HTTP/")) {
        // A new response head; an interim "1xx" one is followed by the real one.
        const QList<QByteArray> parts = line.simplified().split(' ');
        informational_ = parts.size() > 1 && parts[1].startsWith('1');
        contentLengthText_.reset();
        return true;
    }
    if (line == "\r\n" || line == "\n")
        return informational_ || HeadersDone();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && !contentLengthText_
        && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
        contentLengthText_ = line.mid(colon + 1).trimmed();
    return true;
}

// The response head is complete; decides whether the body is read at all.
bool TtdBannerThread::Transfer::HeadersDone()
{
    // Nothing happens between "the request has been answered" and "the length has
    // been looked up" that a stop could save, so one look serves both moments.
    if (t_.Terminated() || !contentLengthText_)
        return false;
    const std::optional<qint32> length = DecimalLength(*contentLengthText_);
    if (!length || *length < 0 || *length > MaxContentLength)
        return false;

    t_.contentLength_ = *length;
    t_.received_ = 0;
    if (t_.toFile_) {
        file_.setFileName(t_.fileName_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failed_ = true;
            return false;
        }
    } else {
        t_.text_.clear();
    }
    inBody_ = true;
    return true;
}

bool TtdBannerThread::Transfer::Body(const char* data, std::size_t size) noexcept
{
    try {
        return inBody_ && Append(data, qint64(size));
    } catch (...) {
        failed_ = true;
        return false;
    }
}

// Takes the data in reads of at most one chunk each, looking for a stop before
// every one.
bool TtdBannerThread::Transfer::Append(const char* data, qint64 size)
{
    for (qint64 offset = 0; offset < size; offset += ReadChunkSize) {
        if (t_.Terminated())
            return false;
        const qint64 read = std::min<qint64>(ReadChunkSize, size - offset);
        if (t_.toFile_) {
            if (file_.write(data + offset, read) != read) {
                failed_ = true;
                return false;
            }
        } else {
            t_.text_.append(data + offset, read);
        }
        t_.lastRead_ = quint32(read);
        t_.received_ += qint32(read);
    }
    return true;
}

bool TtdBannerThread::Transfer::StopRequested() noexcept
{
    return t_.Terminated();
}

void TtdBannerThread::Transfer::Finish(bool transferEnded)
{
    if (!inBody_)
        return;
    if (transferEnded)
        t_.lastRead_ = 0; // the read that found the end of the body
    // A stop that arrives after the last bytes still counts, as it would before
    // the read that finds the end of the body.
    bool complete = !failed_ && !t_.Terminated();
    if (t_.toFile_) {
        complete = complete && t_.contentLength_ == t_.received_;
        if (!file_.flush())
            complete = false;
        file_.close();
        if (file_.error() != QFileDevice::NoError)
            complete = false;
    } else {
        complete = complete && t_.received_ != 0;
    }
    t_.succeeded_ = complete;
}

TtdBannerThread::TtdBannerThread(const QString& URL, const QString& FileName, bool ToFile)
    : url_(URL), fileName_(FileName), toFile_(ToFile), port_(CurrentPort()),
      http_(LoadModule<HttpModule>(QString::fromLatin1(HttpModuleName)))
{
}

TtdBannerThread::~TtdBannerThread()
{
    // An object that was never started has no thread to end.
    if (worker_.joinable())
        worker_.join();
}

void TtdBannerThread::SetOnTerminate(QObject* context, CompletionHandler handler)
{
    context_ = context;
    onTerminate_ = std::move(handler);
}

void TtdBannerThread::Detach()
{
    context_.clear();
    onTerminate_ = nullptr;
}

void TtdBannerThread::Start()
{
    if (started_)
        return;
    started_ = true;
    try {
        worker_ = std::thread([this]() noexcept {
            Execute();
            // The worker's last touch of the object: it is deleted only after
            // its destructor has joined this thread.
            QMetaObject::invokeMethod(
                this, [this] { HandOver(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the fetch fails like any other, and the object
        // still releases itself.
        succeeded_ = false;
        QMetaObject::invokeMethod(
            this, [this] { HandOver(); }, Qt::QueuedConnection);
    }
}

void TtdBannerThread::Terminate()
{
    stopRequested_ = true;
}

bool TtdBannerThread::Terminated() const
{
    return stopRequested_;
}

bool TtdBannerThread::Succeeded() const
{
    return succeeded_;
}

void TtdBannerThread::SetSucceeded(bool value)
{
    succeeded_ = value;
}

qint32 TtdBannerThread::ContentLength() const
{
    return contentLength_;
}

qint32 TtdBannerThread::Received() const
{
    return received_;
}

quint32 TtdBannerThread::LastRead() const
{
    return lastRead_;
}

void TtdBannerThread::SetHttpPortForTests(quint16 port)
{
    testPort = port;
}

void TtdBannerThread::Execute() noexcept
{
    try {
        const TUrlParts parts = SplitURL(url_);
        if (Terminated())
            return;
        Transfer(*this).Run(parts);
    } catch (...) {
        succeeded_ = false;
    }
}

void TtdBannerThread::HandOver()
{
    // Released once control is back in the event loop, even if the handler throws.
    deleteLater();
    if (onTerminate_ && context_)
        onTerminate_(*this);
}
