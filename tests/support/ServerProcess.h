#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// A pelmora-server program run as a child on a free loopback port, for the
// tests and the benchmark that need whole processes (several on one database,
// the memory of the server alone).
class ServerProcess {
public:
    // Starts `program` with `arguments` (and a --listen of its own), and waits
    // until it answers /healthz; false with `error` said when it does not within
    // `timeoutMs`.
    bool Start(const QString& program, const QStringList& arguments, QString* error, int timeoutMs = 60'000);
    // SIGTERM, then the exit code; -1 when it had to be killed.
    int Stop(int timeoutMs = 60'000);
    ~ServerProcess();

    std::uint16_t Port() const { return port_; }
    qint64 Pid() const;
    QByteArray Output() const;

private:
    std::unique_ptr<QProcess> process_;
    std::uint16_t port_ = 0;
};

// A loopback TCP port nothing listens on just now.
std::uint16_t FreeLoopbackPort();
