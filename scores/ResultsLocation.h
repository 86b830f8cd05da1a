#pragma once

#include <QString>

// Where the best-results file of this name lives: in the program's folder.
QString BestResultsPath(const QString& fileName);
