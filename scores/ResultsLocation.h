#pragma once

#include <QString>
#include <functional>

// Where the best-results file of this name lives: beside the program, as it
// always has, while the player may write there; otherwise (a game installed in
// a system folder) in the data folder of the player, WindowsFolder().
QString BestResultsPath(const QString& fileName);

// The rule behind BestResultsPath: the program's folder when that folder is
// writable and the file there is either missing or writable, else the data
// folder. Both folders end with a separator.
QString ChooseBestResultsPath(const QString& programFolder, const QString& dataFolder,
                              const QString& fileName,
                              const std::function<bool(const QString& path)>& isWritable);
