/*
 * Builds the per-user folder paths from the XDG variables, falling back to a folder under the home
 * directory; the text is computed anew on each call and the disk is not changed.
 */
#include "platform/store/DataFolders.h"

#include <QDir>
#include <QtGlobal>

namespace {

QString XdgFolder(const char* variable, const char* fallbackUnderHome)
{
    QString base = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths in these variables.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    // cleanPath drops a trailing slash, so "/data/" and "/data" both give "/data/Tandrel/".
    return QDir::cleanPath(base) + QStringLiteral("/Tandrel/");
}

} // namespace

QString WindowsFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

QString SettingsFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

QString CacheFolder()
{
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}
