#pragma once

#include "board/game/TimedMove.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A solve sent for the day's table, as its body says, every field checked.
struct Submission {
    // 32 hex digits each, in lower case.
    QString install;
    QString secret;
    // Trimmed, in NFC, 1..MostNameLetters letters.
    QString name;
    QList<TimedMove> moves;
    // The game's version as it names itself.
    QString version;
};

// The largest body read, and the most moves a game may send.
constexpr qsizetype MostSubmissionBytes = qsizetype(64) << 10;
constexpr qsizetype MostSubmissionMoves = 10'000;
constexpr int MostNameLetters = 24;
constexpr int MostVersionLength = 40;

// The submission, or why it cannot be read, in the player's language.
struct SubmissionReading {
    std::optional<Submission> submission;
    QString error;
};

// Reads a body: a JSON object {"install", "secret", "name", "moves",
// "version"}, the moves in the form of the journal's export. Bounded in size
// before anything is parsed.
SubmissionReading ReadSubmission(const QByteArray& body);

// An install's id or secret: exactly 32 hex digits, returned in lower case.
std::optional<QString> ReadHexId(const QString& text);

// A player's name as the table shows it: trimmed, in NFC, 1..MostNameLetters
// letters (code points, so a letter outside the BMP is one), none of them a
// control character or a line break. Nothing when the name cannot be shown.
std::optional<QString> ReadPlayerName(const QString& text);
