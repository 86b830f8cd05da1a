/*
 * The results file lies beside the program or in the data folder, and ChooseBestResultsPath
 * decides which from the two folders, the file name and a function that says whether a path may be
 * written. A file beside the program wins, then one in the data folder; only when neither exists
 * does it matter whether the program's folder is writable. The table test answers the question of
 * writing from a set of paths, so its cases come out the same for every user, while the last test
 * asks the real system.
 */
#include "scores/best/ResultsLocation.h"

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
    // Which file holds the results, by what exists and what may be written in
    // each place. A file that exists is kept whatever its mode, so the results
    // never move between folders unseen.
    void chooseFolder_data()
    {
        QTest::addColumn<QString>("besideProgram"); // "" missing, "rw" or "ro"
        QTest::addColumn<QString>("inDataFolder");
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<bool>("chosenBesideProgram");
        QTest::newRow("portable, first game") << ""
                                              << "" << true << true;
        QTest::newRow("installed, first game") << ""
                                               << "" << false << false;
        QTest::newRow("portable, file kept") << "rw"
                                             << "" << true << true;
        QTest::newRow("read-only file beside the program") << "ro"
                                                           << "" << true << true;
        QTest::newRow("read-only file, read-only folder") << "ro"
                                                          << "" << false << true;
        QTest::newRow("old file in an installed folder") << "rw"
                                                         << "" << false << true;
        QTest::newRow("files in both places") << "rw"
                                              << "rw" << true << true;
        // Even a writable file in the data folder does not win over a read-only one beside the
        // program.
        QTest::newRow("read-only beside, writable in data") << "ro"
                                                            << "rw" << true << true;
        QTest::newRow("installed, file in data") << ""
                                                 << "rw" << false << false;
        // Results begun in the data folder stay there when the program's folder becomes writable
        // later.
        QTest::newRow("file in data, folder now writable") << ""
                                                           << "rw" << true << false;
        QTest::newRow("read-only file in data") << ""
                                                << "ro" << true << false;
    }

    void chooseFolder()
    {
        QFETCH(QString, besideProgram);
        QFETCH(QString, inDataFolder);
        QFETCH(bool, programFolderWritable);
        QFETCH(bool, chosenBesideProgram);
        // New folders for each row, so no file of an earlier row is found.
        QTemporaryDir program;
        QTemporaryDir data;
        // The closing slash is needed: folder and name are joined by plain concatenation, and the
        // set below must hold the folder in the same spelling as it is asked for.
        const QString programFolder = program.path() + QLatin1Char('/');
        const QString dataFolder = data.path() + QLatin1Char('/');
        const QString name = QStringLiteral("pelmora.ini");
        QSet<QString> writable;
        if (programFolderWritable)
            writable.insert(programFolder);
        writable.insert(dataFolder);
        // Creates a real file, because whether it exists is looked up on disk. "ro" changes no
        // permission; the path is merely left out of the set. QVERIFY returns from the lambda
        // only, but the failure is still recorded.
        const auto place = [&](const QString& folder, const QString& mode) {
            if (mode.isEmpty())
                return;
            QFile file(folder + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (mode == QLatin1String("rw"))
                writable.insert(folder + name);
        };
        place(programFolder, besideProgram);
        place(dataFolder, inDataFolder);
        const QString chosen = ChooseBestResultsPath(programFolder, dataFolder, name,
                                                     [&](const QString& path) { return writable.contains(path); });
        QCOMPARE(chosen, (chosenBesideProgram ? programFolder : dataFolder) + name);
    }

    void readOnlyFolderOnThisSystem()
    {
        QTemporaryDir program;
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QString folder = program.path() + QLatin1Char('/');
        // Root may write whatever the mode says, and then the case cannot be set up, so it is
        // skipped instead of failing.
        if (QFileInfo(folder).isWritable() || ::geteuid() == 0)
            QSKIP("this user may write into read-only folders");
        // The data folder need not exist: the path is only chosen here, and nothing is opened.
        const QString chosen = ChooseBestResultsPath(folder, QStringLiteral("/data/"), QStringLiteral("r.ini"),
                                                     [](const QString& path) { return QFileInfo(path).isWritable(); });
        QCOMPARE(chosen, QStringLiteral("/data/r.ini"));
    }
};

QTEST_GUILESS_MAIN(TestResultsLocation)
#include "test_results_location.moc"
