#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A desktop of the test's own for screen readers: a D-Bus session and the
// accessibility bus on it, so that nothing of the machine's desktop hears the
// game or speaks to it.
class AccessibleDesktop {
public:
    ~AccessibleDesktop();

    // Whether the machine has what the desktop needs (dbus-daemon, busctl and
    // at-spi2-core's bus launcher).
    static bool Available();
    // Starts the session and the accessibility bus for a fresh player whose
    // folders are under `home`; fails the running test when they do not start.
    void Start(const QString& home);
    // Ends the accessibility bus and the session.
    void Stop();

    // The environment of a program on this desktop: the fresh player's, with
    // Qt serving the accessibility bus as it does while a screen reader runs.
    const QProcessEnvironment& Environment() const { return env_; }
    // The accessibility bus's address.
    const QString& BusAddress() const { return busAddress_; }

private:
    QProcess sessionBus_;
    QProcess launcher_;
    QProcessEnvironment env_;
    QString busAddress_;
};
