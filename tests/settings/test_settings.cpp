/*
 * Checks the settings functions from two sides: the values they give back and the exact bytes of
 * the file they keep. StoreBytes reads that file directly and PutStore plants a prepared one, so
 * reading and writing can be tested apart. ErrorOf turns a thrown AppError into text for
 * comparison, and FullDisk makes writes fail for as long as it lives. The settings folder is
 * removed before every test, so a file found later was made by that test.
 */
#include "platform/AppError.h"
#include "platform/OwnerName.h"
#include "platform/store/DataFolders.h"
#include "platform/store/RegistryStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <climits>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// The level and picture are integers but are stored as text, and the byte comparisons below show
// the Cyrillic names in UTF-8.
const QString Section = QStringLiteral("Pelmora");
const QString Level = QStringLiteral("Уровень");
const QString Picture = QStringLiteral("Рисунок");
const QString PictureFile = QStringLiteral("Файл");

QString StorePath()
{
    // The file name is appended directly, so SettingsFolder() has to end with a separator.
    return SettingsFolder() + QStringLiteral("registry.reg");
}

QByteArray StoreBytes()
{
    QFile file(StorePath());
    // A missing file gives a marker that differs from an empty file, so before and after can also
    // be compared when no file exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(no file)");
    return file.readAll();
}

