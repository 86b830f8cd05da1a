#pragma once

#include "dailytable/TableProtocol.h"

#include <QString>

#include <optional>

// The install's identity on the day's table is made once, on its first need,
// and kept, readable by the player alone, in the game's data folder: the
// server knows the install by it, and only its secret can remove the install's
// results there.

// $XDG_DATA_HOME/Tandrel/table-identity.
QString IdentityFilePath();

// A fresh identity from the system's random source.
InstallIdentity NewIdentity();

// Whether `text` is 32 lowercase hex digits.
bool IsIdentityHex(const QString& text);

// The identity kept at `path`. A missing or damaged file is replaced by a new
// identity; nothing when that cannot be written, since an identity not kept
// would lose its results on the server at the next start. Any thread, any
// number of running copies: one caller at a time makes the file. May wait for
// another copy making it: not for the window's thread.
std::optional<InstallIdentity> KeptIdentity(const QString& path);
