#include "scores/ResultsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestResultsLocation : public QObject {
    Q_OBJECT

private slots:
    void chooseFolder_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("besideProgram");
        QTest::newRow("portable, first game") << true << false << false << true;
        QTest::newRow("portable, file kept") << true << true << true << true;
        QTest::newRow("installed") << false << false << false << false;
        QTest::newRow("installed with an old file") << false << true << true << false;
        QTest::newRow("read-only file") << true << true << false << false;
    }

    void chooseFolder()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileExists);
        QFETCH(bool, fileWritable);
        QFETCH(bool, besideProgram);
        QTemporaryDir program;
        const QString programFolder = program.path() + QLatin1Char('/');
        if (fileExists) {
            QFile file(programFolder + QStringLiteral("pelmora.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QSet<QString> writable;
        if (folderWritable)
            writable.insert(programFolder);
        if (fileWritable)
            writable.insert(programFolder + QStringLiteral("pelmora.ini"));
        const QString chosen = ChooseBestResultsPath(programFolder, QStringLiteral("/data/Tandrel/"),
                                                     QStringLiteral("pelmora.ini"),
                                                     [&](const QString& path) { return writable.contains(path); });
        QCOMPARE(chosen, besideProgram ? programFolder + QStringLiteral("pelmora.ini")
                                       : QStringLiteral("/data/Tandrel/pelmora.ini"));
    }

    void readOnlyFolderOnThisSystem()
    {
        QTemporaryDir program;
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QString folder = program.path() + QLatin1Char('/');
        if (QFileInfo(folder).isWritable() || ::geteuid() == 0)
            QSKIP("this user may write into read-only folders");
        const QString chosen = ChooseBestResultsPath(folder, QStringLiteral("/data/"), QStringLiteral("r.ini"),
                                                     [](const QString& path) { return QFileInfo(path).isWritable(); });
        QCOMPARE(chosen, QStringLiteral("/data/r.ini"));
    }
};

QTEST_GUILESS_MAIN(TestResultsLocation)
#include "test_results_location.moc"
