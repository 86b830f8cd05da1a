/*
 * Starts and ends a private D-Bus session with an accessibility bus on it, for end-to-end tests.
 * Start needs a strict order: the session bus prints its address, the environment is built around
 * that address, and the launcher runs in this environment. The launcher is then asked over the
 * session bus for the address of the accessibility bus. The checks in Start return from Start
 * alone, so the calling test goes on unless it looks for a failure itself.
 */
#include "tests/e2e/AccessibleDesktop.h"

#include "tests/e2e/XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

const QString Launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
constexpr int StartMs = 20000;

} // namespace

AccessibleDesktop::~AccessibleDesktop()
{
    Stop();
}

bool AccessibleDesktop::Available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("busctl")).isEmpty() && QFile::exists(Launcher);
}

void AccessibleDesktop::Start(const QString& home)
{
    const QString runtime = home + QStringLiteral("/runtime");
    QVERIFY(QDir().mkpath(runtime));
    // The folder becomes XDG_RUNTIME_DIR, which has to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // With --nofork the bus stays this QProcess's own child, so Stop can end it; the address goes
    // to standard output, where the first line is read below.
    sessionBus_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(sessionBus_.waitForStarted());
    QVERIFY(sessionBus_.waitForReadyRead(StartMs));
    const QString session = QString::fromUtf8(sessionBus_.readLine()).trimmed();
    QVERIFY(!session.isEmpty());

    env_ = XSession::FreshPlayer(home);
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session);
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // As with a screen reader running: Qt serves the accessibility bus.
    env_.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    launcher_.setProcessEnvironment(env_);
    launcher_.start(Launcher, {QStringLiteral("--launch-immediately")});
    QVERIFY(launcher_.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    // The launcher may not answer yet right after its start, so an empty result means another try
    // until StartMs has passed.
    while (busAddress_.isEmpty() && clock.elapsed() < StartMs) {
        const QByteArray out
            = XSession::Run(QStringLiteral("busctl"),
                            {QStringLiteral("--address=") + session, QStringLiteral("--json=short"),
                             QStringLiteral("call"), QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")});
        const QJsonValue data = QJsonDocument::fromJson(out).object().value(QStringLiteral("data"));
        // Accepts the reply's data both as a list, whose first element is the address, and as a
        // plain string.
        busAddress_ = data.isArray() ? data.toArray().first().toString() : data.toString();
        if (busAddress_.isEmpty())
            QThread::msleep(100);
    }
    QVERIFY2(!busAddress_.isEmpty(), "the accessibility bus did not start");
}

void AccessibleDesktop::Stop()
{
    // The launcher goes first, as it is a client of the session bus. Processes that are not
    // running are skipped, so the destructor may call this after an explicit Stop.
    for (QProcess* process : {&launcher_, &sessionBus_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}
