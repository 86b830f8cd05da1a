/*
 * Serves a table of files over HTTP/1.0 from a thread of its own. Read gathers a request until its
 * head is complete, counts it, and either has Answer look the path up in the table or parks the
 * request until the test releases it. The table, the held paths and the counters are shared with
 * the test's thread under one mutex, while sockets, partial heads and parked requests are touched
 * in the server thread alone. Starting, releasing and stopping are blocking calls into that
 * thread, so they must come from another thread and without the mutex held.
 */
#include "tests/banner/BannerSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <utility>

QHash<QByteArray, QByteArray> LocalBannerSite(const QString& root)
{
    const QString folder = QStringLiteral(PELMORA_BANNER_SITE_DIR);
    QHash<QByteArray, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        // The key is the path as a request line carries it: a file banner/a.gif below the folder
        // becomes "/banner/a.gif".
        files.insert(QDir(folder).relativeFilePath(path).prepend(QLatin1Char('/')).toLatin1(), file.readAll());
    }
    QByteArray& description = files[QByteArrayLiteral("/banner.ini")];
    description.replace(PublicBannerRoot.toLatin1(), root.toLatin1());
    return files;
}

// Lives in the server's own thread; the mutex guards what the test reads and
// writes from its thread.
class BannerSiteServer::Worker : public QObject {
public:
    Worker()
    {
        moveToThread(&thread_);
        thread_.start();
        // Returns only after Listen has run, so port is set before a caller can read it and needs
        // no lock.
        QMetaObject::invokeMethod(
            this, [this] { Listen(); }, Qt::BlockingQueuedConnection);
    }

    ~Worker() override
    {
        // The server and its sockets must be deleted in the thread they live in, while its event
        // loop still runs; only after that may the thread quit.
        QMetaObject::invokeMethod(
            this, [this] { Stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    mutable QMutex mutex;
    QHash<QByteArray, QByteArray> files;
    QSet<QByteArray> held;
    QHash<QByteArray, int> requests;
    int waiting = 0;
    quint16 port = 0;

    void ReleaseAll()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QList<QPair<QTcpSocket*, QByteArray>> pending = std::exchange(pending_, {});
                {
                    // The lock has to end before Answer, which takes the same non-recursive mutex
                    // and would otherwise deadlock.
                    QMutexLocker lock(&mutex);
                    held.clear();
                    waiting = 0;
                }
                for (const auto& [socket, path] : pending)
                    Answer(socket, path);
            },
            Qt::BlockingQueuedConnection);
    }

private:
    void Listen()
    {
        // Made here and not in the constructor, so that the server and its sockets belong to the
        // server thread.
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost))
            qFatal("cannot listen on loopback");
        port = server_->serverPort();
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        });
    }

    void Stop()
    {
        delete server_;
        server_ = nullptr;
        pending_.clear();
        heads_.clear();
        // Destroyed by the test's thread once this one has ended.
        moveToThread(QCoreApplication::instance()->thread());
    }

    void Read(QTcpSocket* socket)
    {
        QByteArray& head = heads_[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        heads_.remove(socket);
        // "GET /banner.ini HTTP/1.0" gives "/banner.ini"; a line without a space gives an empty
        // path instead of an access out of range.
        const QByteArray path = requestLine.value(1);
        bool hold = false;
        {
            QMutexLocker lock(&mutex);
            ++requests[path];
            hold = held.contains(path);
            if (hold)
                ++waiting;
        }
        // waiting is already raised before the request is parked. A release called in between is
        // not lost: it runs in this same thread, so only after this function has returned.
        if (hold)
            pending_.append({socket, path});
        else
            Answer(socket, path);
    }

    void Answer(QTcpSocket* socket, const QByteArray& path)
    {
        QByteArray status = "200 OK";
        QByteArray body;
        {
            // The body is looked up when the answer is sent, so a Put or Remove during a hold
            // still changes what the held request gets.
            QMutexLocker lock(&mutex);
            if (files.contains(path)) {
                body = files.value(path);
            } else {
                status = "404 Not Found";
                body = "<html><body>Not found</body></html>";
            }
        }
        socket->write("HTTP/1.0 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                      + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QThread thread_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> heads_;
    QList<QPair<QTcpSocket*, QByteArray>> pending_;
};

BannerSiteServer::BannerSiteServer(QHash<QByteArray, QByteArray> files) : worker_(std::make_unique<Worker>())
{
    QMutexLocker lock(&worker_->mutex);
    worker_->files = std::move(files);
}

// Defined here because the unique_ptr can delete Worker only where the class is complete.
BannerSiteServer::~BannerSiteServer() = default;

quint16 BannerSiteServer::Port() const
{
    return worker_->port;
}

void BannerSiteServer::Put(const QByteArray& path, const QByteArray& body)
{
    QMutexLocker lock(&worker_->mutex);
    worker_->files.insert(path, body);
}

void BannerSiteServer::Remove(const QByteArray& path)
{
    QMutexLocker lock(&worker_->mutex);
    worker_->files.remove(path);
}

void BannerSiteServer::Hold(const QByteArray& path)
{
    QMutexLocker lock(&worker_->mutex);
    worker_->held.insert(path);
}

// Drops the holds as well: later requests of the same paths are answered at once until Hold is
// called again.
void BannerSiteServer::Release()
{
    worker_->ReleaseAll();
}

int BannerSiteServer::Requests(const QByteArray& path) const
{
    QMutexLocker lock(&worker_->mutex);
    return worker_->requests.value(path);
}

int BannerSiteServer::TotalRequests() const
{
    QMutexLocker lock(&worker_->mutex);
    int total = 0;
    for (const int count : worker_->requests)
        total += count;
    return total;
}

int BannerSiteServer::Waiting() const
{
    QMutexLocker lock(&worker_->mutex);
    return worker_->waiting;
}
