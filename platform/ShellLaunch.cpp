/*
 * Turns a target into a URL and passes it to the replacement launcher if one is set, else to the
 * desktop. An empty function stands for "no replacement".
 */
#include "platform/ShellLaunch.h"

#include <QDesktopServices>

namespace {

ShellLauncher& CurrentLauncher()
{
    static ShellLauncher launcher;
    return launcher;
}

} // namespace

QUrl ShellTargetUrl(const QString& target)
{
    QUrl url(target, QUrl::StrictMode);
    // A one-letter "scheme" is a Windows drive ("c:/x.html"), not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    // Text that strict parsing rejects also ends up here as a local path.
    return QUrl::fromLocalFile(target);
}

void ShellOpen(const QString& target)
{
    const QUrl url = ShellTargetUrl(target);
    if (const ShellLauncher& launcher = CurrentLauncher())
        launcher(url);
    else
        QDesktopServices::openUrl(url);
}

ShellLauncher SetShellLauncher(ShellLauncher launcher)
{
    ShellLauncher previous = std::move(CurrentLauncher());
    // A moved-from std::function has an unspecified state, so the slot must be assigned anew even
    // when the new launcher is empty.
    CurrentLauncher() = std::move(launcher);
    return previous;
}
