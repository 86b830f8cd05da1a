#pragma once

#include "board/game/TimedMove.h"
#include "dailytable/DayTable.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the game and the day's table server say to each other, without the
// network: the addresses, the body of a result, and the answers read back.
// Every answer is a stranger's text: it is bounded and checked here, and what
// does not fit is taken as no answer.

// The largest answer body kept; a longer one is no answer.
inline constexpr qsizetype MostAnswerBytes = 256 * 1024;
// The most rows a table may have.
inline constexpr qsizetype MostTableRows = 100;
// The rows a table is read with, around the player's own.
inline constexpr int TableRowsAsked = 10;
// A name on the table shows at most this many characters.
inline constexpr qsizetype MostNameLength = 24;
// A reason the server gives shows at most this many characters.
inline constexpr qsizetype MostReasonLength = 200;

// The install's identity on the server: 32 lowercase hex digits each.
struct InstallIdentity {
    QString install;
    QString secret;
};

// `server` is "http(s)://host[:port][/path]"; each address ends at the path.
QByteArray ResultsUrl(const QString& server, QDate day, int size);
QByteArray TableUrl(const QString& server, QDate day, int size, const QString& install);
QByteArray PlayerUrl(const QString& server, const QString& install);

// The name a result goes to the table under: the player's name as the best
// results took it (up to 255 characters, perhaps only blanks), cut to what the
// table shows, without control characters; "Игрок" when nothing is left. The
// server refuses any other name for good, so it is never sent.
QString TableName(const QString& playerName);

// The body of a result: install, secret, name, the moves as the journal's JSON
// export writes them, and the game's version.
QByteArray SubmissionBody(const InstallIdentity& identity, const QString& name, const QList<TimedMove>& moves);

// An HTTP status and body as received; no status when no answer came whole.
struct HttpAnswer {
    std::optional<int> status;
    QByteArray body;
};

// A result's fate from the server's answer.
TableSendAnswer ReadSendAnswer(const HttpAnswer& answer);

// The table of `day` and `size` from the server's answer; nothing for an
// answer that is not that table.
std::optional<DayTable> ReadTableAnswer(const HttpAnswer& answer, QDate day, int size);

// Whether the install's results are gone from the server, and when not, why.
struct DeleteAnswer {
    bool deleted = false;
    QString reason;
};
DeleteAnswer ReadDeleteAnswer(const HttpAnswer& answer);
