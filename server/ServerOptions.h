#pragma once

#include "server/http/HttpSettings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What the command line of pelmora-server asks for.
struct ServerOptions {
    enum class Command { Serve, Flagged, Allow, Help, Version };
    Command command = Command::Serve;
    HttpSettings http;
    // "sqlite:PATH" or a "postgresql://" address.
    QString database;
    // A result with a gap between moves, or a mean per move, under these is
    // kept off the public table until allowed.
    int flagGapMs = 40;
    int flagMeanMs = 120;
    // For `flagged`: the day, YYYY-MM-DD; for `allow`: the entry.
    QString date;
    qint64 entry = 0;
    // Set when the command line cannot be followed; says why.
    QString error;
};

// `arguments` without the program's name; the environment gives the state folder.
ServerOptions parseServerOptions(const QStringList& arguments, const QProcessEnvironment& environment);

// The folder of the default database: systemd's state folder when it gives
// one, else the user's.
QString serverStateFolder(const QProcessEnvironment& environment);

QString serverUsage();
