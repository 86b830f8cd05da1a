/*
 * Checks the help from its entry functions down to its pages: opening contents and topics, moving
 * through the history, running macros, changing the language and closing down. The functions share
 * one help window, which CurrentHelpWindow() returns, or null when there is none. The tests call
 * an entry function, then look at that window's page, title and buttons. Two tests read the page
 * files from the resources instead and check that they fit together. Cleanup after each test
 * removes the window, so a test starts without one.
 */
#include "platform/Language.h"
#include "platform/help/HelpPages.h"
#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

int HelpWindowCount()
{
    int count = 0;
    // The list of top-level widgets includes hidden ones, so a help window that was closed but not
    // deleted is counted too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<HelpWindow*>(widget) ? 1 : 0;
    return count;
}

QString PageText(const QString& resource)
{
    QFile file(resource);
    // A page that can't be read counts as empty text, which then fails the checks for its
    // character set, title or language.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList LinksOf(const QString& html)
{
    // Captures what stands between the double quotes, so href="topic50.html" gives topic50.html.
    // An address in single quotes would not be found. The expression is static, so it is compiled
    // once.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch& match : href.globalMatch(html))
        links.append(match.captured(1));
    return links;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row. Tests that expect no window at their
    // start, or count exactly one, depend on it.
    void cleanup() { QuitHelp(); }

    void showsTheContents()
    {
        QCOMPARE(CurrentHelpWindow(), nullptr);
        ShowHelpContents();
        HelpWindow* window = CurrentHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), HelpContentsUrl());
        QCOMPARE(window->currentTitle(), QStringLiteral("Содержание"));
        QVERIFY(window->Browser->toPlainText().contains(QStringLiteral("Окно игры")));
        QVERIFY(window->windowTitle().contains(QStringLiteral("Пельмора")));
        // The contents are the first page in the history, so there is nothing to go back or
        // forward to.
        QVERIFY(!window->BackButton->isEnabled());
        QVERIFY(!window->ForwardButton->isEnabled());
    }

    // The window opens wholly on a screen smaller than its usual size.
    void opensWithinItsScreen()
    {
        ShowHelpContents();
        HelpWindow* window = CurrentHelpWindow();
        QVERIFY(window);
        // The frame around the window is known only once the window system has shown it, and the
        // check below measures the window with its frame.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect free = window->screen()->availableGeometry();
        // A precondition of the test: on a taller screen the next check would also pass for a
        // window that had not been fitted to its screen.
        QVERIFY2(free.height() < 520, "the test's screen is set in its platform's configuration");
        QVERIFY2(free.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));
    }

    void showsTopic50AboutTheGameWindow()
    {
        ShowHelpTopic(50);
        HelpWindow* window = CurrentHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), HelpTopicUrl(50));
        QCOMPARE(window->currentTitle(), QStringLiteral("Окно игры"));
        QVERIFY(window->Browser->toPlainText().contains(QStringLiteral("Ход: 12")));
    }

    void unknownTopicShowsTheContents_data()
    {
        QTest::addColumn<int>("context");
        QTest::newRow("no such topic") << 55;
        QTest::newRow("zero") << 0;
        // The sign must count: -50 may not open topic 50.
        QTest::newRow("negative") << -50;
    }

    void unknownTopicShowsTheContents()
    {
        QFETCH(int, context);
        ShowHelpTopic(context);
        QVERIFY(CurrentHelpWindow());
        QCOMPARE(CurrentHelpWindow()->currentPage(), HelpContentsUrl());
    }

    void reusesTheOneWindow()
    {
        ShowHelpContents();
        HelpWindow* window = CurrentHelpWindow();
        // The pointer is used again after closing, which works only as long as closing hides the
        // window and does not delete it.
        window->close();
        QVERIFY(!window->isVisible());

        ShowHelpTopic(50);
        QCOMPARE(CurrentHelpWindow(), window);
        QVERIFY(window->isVisible());
        ShowHelpContents();
        QCOMPARE(CurrentHelpWindow(), window);
        QCOMPARE(HelpWindowCount(), 1);
    }

    void quitHelpReleasesTheWindow()
    {
        ShowHelpContents();
        // QPointer turns null when its object is destroyed. No event loop runs between QuitHelp
        // and the check, so the window must be deleted at once and not by deleteLater.
        QPointer<HelpWindow> first = CurrentHelpWindow();
        QuitHelp();
        QVERIFY(first.isNull());
        QCOMPARE(CurrentHelpWindow(), nullptr);
        ShowHelpTopic(50);
        QVERIFY(CurrentHelpWindow());
        QCOMPARE(HelpWindowCount(), 1);
    }

    void backForwardAndContentsButtons()
    {
        ShowHelpContents();
        HelpWindow* window = CurrentHelpWindow();
        ShowHelpTopic(50);
        // Asking for the page already shown must not add it to the history again. Otherwise the
        // single click on Back below would land on topic 50 once more instead of the contents.
        ShowHelpTopic(50);
        QVERIFY(window->BackButton->isEnabled());

        window->BackButton->click();
        QCOMPARE(window->currentPage(), HelpContentsUrl());
        QVERIFY(!window->BackButton->isEnabled());
        QVERIFY(window->ForwardButton->isEnabled());

        window->ForwardButton->click();
        QCOMPARE(window->currentPage(), HelpTopicUrl(50));

        // The button opens the contents as a new step and doesn't rewind: the history becomes
        // contents, topic 50, contents, so Back leads to topic 50.
        window->ContentsButton->click();
        QCOMPARE(window->currentPage(), HelpContentsUrl());
        window->BackButton->click();
        QCOMPARE(window->currentPage(), HelpTopicUrl(50));
    }

    void followsLinksBetweenPages()
    {
        ShowHelpContents();
        HelpWindow* window = CurrentHelpWindow();
        // Stands in for a click on a link: the relative address is resolved against the open page,
        // so contents.html and topic50.html in the same folder lead to one another.
        window->Browser->setSource(window->currentPage().resolved(QUrl(QStringLiteral("topic50.html"))));
        QCOMPARE(window->currentPage(), HelpTopicUrl(50));
        QCOMPARE(window->currentTitle(), QStringLiteral("Окно игры"));
    }

    void contentsMacroAndIgnoredMacros_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("showsContents");
        QTest::newRow("Contents()") << "Contents()" << true;
        // Macro names are matched without regard to case, and blanks around the name and inside
        // the brackets don't matter.
        QTest::newRow("other case and blanks") << " contents ( ) " << true;
        // Macros are separated by semicolons, and one that is ignored must not keep the next from
        // running.
        QTest::newRow("among others") << "JumpId(`pelmora.hlp`,`x`);Contents()" << true;
        QTest::newRow("unknown macro") << "JumpId(`pelmora.hlp`,`x`)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void contentsMacroAndIgnoredMacros()
    {
        QFETCH(QString, macro);
        QFETCH(bool, showsContents);
        // Starting on topic 50 makes the effect visible: only a macro that is carried out changes
        // the page to the contents.
        ShowHelpTopic(50);
        RunHelpCommand(macro);
        QCOMPARE(CurrentHelpWindow()->currentPage(), showsContents ? HelpContentsUrl() : HelpTopicUrl(50));
        QCOMPARE(HelpWindowCount(), 1);
    }

    // An ignored macro must not create a window as a side effect when none is open.
    void unknownMacroOpensNoHelp()
    {
        RunHelpCommand(QStringLiteral("CloseWindow(`main`)"));
        QCOMPARE(CurrentHelpWindow(), nullptr);
    }

    void theDocumentHangsTogether_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Russian") << QStringLiteral(":/help/");
        QTest::newRow("English") << QStringLiteral(":/help/en/");
    }

    // Every page has a title, every link leads to a page of the document, and every
    // topic can be reached from the contents.
    void theDocumentHangsTogether()
    {
        QFETCH(QString, folder);
        // Only files are listed, so the en folder inside the Russian one is not taken for a page.
        const QStringList pages = QDir(folder).entryList(QDir::Files);
        QVERIFY(pages.contains(QStringLiteral("contents.html")));
        QVERIFY(pages.contains(QStringLiteral("topic50.html")));
        const QString contents = PageText(folder + QStringLiteral("contents.html"));
        const QStringList contentsLinks = LinksOf(contents);
        const QSet<QString> listed(contentsLinks.cbegin(), contentsLinks.cend());
        for (const QString& page : pages) {
            const QString html = PageText(folder + page);
            QVERIFY2(html.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(page));
            QVERIFY2(QRegularExpression(QStringLiteral("<title>[^<]+</title>")).match(html).hasMatch(),
                     qPrintable(page));
            // A link must be exactly the name of a page in the same folder. One with an anchor,
            // such as topic50.html#top, or one to a web address fails here.
            for (const QString& link : LinksOf(html))
                QVERIFY2(pages.contains(link), qPrintable(page + QStringLiteral(" -> ") + link));
            // The contents page is left out because it need not link to itself.
            if (page != QStringLiteral("contents.html"))
                QVERIFY2(listed.contains(page), qPrintable(page));
        }
    }

    // The English help has the same pages, so a topic number opens the same topic
    // in either language; each page says which language it is in.
    void theEnglishHelpMirrorsTheRussian()
    {
        const QStringList russian = QDir(QStringLiteral(":/help/")).entryList(QDir::Files);
        // QDir sorts by name unless told otherwise, so two folders with the same file names give
        // equal lists.
        QCOMPARE(QDir(QStringLiteral(":/help/en/")).entryList(QDir::Files), russian);
        for (const QString& page : russian) {
            QVERIFY2(PageText(QStringLiteral(":/help/") + page).contains(QStringLiteral("<html lang=\"ru\">")),
                     qPrintable(page));
            QVERIFY2(PageText(QStringLiteral(":/help/en/") + page).contains(QStringLiteral("<html lang=\"en\">")),
                     qPrintable(page));
        }
    }

    // F1 and the contents open the pages of the game's language; an open window
    // turns to the same page in the new language when the language changes.
    void followsTheLanguage()
    {
        // The page addresses depend on the current language, so it has to be set before they are
        // asked for.
        SetCurrentLanguage(Language::English);
        QCOMPARE(HelpTopicUrl(50), QUrl(QStringLiteral("qrc:/help/en/topic50.html")));
        QCOMPARE(HelpContentsUrl(), QUrl(QStringLiteral("qrc:/help/en/contents.html")));
        ShowHelpTopic(50);
        HelpWindow* window = CurrentHelpWindow();
        QVERIFY(window);
        QCOMPARE(window->currentPage(), QUrl(QStringLiteral("qrc:/help/en/topic50.html")));
        QCOMPARE(window->currentTitle(), QStringLiteral("The game window"));

        SetCurrentLanguage(Language::Russian);
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the new page can be checked at once.
        QCoreApplication::sendEvent(window, &change);
        QCOMPARE(window->currentPage(), QUrl(QStringLiteral("qrc:/help/topic50.html")));
        QCOMPARE(window->currentTitle(), QStringLiteral("Окно игры"));
        // The translated page takes the place of the old one in the history; otherwise Back would
        // lead to a page in the former language.
        QVERIFY(!window->BackButton->isEnabled());
        // An address outside the help has no counterpart in another language, which an empty
        // address reports.
        QCOMPARE(HelpPageInCurrentLanguage(QUrl(QStringLiteral("https://example.org/topic50.html"))), QUrl());
    }

    // Runs the application's event loop; keep it last.
    void closingTheGameWindowEndsTheProgramAndTheHelp()
    {
        QWidget game;
        game.show();
        ShowHelpContents();
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // A timer of zero fires once the event loop runs, so the window closes inside exec()
        // below. Closing it before exec() would end nothing.
        QTimer::singleShot(0, &game, &QWidget::close);
        // Only reached when the open help window keeps the program running.
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stillRunning.start(30000);

        // Zero means that closing the game window ended the loop; the timer above would have made
        // it 1. The help window, still open, must not hold the program, and it must be gone
        // afterwards.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(lastClosed.size(), 1);
        QCOMPARE(CurrentHelpWindow(), nullptr);
    }
};

// This main function creates a QApplication, which widgets need; the one without a GUI would not
// do.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
