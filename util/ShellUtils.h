#pragma once

#include <QString>

// The game's ties to the desktop, its help and the player. All of them run on
// the main thread.

// Hands a file name, web address or "mailto:" link to the desktop's default
// handler. Nothing is reported when it cannot be opened.
void OpenDocument(const QString& target);

// Opens the help at its contents, then runs `macro` in the help window
// ("Contents()" is the one the game uses). Nothing is reported on failure.
void RunHelpMacro(const QString& macro);

// An information box with the caption "Информация" and an OK button. A busy
// cursor set anywhere in the program is dropped first, so that it neither hangs
// over the box nor comes back after it.
void ShowInformation(const QString& text);

// Copies `source` over `destination` (created or emptied first). Every failure
// ends the copy and shows "Ошибка копирования файла " and the source name
// instead of raising an error; a destination already created stays as far as it
// got.
void CopyFileWithMessage(const QString& source, const QString& destination);
