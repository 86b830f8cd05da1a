#include "scores/ResultsLocation.h"

#include "util/TextUtils.h"

QString BestResultsPath(const QString& fileName)
{
    return ProgramFolder() + fileName;
}
