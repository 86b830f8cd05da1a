#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>

// Makes the system refuse every write of a new file into `folder` while it lives.
// The folder is made read-only; where that does not stop this process (root
// ignores permissions), files may not grow at all instead, as on a full disk.
class RefusedWrites {
public:
    explicit RefusedWrites(const QString& folder) : folder_(folder), permissions_(QFile::permissions(folder))
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder_ + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return;
        probe.close();
        probe.remove();
        fullDisk_ = true;
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit none = limit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }

    ~RefusedWrites()
    {
        if (fullDisk_) {
            ::setrlimit(RLIMIT_FSIZE, &limit_);
            std::signal(SIGXFSZ, oldHandler_);
        }
        QFile::setPermissions(folder_, permissions_);
    }

    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    QString folder_;
    QFile::Permissions permissions_;
    bool fullDisk_ = false;
    rlimit limit_{};
    void (*oldHandler_)(int) = nullptr;
};