void PutStore(const QByteArray& bytes)
{
    // init has removed the folder, and opening a file for writing would not bring it back.
    QDir().mkpath(SettingsFolder());
    QFile file(StorePath());
    // A failing QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray SectionWith(const QByteArray& valueLine)
{
    // The layout the store itself writes: the parent key first, then the section, with an empty
    // line after each block. It serves both as input and as expected output, so a change of the
    // format must be made here too.
    return "REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel]\n\n"
           "[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n"
        + valueLine + "\n\n";
}

QString ErrorOf(const std::function<void()>& action)
{
    // Only AppError becomes text. Any other exception passes through and fails the test, and an
    // action that throws nothing gives a text no real message equals.
    try {
        action();
    } catch (const AppError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// While it lives, the system refuses to let this process write any file content,
// as on a full disk (file permissions would not stop a test run as root).
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        // Only the soft limit drops to 0. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        rlimit none = limit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. While the
        // signal is ignored, the write call fails with an error that the store can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        // The limit is lifted before the old handler returns, so no write can meet the limit while
        // the signal could end the process.
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them changed.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit limit_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // The folder goes along with the file, so the first write of each test also has to create the
    // folder.
    void init() { QDir(SettingsFolder()).removeRecursively(); }

    void stringRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("path") << QStringLiteral("/home/анна/Картинки/кот 1.bmp");
        QTest::newRow("empty") << QString();
        // The text ends in a backslash, which would escape the closing quote in the file if it
        // were not doubled.
        QTest::newRow("quotes and backslashes") << QStringLiteral("c:\\\"мои\"\\1.bmp\\");
        QTest::newRow("line break in a file name") << QStringLiteral("/tmp/a\nb.bmp");
        // Written unescaped, this text would close its quote and start a key and a value of its
        // own.
        QTest::newRow("looks like file syntax") << QStringLiteral("\"]\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:1");
    }

    void stringRoundTrip()
    {
        QFETCH(QString, text);
        RegWriteString(Section, PictureFile, text);
        // The default differs from every row, so the empty text must come back as a stored empty
        // value and not as a missing one.
        QCOMPARE(RegReadString(Section, PictureFile, QStringLiteral("default")), text);
    }

    void integerRoundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("level") << 7;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
        QTest::newRow("lowest") << INT_MIN;
        QTest::newRow("highest") << INT_MAX;
    }

    void integerRoundTrip()
    {
        QFETCH(int, value);
        RegWriteInteger(Section, Level, value);
        // The default 3 is not among the values, so falling back to it cannot pass for a
        // successful round trip.
        QCOMPARE(RegReadInteger(Section, Level, 3), value);
    }

    void settingsKeepEachOther()
    {
        RegWriteInteger(Section, Picture, 99);
        RegWriteString(Section, PictureFile, QStringLiteral("/tmp/x.bmp"));
        RegWriteInteger(Section, Level, 5);
        // The second write must replace the first; the read below expects 9, not 5.
        RegWriteInteger(Section, Level, 9);
        // The same name in another section is a separate value and must leave the level above
        // alone.
        RegWriteString(QStringLiteral("Other"), Level, QStringLiteral("other section"));
        QCOMPARE(RegReadInteger(Section, Picture, 3), 99);
        QCOMPARE(RegReadString(Section, PictureFile, QString()), QStringLiteral("/tmp/x.bmp"));
        QCOMPARE(RegReadInteger(Section, Level, 3), 9);
        QCOMPARE(RegReadString(QStringLiteral("Other"), Level, QString()), QStringLiteral("other section"));
    }

    void defaultsOnAFreshStore()
    {
        QCOMPARE(RegReadInteger(Section, Picture, 3), 3);
        QCOMPARE(RegReadString(Section, PictureFile, QStringLiteral("c:/1.bmp")), QStringLiteral("c:/1.bmp"));
        QCOMPARE(RegReadInteger(Section, Level, 3), 3);
        // A section that exists without the value gives the default too.
        RegWriteInteger(Section, Picture, 2);
        QCOMPARE(RegReadInteger(Section, Level, 3), 3);
        QCOMPARE(RegReadString(Section, PictureFile, QString()), QString());
    }

    // The stored text of a level as the run time's integer conversion reads it.
    void integerText_data()
    {
        // An expected 3 means that the text was refused and the default used. Accepted are blanks
        // in front, one optional sign, then decimal digits up to the very end, with a result that
        // fits an int.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QStringLiteral("5") << 5;
        QTest::newRow("leading blanks skipped") << QStringLiteral(" 5") << 5;
        QTest::newRow("several blanks and a sign") << QStringLiteral("   -4") << -4;
        QTest::newRow("plus sign") << QStringLiteral("+6") << 6;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        QTest::newRow("trailing letter") << QStringLiteral("5x") << 3;
        QTest::newRow("trailing blank") << QStringLiteral("5 ") << 3;
        QTest::newRow("empty") << QString() << 3;
        QTest::newRow("only blanks") << QStringLiteral("  ") << 3;
        QTest::newRow("only a sign") << QStringLiteral("-") << 3;
        QTest::newRow("tab is not a blank") << QStringLiteral("\t5") << 3;
        QTest::newRow("blank after the sign") << QStringLiteral("- 5") << 3;
        QTest::newRow("hex prefix") << QStringLiteral("0x10") << 3;
        QTest::newRow("other script's digit") << QStringLiteral("٥") << 3;
        QTest::newRow("fraction") << QStringLiteral("5.0") << 3;
        QTest::newRow("highest") << QStringLiteral("2147483647") << INT_MAX;
        QTest::newRow("lowest") << QStringLiteral("-2147483648") << INT_MIN;
        // One beyond INT_MAX gives the default; it neither wraps around nor stops at the limit.
        QTest::newRow("just too large") << QStringLiteral("2147483648") << 3;
        QTest::newRow("just too small") << QStringLiteral("-2147483649") << 3;
        QTest::newRow("far too large") << QStringLiteral("99999999999999999999999") << 3;
    }

    void integerText()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        RegWriteString(Section, Level, stored);
        QCOMPARE(RegReadInteger(Section, Level, 3), expected);
    }

    void numberTypedValueIsRefused_data()
    {
        QTest::addColumn<bool>("asInteger");
        QTest::newRow("RegReadInteger") << true;
        QTest::newRow("RegReadString") << false;
    }

    void numberTypedValueIsRefused()
    {
        QFETCH(bool, asInteger);
        // The store keeps numbers as text, so a dword is the wrong type even for RegReadInteger,
        // although it holds a number. The default is not used either: the call throws.
        PutStore(SectionWith("\"Уровень\"=dword:00000005"));
        const QString message = ErrorOf([&] {
            if (asInteger)
                RegReadInteger(Section, Level, 3);
            else
                RegReadString(Section, Level, QString());
        });
        QCOMPARE(message, QStringLiteral("Invalid data type for 'Уровень'"));
        // A string written over it takes its place.
        RegWriteInteger(Section, Level, 4);
        QCOMPARE(RegReadInteger(Section, Level, 3), 4);
    }

    void firstReadCreatesOnlyTheKey()
    {
        QCOMPARE(RegReadInteger(Section, Level, 3), 3);
        // The first read creates the parent key but not the section, and it stores no default.
        QCOMPARE(StoreBytes(), QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel]\n\n"));
        // Further reads change nothing.
        RegReadString(Section, PictureFile, QString());
        QCOMPARE(StoreBytes(), QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel]\n\n"));

        RegWriteInteger(Section, Level, 7);
        QCOMPARE(StoreBytes(), SectionWith("\"Уровень\"=\"7\""));
        // RegReadValueText takes the full key path, where the other functions take only the
        // section's name.
        QCOMPARE(RegReadValueText(RegistryRoot::CurrentUser, QStringLiteral("SoftWare\\Tandrel\\Pelmora"), Level),
                 QStringLiteral("7"));
    }

    void firstWriteCreatesKeyAndSection()
    {
        RegWriteInteger(Section, Picture, 2);
        QCOMPARE(StoreBytes(), SectionWith("\"Рисунок\"=\"2\""));
    }

    void storedSpellingIsKept()
    {
        // Keys and value names are found regardless of case, Cyrillic included. A write then
        // changes the text in place, without adding a second key or altering the spelling.
        PutStore("REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\TANDREL\\pelmora]\n\"уровень\"=\"6\"\n");
        QCOMPARE(RegReadInteger(Section, Level, 3), 6);
        RegWriteInteger(Section, Level, 8);
        QCOMPARE(StoreBytes(),
                 QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\TANDREL\\pelmora]\n"
                            "\"уровень\"=\"8\"\n\n"));
    }

    // A refused write leaves the store as it was and names the step that failed.
    void refusedWrite_data()
    {
        QTest::addColumn<int>("before"); // 0 no file, 1 after a read, 2 after a write
        QTest::addColumn<QString>("message");
        QTest::newRow("fresh store") << 0 << QStringLiteral("Failed to create key SoftWare\\Tandrel");
        QTest::newRow("key without section") << 1 << QStringLiteral("Failed to create key Pelmora");
        QTest::newRow("section present") << 2 << QStringLiteral("Failed to set data for 'Уровень'");
    }

    void refusedWrite()
    {
        QFETCH(int, before);
        QFETCH(QString, message);
        // A read creates just the parent key, so the write that follows fails one step later, at
        // the section. A write creates both and leaves only the value to fail.
        if (before == 1)
            RegReadInteger(Section, Level, 3);
        if (before == 2)
            RegWriteInteger(Section, Level, 5);
        const QByteArray old = StoreBytes();
        {
            // The block ends before the checks, so the file is inspected and read again with
            // writing allowed.
            FullDisk full;
            QCOMPARE(ErrorOf([] { RegWriteInteger(Section, Level, 7); }), message);
        }
        QCOMPARE(StoreBytes(), old);
        // Hidden files are listed too, so a temporary file left behind by the refused write would
        // show. This must come before the read below, which may create the store.
        const QStringList left = QDir(SettingsFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, before == 0 ? QStringList() : QStringList{QStringLiteral("registry.reg")});
        QCOMPARE(RegReadInteger(Section, Level, 3), before == 2 ? 5 : 3);
    }

    void readWorksWhenTheKeyCannotBeCreated()
    {
        // A read also tries to create the parent key. Failing at that must not matter to it,
        // unlike a write, which throws.
        FullDisk full;
        QCOMPARE(RegReadInteger(Section, Level, 3), 3);
        QCOMPARE(RegReadString(Section, PictureFile, QStringLiteral("c:/1.bmp")), QStringLiteral("c:/1.bmp"));
    }

    void damagedStoreIsReportedAndKept()
    {
        const QByteArray damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n\"Уровень\"=\"5\n";
        PutStore(damaged);
        const QString expected
            = QStringLiteral("The file %1 is damaged at line 4: a quoted text without its closing quote")
                  .arg(StorePath());
        QCOMPARE(ErrorOf([] { RegReadInteger(Section, Level, 3); }), expected);
        // A write must refuse as well, since saving over a file that could not be read would lose
        // its content.
        QCOMPARE(ErrorOf([] { RegWriteInteger(Section, Level, 6); }), expected);
        QCOMPARE(StoreBytes(), damaged);
        // RegReadValueText does not throw; it answers with this text where the other readers raise
        // an AppError.
        QCOMPARE(RegReadValueText(RegistryRoot::CurrentUser, QStringLiteral("SoftWare\\Tandrel\\Pelmora"), Level),
                 QStringLiteral("!Ошибка"));
    }

    void unreadableStoreIsReported()
    {
        // A folder under the file's name cannot be opened as a file, even by root, whom file
        // permissions would not stop.
        QDir().mkpath(StorePath());
        const QString expected = QStringLiteral("Cannot open file %1").arg(StorePath());
        QCOMPARE(ErrorOf([] { RegReadInteger(Section, Level, 3); }), expected);
        QCOMPARE(ErrorOf([] { RegWriteInteger(Section, Level, 6); }), expected);
        QCOMPARE(RegReadValueText(RegistryRoot::CurrentUser, QStringLiteral("SoftWare\\Tandrel"), Level),
                 QStringLiteral("!Ошибка"));
    }

    void currentUserValueText_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString section = QStringLiteral("SoftWare\\Tandrel\\Pelmora");
        // Two answers mark failure: "?" when the key exists but the value is missing or too long,
        // and "!Ошибка" when the key itself is not found.
        QTest::newRow("text") << section << QStringLiteral("Файл") << QStringLiteral("c:\\1.bmp");
        QTest::newRow("name without case")
            << QStringLiteral("software\\tandrel\\PELMORA") << QStringLiteral("ФАЙЛ") << QStringLiteral("c:\\1.bmp");
        QTest::newRow("empty text") << section << QStringLiteral("Empty") << QString();
        // ffffffff is shown as 4294967295; read as a signed number it would be -1.
        QTest::newRow("number as unsigned") << section << QStringLiteral("Count") << QStringLiteral("4294967295");
        // The limit counts characters, not bytes: this letter takes two bytes in UTF-8, so 259 of
        // them fill 518 bytes and still fit.
        QTest::newRow("259 characters fit") << section << QStringLiteral("Long259") << QString(259, u'ж');
        QTest::newRow("260 characters do not") << section << QStringLiteral("Long260") << QStringLiteral("?");
        QTest::newRow("missing value") << section << QStringLiteral("None") << QStringLiteral("?");
        // No block names this key alone, but it lies on the path of a stored one and so counts as
        // present. The answer is therefore "?" and not the error text.
        QTest::newRow("key on the path of another")
            << QStringLiteral("SoftWare") << QStringLiteral("Файл") << QStringLiteral("?");
        QTest::newRow("missing key") << QStringLiteral("SoftWare\\Other") << QStringLiteral("Файл")
                                     << QStringLiteral("!Ошибка");
    }

    void currentUserValueText()
    {
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        PutStore(SectionWith("\"Файл\"=\"c:\\\\1.bmp\"\n\"Empty\"=\"\"\n\"Count\"=dword:ffffffff\n\"Long259\"=\""
                             + QString(259, u'ж').toUtf8() + "\"\n\"Long260\"=\"" + QString(260, u'ж').toUtf8()
                             + "\""));
        QCOMPARE(RegReadValueText(RegistryRoot::CurrentUser, keyPath, name), expected);
    }

    void valueTextOnAFreshStoreCreatesNothing()
    {
        QCOMPARE(RegReadValueText(RegistryRoot::CurrentUser, QStringLiteral("SoftWare\\Tandrel"), Level),
                 QStringLiteral("!Ошибка"));
        // Unlike RegReadInteger, this function must not create the parent key when it finds
        // nothing.
        QVERIFY(!QFile::exists(StorePath()));
    }

    // The machine's registry holds only the owner's name, the value
    // RegisteredOwner of SOFTWARE\Microsoft\Windows\CurrentVersion; the parent
    // keys are there and empty.
    void localMachineValueText_data()
    {
        // The expected name comes from the machine running the test. A machine without one must
        // answer as for a missing value.
        const QString owner = OwnerName().isEmpty() ? QStringLiteral("?") : OwnerName();
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
        QTest::newRow("registered owner") << key << QStringLiteral("RegisteredOwner") << owner;
        QTest::newRow("names without case") << QStringLiteral("software\\microsoft\\windows\\currentversion")
                                            << QStringLiteral("registeredowner") << owner;
        QTest::newRow("other value") << key << QStringLiteral("RegisteredOrganization") << QStringLiteral("?");
        QTest::newRow("parent key") << QStringLiteral("SOFTWARE\\Microsoft") << QStringLiteral("RegisteredOwner")
                                    << QStringLiteral("?");
        QTest::newRow("owner under another key") << QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")
                                                 << QStringLiteral("RegisteredOwner") << QStringLiteral("!Ошибка");
        QTest::newRow("subkey") << key + QStringLiteral("\\Run") << QStringLiteral("RegisteredOwner")
                                << QStringLiteral("!Ошибка");
    }

    void localMachineValueText()
    {
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(RegReadValueText(RegistryRoot::LocalMachine, keyPath, name), expected);
        // The machine's keys do not come from the settings file, so asking for them must not
        // create it.
        QVERIFY(!QFile::exists(StorePath()));
    }
};

// No widget is used here, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
