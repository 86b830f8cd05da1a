/*
 * Picks the path of a best-results file from which files exist and, for a new one, whether the
 * program's folder can be written; the writability test is passed in, so the rule itself is not
 * tied to real permissions.
 */
#include "scores/best/ResultsLocation.h"

#include "platform/store/DataFolders.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Asks the system for the real user of the process; a path that does not exist counts as not
// writable.
bool WritableBySystem(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString ChooseBestResultsPath(const QString& programFolder, const QString& dataFolder, const QString& fileName,
                              const std::function<bool(const QString& path)>& isWritable)
{
    QString besideProgram = programFolder + fileName;
    QString inDataFolder = dataFolder + fileName;
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    if (QFileInfo::exists(inDataFolder))
        return inDataFolder;
    // A new file is made by a rename into its folder.
    return isWritable(programFolder) ? besideProgram : inDataFolder;
}

QString BestResultsPath(const QString& fileName)
{
    return ChooseBestResultsPath(ProgramFolder(), WindowsFolder(), fileName, WritableBySystem);
}
