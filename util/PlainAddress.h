#pragma once

#include <QString>

// Checks for addresses a player may store in the settings store. Each value is
// pasted into a link as it is, so only the plainest form is accepted: anything
// that could move the link to another host, path or header is refused.

// Labels of ASCII letters, digits and "-" joined by single dots, optionally
// followed by ":port" (1 to 65535): "games.example.net", "127.0.0.1:8080".
bool IsPlainHostName(const QString& text);

// local-part "@" host name: exactly one "@", a non-empty local part without
// blanks, control characters, quotes or any of ? & % # , ; < > \ / :, and a
// plain host name without a port after it.
bool IsPlainMailAddress(const QString& text);

// "http://" or "https://", a plain host name (no user information), then
// nothing or a path of letters, digits and - . _ ~ / starting with "/".
bool IsPlainWebAddress(const QString& text);
