/*
 * Finds a plugin file by module name, loads it and returns its root object once that object proves
 * to have the wanted interface. The first folder holding the file wins: if that file fails to
 * load, later folders are not tried. Loaders are kept by path, so repeated calls for one file
 * share a root object. Each failure becomes an AppError with advice to reinstall.
 */
#include "platform/Modules.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace {

QStringList& FoldersForTests()
{
    static QStringList folders;
    return folders;
}

QString FileName(const QString& name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

QString TellReinstall()
{
    return QCoreApplication::translate("Modules", "Переустановите игру.");
}

} // namespace

QStringList ModuleFolders()
{
    if (!FoldersForTests().isEmpty())
        return FoldersForTests();
    const QString program = QCoreApplication::applicationDirPath();
    // cleanPath folds "." and ".." in the text of the path, so that two spellings of one folder
    // compare equal when duplicates are removed below.
    QStringList folders{program, QDir::cleanPath(program + QStringLiteral("/" PELMORA_MODULES_FROM_PROGRAM))};
#ifdef PELMORA_BUILD_MODULE_DIR
    folders.append(QStringLiteral(PELMORA_BUILD_MODULE_DIR));
#endif
    // The first occurrence stays in place, so the search order is kept.
    folders.removeDuplicates();
    return folders;
}

void SetModuleFoldersForTests(const QStringList& folders)
{
    FoldersForTests() = folders;
}

QObject* LoadModule(const QString& name, const char* iid)
{
    QString path;
    for (const QString& folder : ModuleFolders()) {
        const QString candidate = QDir(folder).filePath(FileName(name));
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        throw AppError(QCoreApplication::translate("Modules", "Не найдена часть игры, файл %1.").arg(FileName(name))
                       + QLatin1Char(' ') + TellReinstall());

    // A loader per file for the whole run: the module is never unloaded, since
    // objects it made may outlive any one use of it.
    static QHash<QString, QPluginLoader*> loaders;
    // A reference into the hash: a path seen for the first time gets a null entry, which the lines
    // below fill in place. The hash has no lock, hence the rule to call this on the main thread.
    QPluginLoader*& loader = loaders[path];
    if (!loader)
        loader = new QPluginLoader(path);
    QObject* root = loader->instance();
    if (!root) {
        QString reason = loader->errorString();
        // The message adds its own full stop, so a reason ending in "file." or "file..." is cut to
        // "file" first.
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw AppError(QCoreApplication::translate("Modules", "Часть игры, файл %1, не загружается: %2.")
                           .arg(QDir::toNativeSeparators(path), reason)
                       + QLatin1Char(' ') + TellReinstall());
    }
    // This looks the interface up by its identifier string. The LoadModule template dereferences
    // its cast without a test and relies on this check having passed.
    if (!root->qt_metacast(iid))
        throw AppError(QCoreApplication::translate("Modules", "Файл %1 не подходит к этой версии игры.")
                           .arg(QDir::toNativeSeparators(path))
                       + QLatin1Char(' ') + TellReinstall());
    return root;
}
