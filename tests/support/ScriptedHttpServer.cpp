/*
 * Runs a small HTTP server on a thread of its own and answers requests from a script. Bytes gather
 * per socket until a request is whole; it is then recorded and paired with the next scripted
 * answer, or the fallback once the script is empty. The test's thread shares the script, fallback,
 * records and connection count with the worker under one mutex.
 */
#include "tests/support/ScriptedHttpServer.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// A test's requests are small; a larger head or body is a fault of the client.
constexpr qsizetype MostRequestBytes = 1 << 20;

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

QByteArray ReceivedRequest::Header(const QByteArray& name) const
{
    for (const QByteArray& line : headerLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Lives in the server's own thread; the mutex guards what the test reads and
// writes from its thread.
class ScriptedHttpServer::Worker : public QObject {
public:
    Worker()
    {
        // The move comes before Listen so that the server and its sockets are created in, and
        // belong to, the worker's thread.
        moveToThread(&thread_);
        thread_.start();
        // Blocks until Listen has run, so the port is set before the constructor returns. Port()
        // can therefore read it without the lock.
        QMetaObject::invokeMethod(
            this, [this] { Listen(); }, Qt::BlockingQueuedConnection);
    }

    ~Worker() override
    {
        // The sockets may be touched only in their own thread, so Stop runs there, before the
        // event loop ends. Waiting for the thread keeps the members alive until nothing uses them.
        QMetaObject::invokeMethod(
            this, [this] { Stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    mutable QMutex mutex;
    QQueue<ScriptedAnswer> script;
    ScriptedAnswer fallback{404, QByteArrayLiteral("{\"error\": \"not found\"}"), false};
    QList<ReceivedRequest> requests;
    int open = 0;
    quint16 port = 0;

private:
    void Listen()
    {
        server_ = new QTcpServer(this);
        // Port 0 lets the system pick a free one, so several servers can run side by side.
        if (!server_->listen(QHostAddress::LocalHost, 0))
            qFatal("the scripted server cannot listen");
        port = server_->serverPort();
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // One signal may find several connections waiting, so the queue is emptied each time.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                {
                    const QMutexLocker lock(&mutex);
                    ++open;
                }
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Gone(socket); });
            }
        });
    }

    void Stop()
    {
        for (QTcpSocket* socket : server_->findChildren<QTcpSocket*>()) {
            // Cut off first, as abort() would otherwise emit disconnected and run Gone in the
            // middle of this loop.
            socket->disconnect(this);
            socket->abort();
        }
        delete server_;
        server_ = nullptr;
    }

    void Gone(QTcpSocket* socket)
    {
        received_.remove(socket);
        {
            const QMutexLocker lock(&mutex);
            --open;
        }
        // Deleted later because this runs inside the socket's own signal.
        socket->deleteLater();
    }

    void Read(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so each socket keeps its bytes between calls.
        QByteArray& bytes = received_[socket];
        bytes += socket->readAll();
        if (bytes.size() > MostRequestBytes) {
            // abort() can run Gone at once, which removes the buffer that `bytes` refers to;
            // nothing may use it after this.
            socket->abort();
            return;
        }
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        QList<QByteArray> lines = bytes.left(headEnd).split('\n');
        for (QByteArray& line : lines)
            line = line.trimmed();
        const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
        ReceivedRequest request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.headerLines = lines;
        // A missing or unreadable length gives 0, and the request then ends with its head.
        const qsizetype length = request.Header("Content-Length").toLongLong();
        // With the head's end at 100 and a length of 20, the request is whole at 124 bytes; until
        // then the next piece starts the parsing over.
        if (bytes.size() < headEnd + 4 + length)
            return;
        request.body = bytes.mid(headEnd + 4, length);
        // Ends the life of `bytes`, so the body had to be copied out before.
        received_.remove(socket);
        ScriptedAnswer answer;
        {
            // Recording and taking the answer under one lock keeps the list of requests in step
            // with the script.
            const QMutexLocker lock(&mutex);
            requests.append(request);
            answer = script.isEmpty() ? fallback : script.dequeue();
        }
        // The connection stays open and counted until the client leaves or the server stops, which
        // lets a test see a client's timeout.
        if (answer.silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + ReasonPhrase(answer.status)
                      + "\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
        // Closes only after the written answer has gone out, unlike abort().
        socket->disconnectFromHost();
    }

    QThread thread_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> received_;
};

ScriptedHttpServer::ScriptedHttpServer() : worker_(std::make_unique<Worker>()) {}

ScriptedHttpServer::~ScriptedHttpServer() = default;

quint16 ScriptedHttpServer::Port() const
{
    return worker_->port;
}

QString ScriptedHttpServer::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

void ScriptedHttpServer::Script(const QList<ScriptedAnswer>& answers)
{
    const QMutexLocker lock(&worker_->mutex);
    // Added behind the answers not yet used, so repeated calls extend the script.
    for (const ScriptedAnswer& answer : answers)
        worker_->script.enqueue(answer);
}

void ScriptedHttpServer::SetDefault(const ScriptedAnswer& answer)
{
    const QMutexLocker lock(&worker_->mutex);
    worker_->fallback = answer;
}

QList<ReceivedRequest> ScriptedHttpServer::Requests() const
{
    const QMutexLocker lock(&worker_->mutex);
    // Returns a copy made under the lock, which later requests do not change.
    return worker_->requests;
}

int ScriptedHttpServer::OpenConnections() const
{
    const QMutexLocker lock(&worker_->mutex);
    return worker_->open;
}
