/*
 * Exercises INI text handling in two layers. The table tests pass a list of lines between
 * ParseProfile, FindProfileValue, SetProfileValue and RenderProfile, all in memory. The later
 * tests call ReadProfileString and WriteProfileString on real files, found either by a bare name
 * in WindowsFolder() or by a path in one temporary folder that lasts for the whole run. Names are
 * compared as code page 1251 bytes. The refusal and crash tests also check that what was on disk
 * before the write is still there.
 */
#include "platform/store/DataFolders.h"
#include "platform/store/ProfileIni.h"
#include "tests/util/RefusedWrites.h"
#include "util/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Lines = QList<QByteArray>;

namespace {

// A profile file as Windows tools write it by hand: CR LF line ends, comments,
// blank lines, blanks and tabs round names and values, quotes, mixed case.
const Lines WindowsStyleFile{
    "orphan=before any section",
    "; best results",
    "[Banner]",
    "  File = b1.gif  ",
    "Url\t=\t\"http://example.org/a b\"\t",
    "Quoted='single'",
    "Half=\"open",
    "Mixed=\"it's'",
    "Inner=a \"b\" c",
    "Spaced=\"  kept  \"",
    "Empty=",
    "Blank=   ",
    ";Hidden=comment",
    "NoEquals",
    "Equals=a=b",
    "",
    "[ \xC4\xE0\xED\xED\xFB\xE5 ]",
    "\xC4\xC0\xD2\xC0=05.03.2002",
    "[banner]",
    "File=second section",
    "Extra=only here",
};

// The line end follows the last line too, and an empty list gives empty contents. The
// parseAndRender test holds RenderProfile to the same layout.
QByteArray Join(const Lines& lines, const QByteArray& lineEnd)
{
    QByteArray contents;
    for (const QByteArray& line : lines)
        contents += line + lineEnd;
    return contents;
}

// A file that cannot be opened gives the same empty result as an empty file, so a check proves
// that the file exists only when it expects some bytes.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes round WriteProfileString to plant bytes it would not produce, such as LF line ends or a NUL
// inside a value. The file is closed on return, so the caller can read it at once.
bool WriteRaw(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Installs a filter that kills this process when it renames a file: the moment
// between writing the temporary file and putting it in place.
bool DieAtNextRename()
{
    // The program first loads the system call number. The tests appended below compare against
    // that loaded value, so this statement has to stay first.
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Which call a rename ends in depends on the library and the architecture, and some
    // architectures have no SYS_rename, so every variant that exists is listed.
    for (const long call : {
#ifdef SYS_rename
             long(SYS_rename),
#endif
             long(SYS_renameat), long(SYS_renameat2)}) {
        // On a match the jump skips 0 statements and reaches the kill; otherwise it skips 1 and
        // lands on the next comparison. The two statements must therefore stay together as a pair.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    // Reached when no comparison matched. With SYS_rename defined the program has 1 + 3 * 2 + 1 =
    // 8 statements.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without no_new_privs an unprivileged process may not install a filter, so the prctl comes
    // first. The filter stays for the rest of the process's life, which is why only a forked child
    // may call this function.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending. The helpers stay outside the slots section so that they
// are not run as tests.
class TestProfileIni : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the run and not emptied between them, so each test uses file names of
    // its own. A new test that reused a name would start from another test's contents.
    QTemporaryDir folder_;

    // Only builds the name; nothing is created on disk.
    QString Path(const QString& name) const { return folder_.filePath(name); }

    // Hidden entries are included because the temporary file of a write has a name starting with a
    // dot. Without that flag a leftover would go unseen.
    QStringList FolderEntries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // Runs before every test function and every table row. It deletes WindowsFolder() with all its
    // contents, so the test must run where that folder holds nothing worth keeping.
    void init() { QDir(WindowsFolder()).removeRecursively(); }

    void findValue_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("blanks round key and value")
            << QByteArray("banner") << QByteArray("file") << true << QByteArray("b1.gif");
        QTest::newRow("tabs and double quotes")
            << QByteArray("BANNER") << QByteArray("URL") << true << QByteArray("http://example.org/a b");
        QTest::newRow("single quotes") << QByteArray("banner") << QByteArray("quoted") << true << QByteArray("single");
        // Quotes come off only as a matching pair round the whole value. Here the value starts
        // with a quote but does not end with one.
        QTest::newRow("one quote stays") << QByteArray("banner") << QByteArray("half") << true << QByteArray("\"open");
        QTest::newRow("different quotes stay")
            << QByteArray("banner") << QByteArray("mixed") << true << QByteArray("\"it's'");
        QTest::newRow("inner quotes stay")
            << QByteArray("banner") << QByteArray("inner") << true << QByteArray("a \"b\" c");
        // Blanks are stripped before the quotes and not again afterwards, so quoting is the way to
        // keep blanks at the ends of a value.
        QTest::newRow("blanks inside quotes stay")
            << QByteArray("banner") << QByteArray("spaced") << true << QByteArray("  kept  ");
        // An empty value still counts as found, which differs from a missing key: the optional
        // holds an empty array instead of nothing.
        QTest::newRow("empty value") << QByteArray("banner") << QByteArray("empty") << true << QByteArray();
        QTest::newRow("blank value") << QByteArray("banner") << QByteArray("blank") << true << QByteArray();
        QTest::newRow("first equals sign splits")
            << QByteArray("banner") << QByteArray("equals") << true << QByteArray("a=b");
        // The line in the file has an equals sign, so only its leading semicolon keeps it from
        // being an entry named ";Hidden".
        QTest::newRow("comment is no entry") << QByteArray("banner") << QByteArray(";hidden") << false << QByteArray();
        QTest::newRow("line without equals is no entry")
            << QByteArray("banner") << QByteArray("noequals") << false << QByteArray();
        // An empty section name must not match the lines above the first header.
        QTest::newRow("entry before any section") << QByteArray("") << QByteArray("orphan") << false << QByteArray();
        QTest::newRow("missing key") << QByteArray("banner") << QByteArray("none") << false << QByteArray();
        QTest::newRow("missing section") << QByteArray("none") << QByteArray("file") << false << QByteArray();
        QTest::newRow("first of two sections wins")
            << QByteArray("banner") << QByteArray("file") << true << QByteArray("b1.gif");
        // "Extra" stands only under the second [banner], so the search has to go on past the first
        // section of that name when the key is not there.
        QTest::newRow("second section of the name is searched")
            << QByteArray("banner") << QByteArray("extra") << true << QByteArray("only here");
        // In code page 1251 the capital bytes C0 to DF have their small letters 0x20 higher: the
        // file's C4 C0 D2 C0 has to match E4 E0 F2 E0. The header in the file also has blanks
        // inside its brackets.
        QTest::newRow("Cyrillic names in any case")
            << QByteArray("\xE4\xE0\xED\xED\xFB\xE5") << QByteArray("\xE4\xE0\xF2\xE0") << true
            << QByteArray("05.03.2002");
    }

    void findValue()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(bool, found);
        QFETCH(QByteArray, value);
        for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
            const std::optional<QByteArray> read
                = FindProfileValue(ParseProfile(Join(WindowsStyleFile, lineEnd)), section, key);
            QCOMPARE(read.has_value(), found);
            // The value is looked at only when one is expected, since reading through an empty
            // optional is undefined.
            if (found)
                QCOMPARE(*read, value);
        }
    }

