/*
 * Checks a registry kept as REGEDIT4 text, with keys and values built in memory, rendered to UTF-8
 * bytes and parsed back. Most tests compare stores through Describe, which flattens one into
 * lines, while the rendering tests compare exact bytes. Parsing is lenient about blanks, case and
 * line ends but reports damage by throwing AppError with the file name and line number. Matching
 * of keys without regard to case, path clean-up and the choice of an owner name from an account
 * entry are tested directly, without any parsing.
 */
#include "platform/AppError.h"
#include "platform/OwnerName.h"
#include "platform/store/RegistryStore.h"

#include <QTest>

namespace {

// The number is a filler: for a text value neither Describe nor the file format shows it. An empty
// name stands for the default value of a key.
RegistryValue Text(const QString& name, const QString& text)
{
    return RegistryValue{name, RegistryValueType::Text, text, 0};
}

// The text stays empty, since a dword carries its data in the number alone.
RegistryValue Dword(const QString& name, quint32 number)
{
    return RegistryValue{name, RegistryValueType::Dword, QString(), number};
}

// Keys, value names, types and data, in file order.
QStringList Describe(const RegistryStore& store)
{
    QStringList lines;
    for (const RegistryKey& key : store.keys()) {
        // The path has no HKEY_CURRENT_USER in front, so the root key appears as "[]".
        lines << QStringLiteral("[%1]").arg(key.path());
        for (const RegistryValue& v : key.values()) {
            // Names and texts go in through one arg() call with two arguments, which fills both
            // places in a single pass. A "%2" inside a name is then left alone.
            lines << (v.type == RegistryValueType::Dword ? QStringLiteral("%1 = dword %2").arg(v.name).arg(v.number)
                                                         : QStringLiteral("%1 = text %2").arg(v.name, v.text));
        }
    }
    return lines;
}

} // namespace

