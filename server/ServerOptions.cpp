/*
 * Turns the server's arguments and environment into one ServerOptions. parseServerOptions first
 * walks the arguments, checking each option's value with a helper and gathering the other words,
 * then fills in a default database and reads the words as a command. Problems are reported in
 * options.error rather than thrown, and the first bad option ends the walk. A caller therefore has
 * to look at error before acting on command, which may already be set or still hold its default.
 */
#include "server/ServerOptions.h"

#include <QDate>
#include <QDir>

#include <arpa/inet.h>
#include <limits>
#include <netinet/in.h>

namespace {

// Both bounds are allowed. The target is written only on success, so a refused number leaves what
// was there.
bool toCount(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = number;
    return true;
}

// "ADDRESS:PORT", the address numeric, the IPv6 address in brackets: "[::1]:8080".
bool toAddress(const QString& text, QByteArray* address)
{
    // in6_addr is the larger of the two address forms, so one buffer takes either result; it is
    // then dropped, as the text itself is kept. inet_pton looks up no names, so "localhost" is
    // refused.
    in6_addr any{};
    const QByteArray bytes = text.toLatin1();
    if (inet_pton(AF_INET, bytes.constData(), &any) != 1 && inet_pton(AF_INET6, bytes.constData(), &any) != 1)
        return false;
    *address = bytes;
    return true;
}

bool toListen(const QString& text, HttpSettings* http)
{
    // The last colon splits off the port, since an IPv6 address has colons itself: "[::1]:8080"
    // splits at index 5 into "[::1]" and "8080". With no colon the index is -1, with no host 0;
    // both are refused.
    const int colon = int(text.lastIndexOf(u':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    // The brackets come off because inet_pton takes the bare address. Without them "::1:8080"
    // would be ambiguous, so a host that still has a colon is refused.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':'))
        return false;
    int port = 0;
    if (!toAddress(host, &http->address) || !toCount(text.mid(colon + 1), 0, 65535, &port))
        return false;
    http->port = std::uint16_t(port);
    return true;
}

bool toDatabase(const QString& text, QString* database)
{
    // "sqlite:" is 7 characters, so the size test asks for at least one character of path. The
    // prefix stays in the stored text.
    const bool sqlite = text.startsWith(QLatin1String("sqlite:")) && text.size() > 7;
    // The rest of a PostgreSQL address may come from libpq's PG* variables.
    const bool postgresql = text.startsWith(QLatin1String("postgresql:"));
    if (!sqlite && !postgresql)
        return false;
    *database = text;
    return true;
}

} // namespace

QString serverStateFolder(const QProcessEnvironment& environment)
{
    // systemd may give several folders, separated by colons; ours is the first.
    QString systemd = environment.value(QStringLiteral("STATE_DIRECTORY")).section(u':', 0, 0);
    if (!systemd.isEmpty())
        return systemd;
    const QString xdg = environment.value(QStringLiteral("XDG_STATE_HOME"));
    if (!xdg.isEmpty())
        return xdg + QStringLiteral("/pelmora-server");
    return environment.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.local/state/pelmora-server");
}

// The arguments must come without the program's name: the walk starts at 0, and a name there would
// be taken for a command.
ServerOptions parseServerOptions(const QStringList& arguments, const QProcessEnvironment& environment)
{
    ServerOptions options;
    QStringList words;
    constexpr int most = std::numeric_limits<int>::max();
    for (int at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.command = ServerOptions::Command::Help;
            return options;
        }
        if (argument == QLatin1String("--version")) {
            options.command = ServerOptions::Command::Version;
            return options;
        }
        // Words may stand before, between or after options. A single dash does not make an option,
        // so "-x" ends up as an unknown command.
        if (!argument.startsWith(QLatin1String("--"))) {
            words << argument;
            continue;
        }
        if (at + 1 >= arguments.size()) {
            options.error = QStringLiteral("%1 needs a value").arg(argument);
            return options;
        }
        // Takes the next argument whatever it looks like and steps past it, so "--listen --help"
        // reads "--help" as the address and fails. An option given twice keeps the later value.
        const QString& value = arguments.at(++at);
        HttpSettings& http = options.http;
        bool ok = false;
        if (argument == QLatin1String("--listen"))
            ok = toListen(value, &http);
        else if (argument == QLatin1String("--database"))
            ok = toDatabase(value, &options.database);
        else if (argument == QLatin1String("--flag-gap-ms"))
            ok = toCount(value, 0, 60'000, &options.flagGapMs);
        else if (argument == QLatin1String("--flag-mean-ms"))
            ok = toCount(value, 0, 60'000, &options.flagMeanMs);
        else if (argument == QLatin1String("--threads"))
            ok = toCount(value, 1, 256, &http.threads);
        else if (argument == QLatin1String("--connections"))
            ok = toCount(value, 1, 1'000'000, &http.connections);
        else if (argument == QLatin1String("--connections-per-address"))
            ok = toCount(value, 1, 1'000'000, &http.connectionsPerAddress);
        else if (argument == QLatin1String("--submissions-per-minute"))
            ok = toCount(value, 1, most, &http.submissionsPerMinute);
        else if (argument == QLatin1String("--submission-burst"))
            ok = toCount(value, 1, most, &http.submissionBurst);
        else if (argument == QLatin1String("--request-ms"))
            ok = toCount(value, 100, 3'600'000, &http.requestMs);
        else if (argument == QLatin1String("--trusted-proxy"))
            ok = toAddress(value, &http.trustedProxy);
        else if (argument == QLatin1String("--idle-seconds"))
            ok = toCount(value, 1, 3600, &http.idleSeconds);
        else {
            options.error = QStringLiteral("unknown option %1").arg(argument);
            return options;
        }
        if (!ok) {
            options.error = QStringLiteral("%1: not a valid value: %2").arg(argument, value);
            return options;
        }
    }
    // Left until the walk is over, so that the environment is consulted only when no --database
    // was given.
    if (options.database.isEmpty())
        options.database
            = QStringLiteral("sqlite:") + serverStateFolder(environment) + QStringLiteral("/results.sqlite");

    const QString command = words.value(0);
    // value(0) gives an empty string both for no words and for an empty first word; the second
    // test tells them apart, so an argument of "" is an unknown command, not a request to serve.
    if (command.isEmpty() && words.isEmpty()) {
        options.command = ServerOptions::Command::Serve;
    } else if (command == QLatin1String("flagged") && words.size() == 2) {
        options.command = ServerOptions::Command::Flagged;
        options.date = words.at(1);
        // ISO parsing can accept text after the day, as in "2026-12-15T08:00"; the length of 10
        // refuses that.
        if (!QDate::fromString(options.date, Qt::ISODate).isValid() || options.date.size() != 10)
            options.error = QStringLiteral("flagged needs a day as YYYY-MM-DD, not %1").arg(options.date);
    } else if (command == QLatin1String("allow") && words.size() == 2) {
        options.command = ServerOptions::Command::Allow;
        bool ok = false;
        options.entry = words.at(1).toLongLong(&ok);
        if (!ok || options.entry <= 0)
            options.error = QStringLiteral("allow needs an entry's number, not %1").arg(words.at(1));
    } else {
        options.error = QStringLiteral("unknown command: %1").arg(words.join(u' '));
    }
    return options;
}

// The defaults quoted here are plain text, not read from ServerOptions, so a changed default has
// to be changed here as well.
QString serverUsage()
{
    return QStringLiteral(
        "Usage: pelmora-server [OPTION]...             serve the day's table\n"
        "       pelmora-server [OPTION]... flagged DATE list the day's results kept off the table\n"
        "       pelmora-server [OPTION]... allow ID     put a flagged result on the table\n"
        "\n"
        "  --listen ADDRESS:PORT        numeric address and port (default 127.0.0.1:8080; IPv6 as [::1]:8080)\n"
        "  --database sqlite:PATH       an SQLite file (default: results.sqlite in the state folder)\n"
        "  --database postgresql://...  a PostgreSQL database, which several processes may share;\n"
        "                               \"postgresql:\" alone takes libpq's PG* variables\n"
        "  --flag-gap-ms N              a gap between moves under N ms flags a result (default 40)\n"
        "  --flag-mean-ms N             a mean per move under N ms flags a result (default 120)\n"
        "  --threads N                  worker threads (default: one per core)\n"
        "  --connections N              open connections in all (default 2000)\n"
        "  --connections-per-address N  open connections from one address (default 64)\n"
        "  --submissions-per-minute N   results one address may send per minute (default 30)\n"
        "  --submission-burst N         results one address may send at once (default 10)\n"
        "  --request-ms N               time a whole request may take to arrive (default 30000)\n"
        "  --idle-seconds N             an idle connection is closed after N s (default 10)\n"
        "  --trusted-proxy ADDRESS      a reverse proxy whose X-Forwarded-For names the client\n"
        "  --help, --version\n"
        "\n"
        "The state folder is $STATE_DIRECTORY when systemd sets it, else $XDG_STATE_HOME/pelmora-server,\n"
        "else ~/.local/state/pelmora-server.\n");
}
