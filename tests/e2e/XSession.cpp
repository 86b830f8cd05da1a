#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace XSession {

QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

QImage Grab()
{
    return QImage::fromData(Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

QString WaitForWindow(const QString& title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QByteArray found = Run(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
        const QString id = QString::fromUtf8(found).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!id.isEmpty())
            return id;
        QThread::msleep(200);
    }
    return {};
}

void Click(QPoint screen, int button)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screen.x()),
                                    QString::number(screen.y()), QStringLiteral("click"),
                                    QString::number(button)});
}

void Type(const QString& text)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void Key(const QString& keys)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

QPoint FindGreenArea(const QImage& screen)
{
    const QRgb green = qRgb(0, 128, 0);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == green && x + 4 < screen.width() && y + 4 < screen.height()
                && screen.pixel(x + 4, y) == green && screen.pixel(x, y + 4) == green)
                return {x, y};
    return {-1, -1};
}

QProcessEnvironment FreshPlayer(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

} // namespace XSession
