#pragma once

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// Drives a real X display (Xvfb) from a test: runs X tools, grabs the screen.
namespace XSession {

// Runs a tool and returns its standard output; fails the test on error.
QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// Runs xdotool, the hand on the display's mouse and keyboard; its standard output.
QByteArray XDo(const QStringList& arguments);

// The whole screen as an image.
QImage Grab();

// The ids of the visible windows with exactly this title.
QStringList VisibleWindows(const QString& title);

// Waits for a visible window with exactly this title that is none of `except`
// (a dialog may share its title with the main window); returns its id or "".
QString WaitForWindow(const QString& title, int timeoutMs = 20000, const QStringList& except = {});

// Waits for a visible window of `program` (the instance part of its WM_CLASS)
// that is none of `except`; for windows without a title, such as menus.
QString WaitForProgramWindow(const QString& program, const QStringList& except, int timeoutMs = 20000);

// Waits until window `id`, titled `title`, is no longer visible.
bool WaitUntilHidden(const QString& title, const QString& id, int timeoutMs = 20000);

// Gives the window the keyboard. Plain Xvfb has no window manager to do it when
// a window appears.
void Focus(const QString& id);

// The window's place and size on the screen.
QRect WindowGeometry(const QString& id);

void Click(QPoint screen, int button = 1);
void Type(const QString& text);
void Key(const QString& keys);

// The top-left screen pixel of the game's green client area below the menu, or
// (-1, -1). The board's paint area starts 5 pixels further right and down.
QPoint FindGreenArea(const QImage& screen);

// An environment for a fresh player: empty XDG folders under `home`, a system
// without a language setting (so the game speaks Russian).
QProcessEnvironment FreshPlayer(const QString& home);

} // namespace XSession
