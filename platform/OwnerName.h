#pragma once

#include <QByteArray>
#include <QString>

// The name the game offers as the player's name at start-up: the current user's
// full name from the system user database.
// Empty when the database has no entry for the user.
QString OwnerName();

// The full name from one user entry: the first comma-separated field of the
// GECOS field, without surrounding blanks; the login name when that is empty.
QString OwnerNameFromEntry(const QByteArray& gecos, const QByteArray& loginName);