// No state is shared: each test builds its own store, and the parser gets its bytes from memory.
// The file names passed to it serve the error messages.
class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    void rendersExportFormat()
    {
        RegistryStore store;
        // The parent is created on its own so that it gets a header too. A key that is only part
        // of a longer path is not listed.
        store.createKey(QStringLiteral("SoftWare\\Tandrel"));
        // createKey returns a pointer to the key held in the store, so the setValue calls below
        // change the store itself.
        RegistryKey* section = store.createKey(QStringLiteral("SoftWare\\Tandrel\\Pelmora"));
        section->setValue(Text(QStringLiteral("Уровень"), QStringLiteral("7")));
        // The text is C:\dir\"x".bmp. In the file each backslash and each quote gets a backslash
        // in front, which gives C:\\dir\\\"x\".bmp.
        section->setValue(Text(QStringLiteral("Файл"), QStringLiteral("C:\\dir\\\"x\".bmp")));
        section->setValue(Dword(QStringLiteral("Count"), 42));
        section->setValue(Text(QString(), QStringLiteral("default")));

        // Keys and values come out in the order they were added, with a blank line after each key.
        // 42 is 2a in hex, padded to eight digits, and the value with the empty name is written as
        // @.
        QCOMPARE(RenderRegistryStore(store),
                 QStringLiteral("REGEDIT4\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\SoftWare\\Tandrel]\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n"
                                "\"Уровень\"=\"7\"\n"
                                "\"Файл\"=\"C:\\\\dir\\\\\\\"x\\\".bmp\"\n"
                                "\"Count\"=dword:0000002a\n"
                                "@=\"default\"\n"
                                "\n")
                     .toUtf8());
        // Even an empty store gets its first line. That lets the parser tell it from a file cut to
        // nothing, which counts as damaged.
        QCOMPARE(RenderRegistryStore(RegistryStore()), QByteArray("REGEDIT4\n\n"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<RegistryValue>("value");
        QTest::newRow("plain") << Text(QStringLiteral("Рисунок"), QStringLiteral("3"));
        QTest::newRow("empty text") << Text(QStringLiteral("Файл"), QString());
        // The text ends in a backslash. Written without an escape it would turn the closing quote
        // into part of the text.
        QTest::newRow("quotes and backslashes")
            << Text(QStringLiteral("a\\\"b"), QStringLiteral("\\\\server\\\"share\"\\"));
        // The format goes line by line, so a line break in a name or text has to be written as an
        // escape and not as itself.
        QTest::newRow("line breaks") << Text(QStringLiteral("x\ny"), QStringLiteral("/tmp/a\nb\r\nc.bmp"));
        // A backslash followed by the letter n must stay distinct from an escaped line feed. This
        // holds because the backslash itself is escaped first.
        QTest::newRow("escape letters kept") << Text(QStringLiteral("n"), QStringLiteral("\\n is not a line feed"));
        QTest::newRow("blanks at the ends") << Text(QStringLiteral(" name "), QStringLiteral("  text\t "));
        // Characters that carry meaning in the file format lose it inside quotes, so a name that
        // looks like a key header must come back as a name.
        QTest::newRow("brackets and equals") << Text(QStringLiteral("[k]=v"), QStringLiteral("@=\"x\""));
        QTest::newRow("default value") << Text(QString(), QStringLiteral("d"));
        QTest::newRow("dword zero") << Dword(QStringLiteral("Zero"), 0);
        QTest::newRow("dword highest") << Dword(QStringLiteral("Max"), 0xFFFFFFFFu);
    }

    void roundTrip()
    {
        QFETCH(RegistryValue, value);
        RegistryStore store;
        store.createKey(QStringLiteral("SoftWare\\Tandrel"));
        store.createKey(QStringLiteral("SoftWare\\Tandrel\\Pelmora"))->setValue(value);

        const QByteArray bytes = RenderRegistryStore(store);
        const RegistryStore back = ParseRegistryStore(bytes, QStringLiteral("test.reg"));
        QCOMPARE(Describe(back), Describe(store));
        // Rendering the parsed store must give identical bytes, so loading and saving an unchanged
        // file does not alter it.
        QCOMPARE(RenderRegistryStore(back), bytes);
    }

    // What regedit and a hand edit may write, read as the registry would import it.
    void parseAccepts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // Expected lines carry the path without its root, in the form Describe prints.
        const QString section = QStringLiteral("[SoftWare\\Tandrel\\Pelmora]");
        // The three bytes EF BB BF are the UTF-8 byte order mark. They stand before REGEDIT4 and
        // must not make the first line fail.
        QTest::newRow("CRLF lines and byte order mark") << QByteArray(
            "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n\"a\"=\"1\"\r\n")
                                                        << QStringList{section, QStringLiteral("a = text 1")};
        // One hex digit is enough for a dword, although rendering writes eight. The last line
        // counts even without a line break.
        QTest::newRow("no line break at the end")
            << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n\"a\"=dword:1")
            << QStringList{section, QStringLiteral("a = dword 1")};
        // FFFFFFFF is 4294967295, the highest 32-bit number, so the value must not be read as
        // signed.
        QTest::newRow("blanks, comments, any case of root and dword")
            << QByteArray("REGEDIT4  \n; written by hand\n  [hkey_current_user\\SoftWare\\Tandrel\\Pelmora]  \n"
                          "\t\"a\" = DWORD:FFFFFFFF \n@ = \"d\"\n")
            << QStringList{section, QStringLiteral("a = dword 4294967295"), QStringLiteral(" = text d")};
        // The second header differs only in case, so it continues the first key instead of opening
        // another. "A"="2" replaces the data of a but keeps the name as first spelt, and b is
        // added behind it.
        QTest::newRow("repeated key and value: the last one counts")
            << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n\"a\"=\"1\"\n"
                          "[HKEY_CURRENT_USER\\SOFTWARE\\TANDREL\\PELMORA]\n\"A\"=\"2\"\n\"b\"=\"3\"\n")
            << QStringList{section, QStringLiteral("a = text 2"), QStringLiteral("b = text 3")};
        // An empty quoted name means the same default value as @, and a header with the root alone
        // gives the empty path.
        QTest::newRow("root key with a default value")
            << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"\"=\"root default\"\n")
            << QStringList{QStringLiteral("[]"), QStringLiteral(" = text root default")};
        QTest::newRow("UTF-8 names")
            << QString::fromUtf8("REGEDIT4\n[HKEY_CURRENT_USER\\Ключ]\n\"Имя\"=\"Значение\"\n").toUtf8()
            << QStringList{QStringLiteral("[Ключ]"), QStringLiteral("Имя = text Значение")};
    }

    void parseAccepts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(Describe(ParseRegistryStore(bytes, QStringLiteral("test.reg"))), expected);
    }

    // A damaged file is reported with its name and the line, never read as empty.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("what");
        const QByteArray head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\n";
        QTest::newRow("empty file") << QByteArray() << 1 << QStringLiteral("the first line is not REGEDIT4");
        QTest::newRow("other format") << QByteArray("Windows Registry Editor Version 5.00\n") << 1
                                      << QStringLiteral("the first line is not REGEDIT4");
        // The beginning of the right word is not accepted, so a file cut off this early is
        // reported.
        QTest::newRow("cut before the first line ends")
            << QByteArray("REGED") << 1 << QStringLiteral("the first line is not REGEDIT4");
        QTest::newRow("value before a key")
            << QByteArray("REGEDIT4\n\"a\"=\"1\"\n") << 2 << QStringLiteral("a value before any key header");
        QTest::newRow("header without bracket") << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\SoftWare\n") << 2
                                                << QStringLiteral("a key header without its closing bracket");
        QTest::newRow("other root") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n") << 2
                                    << QStringLiteral("a key outside HKEY_CURRENT_USER");
        // An empty header does not stand for the root key, which has to be written out as
        // HKEY_CURRENT_USER.
        QTest::newRow("empty header") << QByteArray("REGEDIT4\n[]\n") << 2
                                      << QStringLiteral("a key outside HKEY_CURRENT_USER");
        // Parsing is stricter here than NormalizePath, which drops doubled backslashes. In a
        // stored file they count as damage.
        QTest::newRow("empty key name") << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\SoftWare\\\\Tandrel]\n") << 2
                                        << QStringLiteral("an empty key name in the path");
        QTest::newRow("key deletion") << QByteArray("REGEDIT4\n[-HKEY_CURRENT_USER\\SoftWare]\n") << 2
                                      << QStringLiteral("a key deletion, which a stored file does not hold");
        QTest::newRow("text cut short") << head + "\"a\"=\"1\"\n\"b\"=\"2\n"
                                        << 5 << QStringLiteral("a quoted text without its closing quote");
        // The quoted name runs up to the quote before the 1 and so reads as a=. What follows is a
        // digit, hence the complaint about the equals sign and not about a quote.
        QTest::newRow("name cut short") << head + "\"a=\"1\n"
                                        << 4 << QStringLiteral("a value name without \"=\" after it");
        // The backslash escapes the last quote, so the text never closes.
        QTest::newRow("backslash at the end") << head + "\"a\"=\"c:\\\"\n"
                                              << 4 << QStringLiteral("a quoted text without its closing quote");
        QTest::newRow("unknown escape") << head + "\"a\"=\"c:\\temp\"\n"
                                        << 4 << QStringLiteral("an unknown escape \\t in a quoted text");
        QTest::newRow("no equals sign") << head + "\"a\" \"1\"\n"
                                        << 4 << QStringLiteral("a value name without \"=\" after it");
        // Nine digits are refused although the number is only 1: the limit counts digits, not
        // size.
        QTest::newRow("dword too long") << head + "\"a\"=dword:000000001\n"
                                        << 4 << QStringLiteral("a dword value needs 1 to 8 hex digits");
        QTest::newRow("dword not hex") << head + "\"a\"=dword:xyz\n"
                                       << 4 << QStringLiteral("a dword value needs 1 to 8 hex digits");
        // A general number parser may accept a sign, so the digits themselves have to be checked.
        QTest::newRow("dword with sign") << head + "\"a\"=dword:-1\n"
                                         << 4 << QStringLiteral("a dword value needs 1 to 8 hex digits");
        QTest::newRow("binary value") << head + "\"a\"=hex:01,02\n"
                                      << 4 << QStringLiteral("a value type other than text and dword");
        // A lone minus names no type at all, so its message differs from that of hex:, which is a
        // type the store does not keep.
        QTest::newRow("value deletion") << head + "\"a\"=-\n"
                                        << 4 << QStringLiteral("a value that is neither a quoted text nor a dword");
        QTest::newRow("more after the text") << head + "\"a\"=\"1\"x\n" << 4 << QStringLiteral("more after the value");
        QTest::newRow("more after the dword") << head + "\"a\"=dword:1 2\n"
                                              << 4 << QStringLiteral("more after the value");
        QTest::newRow("stray line") << head + "a=1\n"
                                    << 4 << QStringLiteral("a line that is neither a key header nor a value");
        // C8 opens a two-byte sequence, but E2 is not a continuation byte. The bad bytes are
        // reported with their line instead of being turned into replacement characters.
        QTest::newRow("not UTF-8") << head + "\"a\"=\"\xC8\xE2\xE0\xED\"\n"
                                   << 4 << QStringLiteral("bytes that are not UTF-8 text");
        // The file ends after the first byte of a two-byte character. The text also lacks its
        // closing quote, but the encoding error is the one reported.
        QTest::newRow("UTF-8 cut inside a character")
            << head + "\"a\"=\"\xD0" << 4 << QStringLiteral("bytes that are not UTF-8 text");
    }

    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, what);
        // A parse that returns normally reaches the QFAIL, so a row passes only if AppError is
        // thrown.
        try {
            ParseRegistryStore(bytes, QStringLiteral("/home/u/.config/Tandrel/registry.reg"));
            QFAIL("a damaged file was read");
        } catch (const AppError& error) {
            // The whole message is compared, so the file name, line number and reason all have to
            // be right.
            QCOMPARE(error.message(),
                     QStringLiteral("The file /home/u/.config/Tandrel/registry.reg is damaged at line %1: %2")
                         .arg(line)
                         .arg(what));
        }
    }

    void keysMatchWithoutCaseAndKeepTheirSpelling()
    {
        RegistryStore store;
        // Only the full path becomes a listed key. SoftWare and SoftWare\Tandrel exist merely as
        // its parents, which hasKey accepts and key answers with a null pointer.
        RegistryKey* section = store.createKey(QStringLiteral("SoftWare\\Tandrel\\Pelmora"));
        section->setValue(Text(QStringLiteral("Уровень"), QStringLiteral("5")));

        // The empty path means the root.
        QVERIFY(store.hasKey(QString()));
        QVERIFY(store.hasKey(QStringLiteral("software")));
        QVERIFY(store.hasKey(QStringLiteral("SOFTWARE\\tandrel\\pelmora")));
        // Paths match by whole names: Tandr is a prefix of Tandrel in letters, but it is no key.
        QVERIFY(!store.hasKey(QStringLiteral("SoftWare\\Tandr")));
        QVERIFY(!store.hasKey(QStringLiteral("SoftWare\\Tandrel\\Pelmora\\Sub")));
        // A parent that exists only on the path of a listed key holds no values.
        QVERIFY(store.key(QStringLiteral("SoftWare\\Tandrel")) == nullptr);

        // Creating a key that exists gives back the stored one, here the first in the list, and
        // adds no second entry.
        QCOMPARE(store.createKey(QStringLiteral("SOFTWARE\\TANDREL\\PELMORA")), &store.keys()[0]);
        // The parent now gets an entry of its own. Names already known keep their first spelling,
        // so this becomes SoftWare\Tandrel, and in the next call only the new part, Other, is
        // taken as written.
        store.createKey(QStringLiteral("software\\tandrel"));
        store.createKey(QStringLiteral("software\\TANDREL\\Other"));
        QCOMPARE(Describe(store),
                 (QStringList{QStringLiteral("[SoftWare\\Tandrel\\Pelmora]"), QStringLiteral("Уровень = text 5"),
                              QStringLiteral("[SoftWare\\Tandrel]"), QStringLiteral("[SoftWare\\Tandrel\\Other]")}));

        // Cyrillic names match without case too; a rewrite keeps the name and
        // takes the new type.
        RegistryKey* same = store.createKey(QStringLiteral("SoftWare\\Tandrel\\Pelmora"));
        QVERIFY(same->value(QStringLiteral("УРОВЕНЬ")) != nullptr);
        same->setValue(Dword(QStringLiteral("уровень"), 9));
        // The rewrite replaced the value in place. A second entry differing only in case would
        // make the result of a lookup depend on the order.
        QCOMPARE(same->values().size(), 1);
        QCOMPARE(same->values()[0].name, QStringLiteral("Уровень"));
        QCOMPARE(same->values()[0].type, RegistryValueType::Dword);
        QCOMPARE(same->values()[0].number, 9u);
    }

    void keyNamesWithLineBreaksAreRefused()
    {
        RegistryStore store;
        // A key header takes up one line, so a name with LF or CR is refused with a null pointer,
        // which callers have to expect. No key is left behind, not even the SoftWare part of the
        // path.
        QVERIFY(store.createKey(QStringLiteral("SoftWare\\a\nb")) == nullptr);
        QVERIFY(store.createKey(QStringLiteral("SoftWare\\a\rb")) == nullptr);
        QVERIFY(store.keys().isEmpty());
    }

    void normalizePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("SoftWare\\Tandrel") << QStringLiteral("SoftWare\\Tandrel");
        // Empty parts are dropped wherever they stand, at either end or in the middle.
        QTest::newRow("outer and doubled backslashes")
            << QStringLiteral("\\SoftWare\\\\Tandrel\\") << QStringLiteral("SoftWare\\Tandrel");
        QTest::newRow("empty") << QString() << QString();
        // With no names left, the result is the empty path, the same one that stands for the root.
        QTest::newRow("only backslashes") << QStringLiteral("\\\\") << QString();
    }

    void normalizePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(RegistryStore::NormalizePath(path), expected);
    }

    void ownerNameFromEntry_data()
    {
        QTest::addColumn<QByteArray>("gecos");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QString>("expected");
        // The name is the part of the GECOS field before the first comma; room and telephone
        // numbers after it are ignored.
        QTest::newRow("full entry") << QByteArray("Иван Петров,Комната 5,555-12,555-13,other") << QByteArray("ivan")
                                    << QStringLiteral("Иван Петров");
        QTest::newRow("name only") << QByteArray("Ann Lee") << QByteArray("ann") << QStringLiteral("Ann Lee");
        QTest::newRow("blanks round the name")
            << QByteArray("  Ann Lee ,x") << QByteArray("ann") << QStringLiteral("Ann Lee");
        QTest::newRow("empty GECOS") << QByteArray() << QByteArray("ann") << QStringLiteral("ann");
        // The login name steps in when the first part is empty, even though the field as a whole
        // is not.
        QTest::newRow("empty first field") << QByteArray(",,,") << QByteArray("ann") << QStringLiteral("ann");
        // Blanks are trimmed before the test for emptiness, so a name of blanks alone also falls
        // back to the login.
        QTest::newRow("blank first field") << QByteArray("  ,Room 5") << QByteArray("ann") << QStringLiteral("ann");
        // With neither source the result is empty; no substitute name is made up.
        QTest::newRow("no name at all") << QByteArray() << QByteArray() << QString();
    }

    void ownerNameFromEntry()
    {
        QFETCH(QByteArray, gecos);
        QFETCH(QByteArray, login);
        QFETCH(QString, expected);
        QCOMPARE(OwnerNameFromEntry(gecos, login), expected);
    }
};

// No GUI is needed here either. The moc output has to follow the class definition it refers to.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registry_store.moc"
