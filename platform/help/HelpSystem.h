#pragma once

#include <QString>

class HelpWindow;

// The game's help stands in for the Windows help file "pelmora.hlp": an HTML
// document compiled into the program (a contents page and numbered topics),
// shown in one help window of the game's own that every call reuses. The pages
// exist in Russian and in English (HelpPages.h).

// Opens the help window at the contents page.
void ShowHelpContents();

// Opens the help window at the topic with this context number (50: the game
// window). A number without a topic opens the contents instead.
void ShowHelpTopic(int context);

// Runs help macros in the help window, several separated by ";". "Contents()"
// shows the contents page; the help knows no other macro and ignores the rest.
void RunHelpCommand(const QString& macro);

// The help window, or nullptr while help has not been opened.
HelpWindow* CurrentHelpWindow();

// Closes the help window and releases it; the next call opens a fresh one.
// Runs by itself when the application's event loop ends.
void QuitHelp();
