/*
 * Decides in which of two folders the best-results file lives, by testing what may be written. The
 * test is passed in as a function, so the rule itself does not depend on the system;
 * BestResultsPath supplies the real folders and access().
 */
#include "scores/ResultsLocation.h"

#include "platform/DataFolders.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool WritableBySystem(const QString& path)
{
    // access() also fails for a missing path, which is why the rule asks separately whether the
    // file exists.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString ChooseBestResultsPath(const QString& programFolder, const QString& dataFolder,
                              const QString& fileName,
                              const std::function<bool(const QString& path)>& isWritable)
{
    const QString besideProgram = programFolder + fileName;
    // The file is replaced by a rename, so its folder must be writable too.
    if (isWritable(programFolder)
        && (!QFileInfo::exists(besideProgram) || isWritable(besideProgram)))
        return besideProgram;
    return dataFolder + fileName;
}

QString BestResultsPath(const QString& fileName)
{
    return ChooseBestResultsPath(ProgramFolder(), WindowsFolder(), fileName, WritableBySystem);
}
