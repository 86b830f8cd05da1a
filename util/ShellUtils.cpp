#include "util/ShellUtils.h"

#include "platform/Dialogs.h"
#include "platform/ShellLaunch.h"
#include "platform/help/HelpSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Copies exactly the size the source had when it was opened; a source that
// ends early counts as a failed read, one that grows is cut at that size.
bool CopyFileContents(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Creating the destination would empty the source itself before a byte is read.
    const QFileInfo destinationInfo(destination);
    if (destinationInfo.exists() && destinationInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return false;
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    constexpr qint64 chunkSize = qint64(64) * 1024;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qint64 left = in.size();
    while (left > 0) {
        const qint64 got = in.read(buffer.data(), qMin(left, chunkSize));
        if (got <= 0)
            return false;
        if (out.write(buffer.constData(), got) != got)
            return false;
        left -= got;
    }
    return out.flush();
}

} // namespace

void OpenDocument(const QString& target)
{
    ShellOpen(target);
}

void RunHelpMacro(const QString& macro)
{
    ShowHelpContents();
    RunHelpCommand(macro);
}

void ShowInformation(const QString& text)
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    AppDialogs().MessageBox(text, QCoreApplication::translate("ShellUtils", "Информация"), MsgButtons::Ok,
                            MsgIcon::Information, MsgResult::Ok);
}

void CopyFileWithMessage(const QString& source, const QString& destination)
{
    if (!CopyFileContents(source, destination))
        ShowInformation(QCoreApplication::translate("ShellUtils", "Ошибка копирования файла %1").arg(source));
}