    void parseAndRender_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<Lines>("lines");
        // Empty contents give no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << Lines{};
        QTest::newRow("CR LF") << QByteArray("[a]\r\nk=v\r\n") << Lines{"[a]", "k=v"};
        QTest::newRow("LF") << QByteArray("[a]\nk=v\n") << Lines{"[a]", "k=v"};
        QTest::newRow("no final line end") << QByteArray("[a]\r\nk=v") << Lines{"[a]", "k=v"};
        // A line end closes a line and does not open another: the last CR LF ends the one empty
        // line after [a], so the list has four entries and not five.
        QTest::newRow("blank lines") << QByteArray("\r\n\n[a]\r\n\r\n") << Lines{"", "", "[a]", ""};
        // A CR is dropped only when it stands directly before the LF.
        QTest::newRow("lone CR stays in its line") << QByteArray("k=a\rb\n") << Lines{"k=a\rb"};
    }

    void parseAndRender()
    {
        QFETCH(QByteArray, contents);
        QFETCH(Lines, lines);
        QCOMPARE(ParseProfile(contents), lines);
        // Parsing the rendered text must give the same lines again; otherwise each write would
        // alter lines it was not asked to touch.
        QCOMPARE(ParseProfile(RenderProfile(lines)), lines);
        QCOMPARE(RenderProfile(lines), Join(lines, "\r\n"));
    }

    void setValue_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << QByteArray("5") << QByteArray("0") << QByteArray("v")
                                  << QByteArray("[5]\r\n0=v\r\n");
        QTest::newRow("replaced in place, other lines kept")
            << QByteArray("; top\r\n[a]\r\nx=1\r\n\r\n; note\r\n[b]\r\nk=old\r\ny=2\r\n\r\n[c]\r\nz=3\r\n")
            << QByteArray("B") << QByteArray("K") << QByteArray("new")
            << QByteArray("; top\r\n[a]\r\nx=1\r\n\r\n; note\r\n[b]\r\nk=new\r\ny=2\r\n\r\n[c]\r\nz=3\r\n");
        // The line is rebuilt as key, equals sign and value. The spelling comes from the file, not
        // from the caller, while the blanks and the tab round the old name are lost.
        QTest::newRow("key keeps its spelling")
            << QByteArray("[a]\r\n  Name\t= old \r\n") << QByteArray("a") << QByteArray("NAME") << QByteArray("new")
            << QByteArray("[a]\r\nName=new\r\n");
        // The new line goes after the last line that is not blank, comments included, so the blank
        // line still separates the two sections.
        QTest::newRow("new key after the last line of its section")
            << QByteArray("[a]\r\nx=1\r\n; end of a\r\n\r\n[b]\r\ny=2\r\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\n; end of a\r\nk=v\r\n\r\n[b]\r\ny=2\r\n");
        QTest::newRow("new key in an empty section")
            << QByteArray("[a]\r\n\r\n[b]\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nk=v\r\n\r\n[b]\r\n");
        QTest::newRow("new key in the first of two sections")
            << QByteArray("[a]\r\nx=1\r\n[b]\r\n[a]\r\ny=2\r\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\nk=v\r\n[b]\r\n[a]\r\ny=2\r\n");
        // All sections of the name are searched for the key before one is added. Adding y to the
        // first section instead would leave two entries for it.
        QTest::newRow("key of the second section replaced there")
            << QByteArray("[a]\r\nx=1\r\n[b]\r\n[a]\r\ny=2\r\n") << QByteArray("a") << QByteArray("y")
            << QByteArray("3") << QByteArray("[a]\r\nx=1\r\n[b]\r\n[a]\r\ny=3\r\n");
        // The last line has no line end in the input, yet it must not run together with the new
        // header.
        QTest::newRow("new section at the end after a blank line")
            << QByteArray("[a]\r\nx=1") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n");
        QTest::newRow("LF file comes back with CR LF")
            << QByteArray("[a]\nx=1\n\n[b]\ny=2\n") << QByteArray("b") << QByteArray("y") << QByteArray("3")
            << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=3\r\n");
        // A comment never matches a key, so a line is added instead of replaced. The added line is
        // itself a comment when read back.
        QTest::newRow("a comment is not the key")
            << QByteArray("[a]\r\n;k=1\r\n") << QByteArray("a") << QByteArray(";k") << QByteArray("2")
            << QByteArray("[a]\r\n;k=1\r\n;k=2\r\n");
        // Blanks and quotes are written as given, but a later read strips them, so this value
        // would come back as x.
        QTest::newRow("value stored unstripped") << QByteArray() << QByteArray("a") << QByteArray("k")
                                                 << QByteArray(" \"x\" ") << QByteArray("[a]\r\nk= \"x\" \r\n");
        // Section, key and value are each cut at their first line break, leaving "a", "k" and
        // "one". Otherwise a value could add sections and entries of its own.
        QTest::newRow("line breaks cannot enter the file")
            << QByteArray() << QByteArray("a\r\n[evil]") << QByteArray("k\nx") << QByteArray("one\r\n[b]\r\nz=2")
            << QByteArray("[a]\r\nk=one\r\n");
        // The length 5 is given because a plain literal would already end at the NUL, before the
        // tested code saw it.
        QTest::newRow("value cut at NUL") << QByteArray() << QByteArray("a") << QByteArray("k")
                                          << QByteArray("ab\0cd", 5) << QByteArray("[a]\r\nk=ab\r\n");
    }

    void setValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        Lines lines = ParseProfile(before);
        SetProfileValue(lines, section, key, value);
        QCOMPARE(RenderProfile(lines), after);
    }

    // Names match when their letters match in any case, Latin and Cyrillic alike,
    // and no other bytes match.
    void namesIgnoreLetterCaseOfTheCodePage()
    {
        // Bytes that act as INI syntax, are trimmed as blanks or cut a name short cannot serve as
        // a one-byte key. The length 9 takes in the NUL at the end.
        const QByteArray special(" \t\r\n=;[]\0", 9);
        for (int a = 0; a < 256; ++a) {
            const char first = static_cast<char>(a);
            if (special.contains(first))
                continue;
            const Lines lines{"[s]", QByteArray(1, first) + "=1"};
            // Unicode lower case serves as the yardstick: bytes C4 and E4 become the same letter
            // and must match, while two different letters must not.
            const QString firstLower = FromCp1251(QByteArray(1, first)).toLower();
            for (int b = 0; b < 256; ++b) {
                const char second = static_cast<char>(b);
                if (special.contains(second))
                    continue;
                const bool same = FromCp1251(QByteArray(1, second)).toLower() == firstLower;
                // Checked in both directions, so a missing match fails as well as a false one. The
                // first bad pair ends the test and is named in hex.
                if (FindProfileValue(lines, "s", QByteArray(1, second)).has_value() != same)
                    QFAIL(qPrintable(QStringLiteral("bytes %1 and %2").arg(a, 0, 16).arg(b, 0, 16)));
            }
        }
    }

    void readingMissingFilesCreatesNothing()
    {
        // The default comes back for a bare name, a path in an absent folder, a path that is
        // itself a folder, and an empty path.
        QCOMPARE(ReadProfileString(QStringLiteral("temp.ini"), "s", "k", "dflt"), QByteArray("dflt"));
        QCOMPARE(ReadProfileString(Path("none/none.ini"), "s", "k", "dflt"), QByteArray("dflt"));
        QCOMPARE(ReadProfileString(folder_.path(), "s", "k", "dflt"), QByteArray("dflt"));
        QCOMPARE(ReadProfileString(QString(), "s", "k", "dflt"), QByteArray("dflt"));
        // Holds only because init() removed the folder just before, so a read that created it
        // would show up here.
        QVERIFY(!QFile::exists(WindowsFolder()));
        QVERIFY(!QFile::exists(Path("none")));
    }

    void writeCreatesFolderFileSectionAndKey()
    {
        QVERIFY(WriteProfileString(QStringLiteral("temp.ini"), "banner", "n", "3"));
        QCOMPARE(Contents(WindowsFolder() + QStringLiteral("temp.ini")), QByteArray("[banner]\r\nn=3\r\n"));
        QCOMPARE(ReadProfileString(QStringLiteral("temp.ini"), "Banner", "N", ""), QByteArray("3"));
        // Neither deep nor deep/er exists yet; the write has to make both levels.
        QVERIFY(WriteProfileString(Path("deep/er/x.ini"), "s", "k", "v"));
        QCOMPARE(Contents(Path("deep/er/x.ini")), QByteArray("[s]\r\nk=v\r\n"));
    }

    void handWrittenFileKeepsItsOtherLines()
    {
        const QString path = Path("hand.ini");
        QVERIFY(WriteRaw(path, Join(WindowsStyleFile, "\n")));
        QVERIFY(WriteProfileString(path, "BANNER", "file", "b2.gif"));
        Lines expected = WindowsStyleFile;
        // Index 3 is the File line of the first [Banner]. The File line under the second [banner]
        // stays, and all LF ends become CR LF.
        expected[3] = "File=b2.gif";
        QCOMPARE(Contents(path), Join(expected, "\r\n"));
        QCOMPARE(ReadProfileString(path, "banner", "url", ""), QByteArray("http://example.org/a b"));
    }

    void readGivesAtMost2047Characters()
    {
        const QByteArray longValue = QByteArray(2047, 'a') + "bcd";
        QVERIFY(WriteProfileString(Path("long.ini"), "s", "k", longValue));
        // The file holds all 2050 bytes: the limit applies to reading, not to writing.
        QVERIFY(Contents(Path("long.ini")).contains(longValue));
        QCOMPARE(ReadProfileString(Path("long.ini"), "s", "k", ""), QByteArray(2047, 'a'));
        // A default value is cut to the same 2047 characters as a stored one.
        QCOMPARE(ReadProfileString(Path("long.ini"), "s", "none", longValue), QByteArray(2047, 'a'));
    }

    void readStopsAtNul()
    {
        // SetProfileValue cuts a value at NUL, so these bytes have to be planted directly. The 14
        // bytes are 5 for the header line, 7 for k=ab, NUL and cd, and 2 for the line end.
        QVERIFY(WriteRaw(Path("nul.ini"), QByteArray("[s]\r\nk=ab\0cd\r\n", 14)));
        QCOMPARE(ReadProfileString(Path("nul.ini"), "s", "k", ""), QByteArray("ab"));
    }

    void writeIntoAReadOnlyFolderIsRefused()
    {
        const QString folder = Path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/pelmora.ini");
        QVERIFY(WriteProfileString(path, "5", "0", "old"));
        const QByteArray old = Contents(path);
        {
            // Lives only to the closing brace. Within it a changed key, a new key and a new file
            // must all be refused, while reading still works.
            const RefusedWrites refused(folder);
            QVERIFY(!WriteProfileString(path, "5", "0", "new"));
            QVERIFY(!WriteProfileString(path, "5", "1", "new"));
            QVERIFY(!WriteProfileString(folder + QStringLiteral("/other.ini"), "5", "0", "new"));
            QCOMPARE(ReadProfileString(path, "5", "0", ""), QByteArray("old"));
        }
        QCOMPARE(Contents(path), old);
        // Neither other.ini nor a hidden temporary file may remain after the refused writes.
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("pelmora.ini")});
    }

    void writeToAReadOnlyFileIsRefused()
    {
        // Permission bits do not hold root back, so the refusal could not be observed.
        if (::geteuid() == 0)
            QSKIP("root may write to read-only files");
        const QString path = Path("readonly.ini");
        QVERIFY(WriteProfileString(path, "s", "k", "old"));
        // The folder stays writable, and a rename needs only that. A write that puts a new file in
        // place must therefore look at the permissions of the old file itself.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(!WriteProfileString(path, "s", "k", "new"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(ReadProfileString(path, "s", "k", ""), QByteArray("old"));
    }

    void writeWhereNoFileCanBeIsRefused()
    {
        // Three places that cannot hold a file: below a plain file, at the path of an existing
        // folder, and at an empty path.
        QVERIFY(WriteRaw(Path("plain"), "x"));
        QVERIFY(!WriteProfileString(Path("plain/a.ini"), "s", "k", "v"));
        QVERIFY(QDir().mkpath(Path("folder.ini")));
        QVERIFY(!WriteProfileString(Path("folder.ini"), "s", "k", "v"));
        QVERIFY(!WriteProfileString(QString(), "s", "k", "v"));
        QCOMPARE(Contents(Path("plain")), QByteArray("x"));
    }

    void writeThroughALinkKeepsTheLink()
    {
        QVERIFY(WriteProfileString(Path("target.ini"), "s", "k", "old"));
        QVERIFY(QFile::link(Path("target.ini"), Path("link.ini")));
        // Renaming a new file onto link.ini would replace the link and leave target.ini with the
        // old value, so the write has to land on the link's target.
        QVERIFY(WriteProfileString(Path("link.ini"), "s", "k", "new"));
        QVERIFY(QFileInfo(Path("link.ini")).isSymLink());
        QCOMPARE(ReadProfileString(Path("target.ini"), "s", "k", ""), QByteArray("new"));
    }

    // A crash after the new contents reached the temporary file but before it
    // replaced the old one leaves the old file whole.
    void crashBeforeTheRenameKeepsTheOldFile()
    {
        const QString folder = Path("crash");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/pelmora.ini");
        // Key 0 gets 43 times "a", key 1 "b", and so on up to "j" for key 9. The checks below rely
        // on this: key 3 holds "d".
        for (int place = 0; place < 10; ++place)
            QVERIFY(WriteProfileString(path, "5", QByteArray::number(place), QByteArray(43, 'a' + place)));
        const QByteArray old = Contents(path);

        // The filter cannot be taken off again, so the write that is to die runs in a child and
        // the parent goes on to inspect the folder.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child must leave through _exit: returning would run the remaining tests twice
            // and delete folder_ while the parent still uses it. Code 2 means that no filter could
            // be installed; 0 means that the write finished without a rename.
            if (!DieAtNextRename())
                ::_exit(2);
            WriteProfileString(path, "5", "3", QByteArray(43, 'z'));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            QSKIP("the system does not let a process filter its own calls");
        // The filter's kill shows as death by SIGSYS. Any other end means the crash was not
        // staged, and the checks below would prove nothing.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS, "the write did not reach its rename");

        QCOMPARE(Contents(path), old);
        QCOMPARE(ReadProfileString(path, "5", "3", ""), QByteArray(43, 'd'));
        // The leading and trailing dots of the pattern keep pelmora.ini itself out of the list.
        const QStringList left = FolderEntries(folder).filter(QStringLiteral(".pelmora.ini."));
        QCOMPARE(left.size(), 1);
        // The new value is already in the temporary file, so the process died after writing and
        // not before it.
        QVERIFY(Contents(folder + QLatin1Char('/') + left.first()).contains(QByteArray(43, 'z')));

        // A leftover temporary file must not hinder the next write.
        QVERIFY(WriteProfileString(path, "5", "3", QByteArray(43, 'z')));
        QCOMPARE(ReadProfileString(path, "5", "3", ""), QByteArray(43, 'z'));
        QCOMPARE(ReadProfileString(path, "5", "9", ""), QByteArray(43, 'j'));
    }
};

// Makes a main() without a GUI, so no display is needed. The moc output is included below it
// because the Q_OBJECT class is defined in this source file and must be known first.
QTEST_GUILESS_MAIN(TestProfileIni)
#include "test_profile_ini.moc"
