/*
 * Runs a server program as a child process on a loopback port and controls its life. Start picks
 * the port, launches the program and polls it over HTTP until it reports itself healthy; Stop asks
 * it to end and collects the exit code, and the destructor does the same.
 */
#include "tests/support/ServerProcess.h"

#include "tests/support/LoopbackHttp.h"

#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    // The zeroed address asks for port 0, so the kernel picks a free one and getsockname tells
    // which; the result stays 0 when either call fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool ServerProcess::Start(const QString& program, const QStringList& arguments, QString* error, int timeoutMs)
{
    port_ = FreeLoopbackPort();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(program,
                    QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port_)} + arguments);
    if (!process_->waitForStarted(timeoutMs)) {
        *error = QStringLiteral("%1 did not start: %2").arg(program, process_->errorString());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        // A child that has ended will not answer any more, so its output becomes the error now
        // instead of after the whole timeout.
        if (process_->state() != QProcess::Running) {
            *error = QStringLiteral("the server ended: %1").arg(QString::fromLocal8Bit(Output()));
            return false;
        }
        LoopbackConnection probe(port_, 1'000);
        if (probe.IsOpen() && probe.Request("GET", "/healthz").status == 200)
            return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("the server did not answer within %1 ms").arg(timeoutMs);
    return false;
}

int ServerProcess::Stop(int timeoutMs)
{
    // A process that has already ended keeps its exit code, so a second Stop, such as the
    // destructor's, sends no signal.
    if (!process_ || process_->state() == QProcess::NotRunning)
        return process_ ? process_->exitCode() : -1;
    ::kill(pid_t(process_->processId()), SIGTERM);
    if (process_->waitForFinished(timeoutMs) && process_->exitStatus() == QProcess::NormalExit)
        return process_->exitCode();
    process_->kill();
    process_->waitForFinished(timeoutMs);
    return -1;
}

ServerProcess::~ServerProcess()
{
    Stop();
}

qint64 ServerProcess::Pid() const
{
    return process_ ? process_->processId() : 0;
}

QByteArray ServerProcess::Output() const
{
    // Reading takes the bytes out of the buffer: each call returns what has arrived since the one
    // before.
    return process_ ? process_->readAll() : QByteArray();
}
