#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>

// The game's own banner site (resources/banner-site) as files by request path
// ("/banner.ini", "/banner/pelmora468x60.gif"), with the description's addresses
// moved from the public site's root to `root`.
QHash<QByteArray, QByteArray> LocalBannerSite(const QString& root);

// The public root the committed description file names.
inline const QString PublicBannerRoot = QStringLiteral("http://banners.example.org/");

// An HTTP/1.0 server on a free loopback port, with its own thread, so that it
// answers while the test waits in any way it likes. A known path gets 200 and
// the body, any other 404 and a short page, both with Content-Length.
class BannerSiteServer {
public:
    explicit BannerSiteServer(QHash<QByteArray, QByteArray> files = {});
    ~BannerSiteServer();

    quint16 Port() const;

    void Put(const QByteArray& path, const QByteArray& body);
    void Remove(const QByteArray& path);
    // Requests of `path` get no answer until Release.
    void Hold(const QByteArray& path);
    void Release();

    int Requests(const QByteArray& path) const;
    int TotalRequests() const;
    // Held requests still waiting, their connection open.
    int Waiting() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};
