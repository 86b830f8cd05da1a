/*
 * Checks that a module is loaded once and that each failure to load becomes an AppError with a
 * useful message. A module is asked for by its file name and an interface id; a file that is
 * absent, is no library or offers another interface has its own message. The folders searched are
 * state shared by the whole program, so a test that changes them has to put them back.
 */
#include "platform/AppError.h"
#include "platform/Modules.h"
#include "platform/http/HttpModule.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString ModuleFile(const QString& name)
{
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

// The message of the error that loading `name` as `iid` raises; empty when it loads.
QString LoadError(const QString& name, const char* iid)
{
    try {
        // Only AppError is turned into text; an exception of another type would pass through and
        // not be taken for a proper message.
        LoadModule(name, iid);
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestModules : public QObject {
    Q_OBJECT

private slots:
    // An empty list brings back the usual folders. Without this the row after "not a module" would
    // look in a temporary folder that has been deleted.
    void cleanup() { SetModuleFoldersForTests({}); }

    void aModuleLoadsOnceAndStays()
    {
        HttpModule& first = LoadModule<HttpModule>(QString::fromLatin1(HttpModuleName));
        HttpModule& again = LoadModule<HttpModule>(QString::fromLatin1(HttpModuleName));
        // Comparing addresses shows that both calls gave the same object, not two alike.
        QCOMPARE(&again, &first);
    }

    // Each way a module can fail is an error the player can act on, never a crash.
    void aModuleThatCannotServeIsAnError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("iid");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("pelmora_none") << QByteArray() << QByteArray(PelmoraHttpModule_iid)
                                 << QStringLiteral("Не найдена часть игры, файл {file}. Переустановите игру.");
        // The file has the right name but no library in it. The message goes on with a reason
        // after the colon, which is why only its beginning is given.
        QTest::newRow("not a module") << QStringLiteral("pelmora_http") << QByteArray("not a library")
                                      << QByteArray(PelmoraHttpModule_iid)
                                      << QStringLiteral("Часть игры, файл {path}, не загружается: ");
        // The real module is found and loaded here, but its interface id is not the one asked for.
        QTest::newRow("another module") << QStringLiteral("pelmora_http") << QByteArray()
                                        << QByteArray("org.example.Pelmora.NoSuchModule/1")
                                        << QStringLiteral(
                                               "Файл {path} не подходит к этой версии игры. Переустановите игру.");
    }

    void aModuleThatCannotServeIsAnError()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, iid);
        QFETCH(QString, message);
        // A file of our own, or the module where the program finds it.
        const QTemporaryDir folder;
        QString path;
        if (!contents.isEmpty()) {
            path = QDir(folder.path()).filePath(ModuleFile(name));
            WriteFile(path, contents);
            SetModuleFoldersForTests({folder.path()});
        } else {
            // Takes the first folder that holds the module. For the missing module the path stays
            // empty, which does no harm, as its message names only the file.
            for (const QString& usual : ModuleFolders()) {
                if (path.isEmpty() && QFile::exists(QDir(usual).filePath(ModuleFile(name))))
                    path = QDir(usual).filePath(ModuleFile(name));
            }
        }
        const QString error = LoadError(name, iid.constData());
        // Fills in the names for this system: {file} becomes pelmora_none.dll on Windows and
        // pelmora_none.so elsewhere, and paths get the system's own separators.
        const QString expected = QString(message)
                                     .replace(QStringLiteral("{file}"), ModuleFile(name))
                                     .replace(QStringLiteral("{path}"), QDir::toNativeSeparators(path));
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        // Also holds when a reason stands in the middle, so the advice to reinstall must come last
        // and follow exactly one full stop and a blank.
        QVERIFY2(error.endsWith(QStringLiteral(". Переустановите игру.")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestModules)
#include "test_modules.moc"
