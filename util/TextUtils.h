#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Puts `fill` in front of `text` until it is `length` long; never shortens.
QByteArray PadLeft(const QByteArray& text, int length, char fill);
// Appends `fill` to `text` until it is `length` long; never shortens.
QByteArray PadRight(const QByteArray& text, int length, char fill);
// Each byte XOR the low 8 bits of `key`; NUL bytes stay in the result.
QByteArray XorText(const QByteArray& text, int key);

// Appends the lines of the first section "[section]" of a plain text file to
// `target` (see the definition for which lines count). Throws AppError
// "Cannot open file %s" when the file cannot be opened.
void ReadTextSection(const QString& fileName, const QByteArray& section, QList<QByteArray>& target);

// The text without the blanks and control characters at both of its ends.
QString TrimBlanksAndControls(const QString& text);

// The folder of the running program, with its trailing separator.
QString ProgramFolder();
