/*
 * Checks reading and writing of INI files by what the calls return and by the exact bytes left on
 * disk. Names with a path go to a temporary folder, while a bare name goes to the shared folder
 * that WindowsFolder() gives. The temporary folder lasts for the whole run, so the tests use
 * different file names in it, and the shared folder is removed before each test.
 */
#include "platform/AppError.h"
#include "platform/store/DataFolders.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    QString Path(const QString& name) const { return folder_.filePath(name); }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failed check here returns from this helper alone: the failure is recorded, but the calling
    // test runs on.
    static void WriteRaw(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
    }

private slots:
    // Qt Test calls this before every test function and data row, so no value written under a bare
    // name reaches the next test.
    void init() { QDir(WindowsFolder()).removeRecursively(); }

    void readingAMissingFileCreatesNothing()
    {
        QCOMPARE(IniReadString(Path("none.ini"), "5", "0", "dflt"), QByteArray("dflt"));
        QCOMPARE(IniReadInteger(QStringLiteral("temp.ini"), "banner", "n", 42), 42);
        QVERIFY(!QFile::exists(Path("none.ini")));
        // The read of the bare name must not create even the shared folder, which init() has just
        // removed.
        QVERIFY(!QFile::exists(WindowsFolder()));
    }

    void bareNameIsOneSharedFile()
    {
        IniWriteString(QStringLiteral("temp.ini"), "banner", "file", "b1.gif");
        QCOMPARE(Contents(WindowsFolder() + QStringLiteral("temp.ini")), QByteArray("[banner]\r\nfile=b1.gif\r\n"));
        QCOMPARE(IniReadString(QStringLiteral("temp.ini"), "banner", "file", ""), QByteArray("b1.gif"));
        // The full path reaches the same file as the bare name, and section and key are found in
        // any case.
        QCOMPARE(IniReadString(WindowsFolder() + QStringLiteral("temp.ini"), "BANNER", "FILE", ""),
                 QByteArray("b1.gif"));
    }

    void emptyValueIsNotTheDefault()
    {
        IniWriteString(Path("e.ini"), "s", "k", "");
        // A key that is present with nothing after "=" gives an empty value; the default is for a
        // missing key or section, as the next two checks show.
        QCOMPARE(IniReadString(Path("e.ini"), "s", "k", "dflt"), QByteArray());
        QCOMPARE(IniReadString(Path("e.ini"), "s", "other", "dflt"), QByteArray("dflt"));
        QCOMPARE(IniReadString(Path("e.ini"), "t", "k", "dflt"), QByteArray("dflt"));
    }

    void writeReplacesTheValue()
    {
        IniWriteString(Path("r.ini"), "s", "k", "one");
        IniWriteString(Path("r.ini"), "s", "k", "two");
        QCOMPARE(Contents(Path("r.ini")), QByteArray("[s]\r\nk=two\r\n"));
    }

    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("plain") << QByteArray("k=12") << 12;
        QTest::newRow("negative") << QByteArray("k=-7") << -7;
        QTest::newRow("blanks round it") << QByteArray("k =  42 ") << 42;
        QTest::newRow("missing key") << QByteArray("j=1") << 99;
        QTest::newRow("empty") << QByteArray("k=") << 99;
        // A number followed by other text is refused as a whole and gives the default, not 12.
        QTest::newRow("digits then letters") << QByteArray("k=12abc") << 99;
        QTest::newRow("letters") << QByteArray("k=abc") << 99;
        // One more than the largest int, 2147483647: the default comes back, not a wrapped or
        // clipped value.
        QTest::newRow("beyond 32 bits") << QByteArray("k=2147483648") << 99;
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // not be an int constant.
        QTest::newRow("lowest") << QByteArray("k=-2147483648") << int(-2147483647 - 1);
    }

    void readInteger()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, read);
        WriteRaw(Path("i.ini"), "[s]\r\n" + stored + "\r\n");
        // The default, 99, is stored in no row, so reading it back shows that the stored text was
        // refused or not found.
        QCOMPARE(IniReadInteger(Path("i.ini"), "s", "k", 99), read);
    }

    void writeIntegerWritesDecimalText()
    {
        IniWriteInteger(Path("w.ini"), "s", "k", -7);
        IniWriteInteger(Path("w.ini"), "s", "n", 2147483647);
        QCOMPARE(Contents(Path("w.ini")), QByteArray("[s]\r\nk=-7\r\nn=2147483647\r\n"));
        QCOMPARE(IniReadInteger(Path("w.ini"), "s", "k", 0), -7);
    }

    void russianKeysAreStoredInCodePage1251()
    {
        IniWriteString(Path("ru.ini"), "banner", ToCp1251(QStringLiteral("дата")), "05.03.2002");
        IniWriteInteger(Path("ru.ini"), "banner", ToCp1251(QStringLiteral("номер")), 3);
        QCOMPARE(Contents(Path("ru.ini")),
                 QByteArray("[banner]\r\n\xE4\xE0\xF2\xE0=05.03.2002\r\n\xED\xEE\xEC\xE5\xF0=3\r\n"));
        // The capitals have other bytes in the code page, "Д" being C4 and "д" E4, so the key is
        // found only if case is ignored for Cyrillic letters too.
        QCOMPARE(IniReadString(Path("ru.ini"), "banner", ToCp1251(QStringLiteral("ДАТА")), ""),
                 QByteArray("05.03.2002"));
        QCOMPARE(IniReadInteger(Path("ru.ini"), "banner", ToCp1251(QStringLiteral("Номер")), 0), 3);
    }

    void refusedWriteRaisesItsMessage()
    {
        // A plain file stands where the path needs a folder, so the write fails whatever the
        // permissions are, even for root.
        WriteRaw(Path("blocker"), "not a folder");
        const QString name = Path("blocker/pelmora.ini");
        try {
            IniWriteInteger(name, "5", "0", 1);
            QFAIL("no error");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + name);
        }
        QCOMPARE(Contents(Path("blocker")), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TestIniFiles)
#include "test_ini_files.moc"
