#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Hands a target to the desktop's default handler (browser, mail program, file
// viewer), as the Windows shell's default action would. The result is not
// examined. Web addresses and "mailto:" links go as they are; anything without a
// scheme is taken as a local file path.
void ShellOpen(const QString& target);

// The URL that ShellOpen hands on for a target.
QUrl ShellTargetUrl(const QString& target);

// Tests replace the launcher to see what would be opened; an empty function
// restores the desktop's. Returns the previous launcher.
using ShellLauncher = std::function<void(const QUrl&)>;
ShellLauncher SetShellLauncher(ShellLauncher launcher);
