/*
 * Checks copying a file with an error box, the information box, opening documents through the
 * shell and the help window. Dialog objects installed for the length of a test take the place of
 * real boxes and record what was shown, and a launcher set by the test catches the URLs to be
 * opened. The dialogs, the launcher, the cursor stack and the help window are state of the whole
 * process, so each test has to leave them as it found them; cleanup() and the destructors see to
 * that.
 */
#include "platform/ShellLaunch.h"
#include "platform/help/HelpPages.h"
#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"
#include "util/ShellUtils.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Open descriptors of this process: a copy that leaves one open shows up here.
int OpenDescriptorCount()
{
    // Entries are links, and those to sockets or pipes are listed under QDir::System. Listing the
    // folder may itself take a descriptor, but it does so in both counts that a test compares.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Records what the cursor was while the box was up.
class CursorWatchingDialogs final : public Dialogs {
public:
    // Installs itself at once and keeps the dialogs that were there, which the destructor puts
    // back; such objects must therefore end in the reverse order of their creation.
    CursorWatchingDialogs() : previous_(SetAppDialogs(this)) {}
    ~CursorWatchingDialogs() override { SetAppDialogs(previous_); }

    int boxes = 0;
    // Starts as true, so a test that expects false also fails when no box was shown.
    bool overrideCursorDuringBox = true;

    MsgResult MessageBox(const QString&, const QString&, MsgButtons, MsgIcon, MsgResult) override
    {
        ++boxes;
        overrideCursorDuringBox = QGuiApplication::overrideCursor() != nullptr;
        return MsgResult::Ok;
    }
    QString InputBox(const QString&, const QString&, const QString& defaultText, int) override { return defaultText; }
    QString OpenPicture(const QString&, const QString&, const QString&) override { return {}; }
    void ShowModal(QDialog&) override {}
    QString SaveFile(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString OpenFile(const QString&, const QString&, const QString&) override { return {}; }
    int Choose(const QString&, const QString&, const QStringList& buttons, const QString&, bool*) override
    {
        // Answers with the last button; an empty list gives -1.
        return int(buttons.size()) - 1;
    }

private:
    Dialogs* previous_;
};

int HelpWindowCount()
{
    int count = 0;
    // Hidden windows are among the top-level widgets too, so a second help window would be counted
    // even when it is not visible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<HelpWindow*>(widget) ? 1 : 0;
    return count;
}

} // namespace

class TestShellUtils : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row, also after a failed check has left the test
    // early.
    void cleanup()
    {
        QuitHelp();
        // The launcher set by a test refers to that test's local list, so it must not outlive the
        // test.
        SetShellLauncher({});
        // Override cursors form a stack, and each restore takes off one, hence the loop.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void copiesTheWholeSource_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("oldDestination");
        QTest::newRow("empty source") << QByteArray() << QByteArray();
        // The length is given because the bytes contain a zero: without it the array would end
        // after "GIF89a", at 6 bytes instead of 9.
        QTest::newRow("small file") << QByteArray("GIF89a\0\1\2", 9) << QByteArray();
        QByteArray large(300 * 1024 + 17, Qt::Uninitialized);
        // The pattern repeats every 251 bytes, a prime, so it does not line up with chunks of a
        // power of two: a chunk lost, repeated or swapped changes the contents.
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 131) % 251);
        QTest::newRow("several chunks") << large << QByteArray();
        // If the old file were not cut short, 4997 of its "x" bytes would remain after "new".
        QTest::newRow("longer destination is replaced") << QByteArray("new") << QByteArray(5000, 'x');
    }

    void copiesTheWholeSource()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, oldDestination);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("banner.tmp"));
        const QString destination = dir.filePath(QStringLiteral("td88x31x2.gif"));
        WriteFile(source, contents);
        // A null array stands for no old file at all, so in those rows the copy has to create the
        // destination.
        if (!oldDestination.isNull())
            WriteFile(destination, oldDestination);
        ScriptedDialogs dialogs;
        // Counted after all the setup, so that a difference at the end can come only from the
        // copy.
        const int descriptors = OpenDescriptorCount();

        CopyFileWithMessage(source, destination);

        QVERIFY(dialogs.messages.isEmpty());
        // ReadFile gives an empty array for a missing file as well, so with the empty source only
        // this check shows that a copy was made.
        QVERIFY(QFile::exists(destination));
        QCOMPARE(ReadFile(destination), contents);
        QCOMPARE(ReadFile(source), contents);
        QCOMPARE(OpenDescriptorCount(), descriptors);
    }

    void reportsAFailedCopyAndClosesTheSource_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<QString>("destinationName");
        QTest::addColumn<bool>("destinationCreated");
        QTest::newRow("missing source") << "missing.gif" << false << "copy.gif" << false;
        QTest::newRow("missing destination folder") << "banner.tmp" << true << "no-such-folder/copy.gif" << false;
        // "." is the temporary folder itself: it exists before the copy and must still be there
        // after it, hence the last true.
        QTest::newRow("destination is a folder") << "banner.tmp" << true << "." << true;
        QTest::newRow("source is a folder") << "." << true << "copy.gif" << false;
        QTest::newRow("source copied onto itself") << "banner.tmp" << true << "banner.tmp" << true;
        // The path differs as text but leads to the same file, so comparing the two names as
        // strings would not notice it. It passes through "sub", which the test creates for this
        // row.
        QTest::newRow("source copied onto itself by another spelling")
            << "banner.tmp" << true << "./sub/../banner.tmp" << true;
    }

    void reportsAFailedCopyAndClosesTheSource()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, sourceExists);
        QFETCH(QString, destinationName);
        QFETCH(bool, destinationCreated);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString source = QDir::cleanPath(dir.filePath(sourceName));
        // Joined by hand and not cleaned, unlike the source, so that the odd spelling reaches the
        // copy as it is written in the table.
        const QString destination = dir.path() + QLatin1Char('/') + destinationName;
        const QByteArray contents("GIF89a banner body");
        // A source of "." is marked as existing too, but it is a folder and cannot be written as a
        // file.
        if (sourceExists && !QFileInfo(source).isDir())
            WriteFile(source, contents);
        ScriptedDialogs dialogs;
        const int descriptors = OpenDescriptorCount();

        CopyFileWithMessage(source, destination);

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Ошибка копирования файла ") + source);
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Информация"));
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Information);
        QCOMPARE(QFileInfo::exists(destination), destinationCreated);
        QCOMPARE(OpenDescriptorCount(), descriptors);
        // The source must keep its contents after a failure: a copy onto itself that opened the
        // destination for writing first would have emptied it.
        if (sourceExists && !QFileInfo(source).isDir()) {
            QFile again(source);
            QVERIFY(again.open(QIODevice::ReadWrite));
            QCOMPARE(again.readAll(), contents);
        }
    }

    void informationDropsTheBusyCursorForGood()
    {
        CursorWatchingDialogs dialogs;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Two overrides lie on the stack, so taking off just one before the box would still leave
        // the wait cursor.
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);

        ShowInformation(QStringLiteral("Готово"));

        QCOMPARE(dialogs.boxes, 1);
        QVERIFY(!dialogs.overrideCursorDuringBox);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // A caller that restores its own cursor after the box finds the stack empty; Qt then does
        // nothing.
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void informationBox()
    {
        ScriptedDialogs dialogs;
        ShowInformation(QStringLiteral("Строка 1\rСтрока 2"));
        QCOMPARE(dialogs.messages.size(), 1);
        // The carriage return reaches the box unchanged; it is not turned into a line feed on the
        // way.
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Строка 1\rСтрока 2"));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Информация"));
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Information);
    }

    void opensDocumentsThroughTheShell_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("web page") << "http://www.example.org/pelmora.html"
                                  << QUrl(QStringLiteral("http://www.example.org/pelmora.html"));
        QTest::newRow("mail link") << "mailto:author@example.org?subject=Пельмора"
                                   << QUrl(QStringLiteral("mailto:author@example.org?subject=Пельмора"));
        // A bare path has no scheme and has to become a file URL, while the two rows above are
        // passed on as the URLs they are.
        QTest::newRow("local file") << "/tmp/readme.html" << QUrl::fromLocalFile(QStringLiteral("/tmp/readme.html"));
    }

    void opensDocumentsThroughTheShell()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, opened);
        QList<QUrl> launched;
        SetShellLauncher([&](const QUrl& url) { launched.append(url); });
        OpenDocument(target);
        QCOMPARE(launched, QList<QUrl>{opened});
    }

    void contentsMacroShowsTheContentsInTheOneHelpWindow()
    {
        RunHelpMacro(QStringLiteral("Contents()"));
        HelpWindow* window = CurrentHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), HelpContentsUrl());

        // Moves the window to another page first, so the second macro has to go back to the
        // contents and cannot pass by leaving the page alone.
        ShowHelpTopic(50);
        QCOMPARE(window->currentPage(), HelpTopicUrl(50));
        RunHelpMacro(QStringLiteral("Contents()"));

        // The same pointer and a count of one show that the window is used again and not replaced
        // or joined by another.
        QCOMPARE(CurrentHelpWindow(), window);
        QCOMPARE(window->currentPage(), HelpContentsUrl());
        QCOMPARE(HelpWindowCount(), 1);
    }

    void anyMacroOpensTheContents()
    {
        // The macro names a jump to a topic, not the contents, yet the contents page is what
        // opens.
        RunHelpMacro(QStringLiteral("JumpId(`pelmora.hlp`, `x`)"));
        QVERIFY(CurrentHelpWindow());
        QCOMPARE(CurrentHelpWindow()->currentPage(), HelpContentsUrl());
    }
};

// The help window and the override cursor need a full QApplication, which this macro creates and
// the guiless one does not.
QTEST_MAIN(TestShellUtils)
#include "test_shell_utils.moc"
