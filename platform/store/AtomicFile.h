#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by `contents` so that a crash or a full disk at any
// moment leaves either the old file or the new one: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. The folder is created when missing. Returns false when the
// system refuses any step; the old file is then untouched and no temporary file
// is left behind.
//
// Usual: the permissions of any file the user creates; OwnerOnly: read and
// written by its owner alone, from its first byte on (a secret).
enum class FileAccess { Usual, OwnerOnly };
bool WriteFileAtomically(const QString& path, const QByteArray& contents, FileAccess access = FileAccess::Usual);
