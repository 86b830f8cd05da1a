#pragma once

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Drives a real X display (Xvfb) from a test: runs X tools, grabs the screen.
namespace XSession {

// Runs a tool and returns its standard output; fails the test on error.
QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// The whole screen as an image.
QImage Grab();

// Waits for a visible window with exactly this title; returns its id or "".
QString WaitForWindow(const QString& title, int timeoutMs = 20000);

void Click(QPoint screen, int button = 1);
void Type(const QString& text);
void Key(const QString& keys);

// The top-left screen pixel of the game's green client area below the menu, or
// (-1, -1). The board's paint area starts 5 pixels further right and down.
QPoint FindGreenArea(const QImage& screen);

// An environment for a fresh player: empty XDG folders under `home`.
QProcessEnvironment FreshPlayer(const QString& home);

} // namespace XSession
