// Replays every seed and every input that once broke a fuzz target through the
// target's own body, without libFuzzer, so the normal test run keeps them fixed.
#include "tests/fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <utility>

namespace {

using FuzzBody = int (*)(const uint8_t*, size_t);

// A name here is also the folder of the target's inputs under corpus/ and regressions/ and the
// start of its row names, so an entry and its folders have to be renamed together. The position in
// the table is what inputPasses gets as its target.
const std::pair<const char*, FuzzBody> Targets[] = {
    {"fuzz_profile_ini", &FuzzProfileIni},
    {"fuzz_read_text_section", &FuzzReadTextSection},
    {"fuzz_results", &FuzzResults},
    {"fuzz_split_url", &FuzzSplitUrl},
    {"fuzz_http_response", &FuzzHttpResponse},
    {"fuzz_registry_store", &FuzzRegistryStore},
    {"fuzz_picture", &FuzzPicture},
    {"fuzz_stats", &FuzzStats},
    {"fuzz_journal_row", &FuzzJournalRow},
    {"fuzz_journal_import", &FuzzJournalImport},
    {"fuzz_submission", &FuzzSubmission},
};

// The variable has to name the source tree: when it is unset, the path becomes "/tests/fuzz/" at
// the root of the disk.
QString FuzzFolder()
{
    return qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/tests/fuzz/");
}

// A folder that does not exist gives an empty list and no error, so a target without regressions
// needs no folder for them. Sorting by name keeps the rows in the same order from run to run.
QStringList InputsIn(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

private slots:
    void everyTargetHasSeeds_data()
    {
        QTest::addColumn<QString>("folder");
        for (const auto& [name, body] : Targets)
            QTest::newRow(name) << FuzzFolder() + QStringLiteral("corpus/") + QLatin1String(name);
    }

    // Without this check a target with a missing or misnamed folder would go unnoticed, because
    // inputPasses would just have no rows for it.
    void everyTargetHasSeeds()
    {
        QFETCH(QString, folder);
        QVERIFY2(!InputsIn(folder).isEmpty(), qPrintable(folder));
    }

    void inputPasses_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        // The row carries the index, a plain int that a test column can hold, and inputPasses
        // looks the body up again by it.
        for (int target = 0; target < int(std::size(Targets)); ++target) {
            const QString name = QLatin1String(Targets[target].first);
            for (const QString& kind : {QStringLiteral("corpus/"), QStringLiteral("regressions/")}) {
                for (const QString& path : InputsIn(FuzzFolder() + kind + name)) {
                    const QString row = name + u'/' + kind + QFileInfo(path).fileName();
                    QTest::newRow(qPrintable(row)) << target << path;
                }
            }
        }
    }

    // A broken promise ends the process with the promise and the input's row named.
    void inputPasses()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray input = file.readAll();
        QCOMPARE(Targets[target].second(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size())), 0);
    }
};

// The generated main makes a QCoreApplication only, so the bodies run here have to do without
// widgets.
QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzz_regressions.moc"
