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

QByteArray XDo(const QStringList& arguments)
{
    return Run(QStringLiteral("xdotool"), arguments);
}

QImage Grab()
{
    // A plain bitmap is several times quicker to write and read than PNG, which
    // counts in tests that look at the screen after every move; it also carries
    // no colour space, so its pixels compare equal to those of a loaded picture.
    return QImage::fromData(Run(QStringLiteral("import"),
                                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("bmp3:-")}),
                            "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

namespace {

    // The visible windows that `xdotool search` finds with these criteria.
    QStringList Search(const QStringList& criteria)
    {
        const QByteArray found = XDo(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria);
        return QString::fromUtf8(found).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString WaitForSearch(const QStringList& criteria, int timeoutMs, const QStringList& except)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            for (const QString& id : Search(criteria)) {
                if (!except.contains(id))
                    return id;
            }
            QThread::msleep(200);
        }
        return {};
    }

    QString Exactly(const QString& text)
    {
        return QLatin1Char('^') + text + QLatin1Char('$');
    }

} // namespace

QStringList VisibleWindows(const QString& title)
{
    return Search({QStringLiteral("--name"), Exactly(title)});
}

QString WaitForWindow(const QString& title, int timeoutMs, const QStringList& except)
{
    return WaitForSearch({QStringLiteral("--name"), Exactly(title)}, timeoutMs, except);
}

QString WaitForProgramWindow(const QString& program, const QStringList& except, int timeoutMs)
{
    return WaitForSearch({QStringLiteral("--classname"), Exactly(program)}, timeoutMs, except);
}

bool WaitUntilHidden(const QString& title, const QString& id, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!VisibleWindows(title).contains(id))
            return true;
        QThread::msleep(200);
    }
    return false;
}

void Focus(const QString& id)
{
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

QRect WindowGeometry(const QString& id)
{
    // --shell prints lines such as "X=467" and "WIDTH=345".
    const QByteArray shell = XDo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QRect geometry;
    for (const QString& line : QString::fromLatin1(shell).split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (name == QLatin1String("X"))
            geometry.moveLeft(value);
        else if (name == QLatin1String("Y"))
            geometry.moveTop(value);
        else if (name == QLatin1String("WIDTH"))
            geometry.setWidth(value);
        else if (name == QLatin1String("HEIGHT"))
            geometry.setHeight(value);
    }
    return geometry;
}

void Click(QPoint screen, int button)
{
    XDo({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()), QStringLiteral("click"),
         QString::number(button)});
}

void Type(const QString& text)
{
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void Key(const QString& keys)
{
    XDo({QStringLiteral("key"), keys});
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
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The game in its own language, Russian, whatever the system's is.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Qt ends its threads detached: a game quit right after its banner's fetch
    // thread stopped can be checked for leaks before that thread's last release
    // of its own record, which the sanitizer then reports. The in-process window
    // tests check the same code for leaks; here only the game's behaviour counts.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral(":detect_leaks=0"));
    return env;
}

} // namespace XSession
