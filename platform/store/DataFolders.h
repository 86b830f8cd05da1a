#pragma once

#include <QString>

// The folder that stands in for the Windows directory: bare INI file names
// ("temp.ini"), the banner work folder and its files live here.
// $XDG_DATA_HOME/Tandrel/ (or ~/.local/share/Tandrel/), with a trailing "/".
// It is not created here; writers create it on their first write.
QString WindowsFolder();

// The folder of the per-user settings store: $XDG_CONFIG_HOME/Tandrel/ (or
// ~/.config/Tandrel/), with a trailing "/".
QString SettingsFolder();

// The folder of tables the game can rebuild at any time (the solver's):
// $XDG_CACHE_HOME/Tandrel/ (or ~/.cache/Tandrel/), with a trailing "/".
QString CacheFolder();
