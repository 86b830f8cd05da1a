#pragma once

#include <QString>

#include <functional>

// Where the best-results file of this name lives: beside the program, as it
// always has, or (a game installed in a system folder) in the data folder of the
// player, WindowsFolder().
QString BestResultsPath(const QString& fileName);

// The rule behind BestResultsPath, the same at every read and write so that the
// player's results are always found in the one file that holds them:
// 1. the file beside the program when it exists;
// 2. else the file in the data folder when it exists;
// 3. else beside the program when the program's folder is writable;
// 4. else in the data folder.
// A file that exists but is read-only is still the one chosen: its write is then
// refused with an error rather than going elsewhere unseen. Both folders end
// with a separator.
QString ChooseBestResultsPath(const QString& programFolder, const QString& dataFolder, const QString& fileName,
                              const std::function<bool(const QString& path)>& isWritable);
