#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The profile INI files of the game, read and written the way the Windows profile
// functions (GetPrivateProfileString, WritePrivateProfileString) do, so that a
// file written by the game on Windows reads the same here and the other way round.
//
// A file is lines of code page 1251 bytes. A line whose first non-blank character
// is "[" and that holds a "]" opens the section named between "[" and the last
// "]"; a line "key=value" inside a section is an entry; a line starting with ";"
// is a comment. Section and key names are compared without regard to letter case
// (Latin and Cyrillic) and without the blanks and tabs round them. Entries before
// the first section belong to none.
//
// The functions on lines work on memory only; the file functions read or replace
// one whole file per call and keep nothing between calls.

// The lines of a file without their line ends; LF and CR LF both end a line.
QList<QByteArray> ParseProfile(const QByteArray& contents);

// The file for `lines`, every line ended by CR LF as on Windows.
QByteArray RenderProfile(const QList<QByteArray>& lines);

// The value of the first entry `key` in a section `section`, stripped of blanks
// and tabs at both ends and then of one pair of enclosing quotes (" or ').
// Nothing when the section or the key is missing; an entry with nothing after
// "=" gives an empty value.
std::optional<QByteArray> FindProfileValue(const QList<QByteArray>& lines, const QByteArray& section,
                                           const QByteArray& key);

// Sets entry `key` of section `section` to `value`. An existing entry is replaced
// on its own line (keeping the spelling of its key); a new entry goes after the
// last non-blank line of the first section of that name; a new section goes at
// the end. All other lines stay as they are, in their order. A line cannot hold
// a line break, so the section, key and value are cut at their first NUL, CR or LF.
void SetProfileValue(QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key,
                     const QByteArray& value);

// The file that `fileName` names: a name with a folder is that file; a bare name
// means a file of that name in WindowsFolder().
QString ProfileFilePath(const QString& fileName);

// The most characters a read gives back, as through the 2048-byte buffer of the
// Windows call.
inline constexpr int ProfileValueLimit = 2047;

// GetPrivateProfileString: the value of `key` in `section` of the file, cut at a
// NUL and to ProfileValueLimit characters; `defaultValue` when the file, the
// section or the key is missing or the file cannot be read. Never creates anything.
QByteArray ReadProfileString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                             const QByteArray& defaultValue);

// WritePrivateProfileString: sets `key` in `section` of the file, creating the
// folder, file, section and key as needed, and replaces the whole file atomically,
// so a crash or a full disk leaves either the old file or the new one. Returns
// false when the system refuses the write (an existing file that cannot be read
// or written, a folder that cannot be written); the old file is then unchanged.
bool WriteProfileString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                        const QByteArray& value);

// Several keys of one section in a single replacement of the file: either all of
// them are written or, when the system refuses, none.
using ProfileEntries = QList<std::pair<QByteArray, QByteArray>>;
bool WriteProfileStrings(const QString& fileName, const QByteArray& section, const ProfileEntries& entries);
