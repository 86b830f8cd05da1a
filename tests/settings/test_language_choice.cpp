/*
 * Drives the program through its windows and checks that a language choice reaches the settings
 * store, the texts of open windows and the next start. Every test begins with no stored settings
 * or results and no locale variables, and ends by returning to Russian, because the current
 * language is state that all tests share. A typical test picks a language with ApplyLanguage or
 * the menu, calls Settle so that the widgets learn of it, and then compares visible texts.
 * ScriptedDialogs stands in for the player: it supplies the prompt's answers, shows modal dialogs
 * to a callback and records messages for the checks.
 */
#include "app/ClockLabel.h"
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "app/menu/LanguageMenu.h"
#include "board/view/BoardView.h"
#include "controls/GradBtn.h"
#include "endgame/master.h"
#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"
#include "platform/store/DataFolders.h"
#include "scores/best/ResultsLocation.h"
#include "scores/journal/Journal.h"
#include "scores/stats/StatsFile.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/util/RefusedWrites.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// QFETCH and addColumn carry Language inside a QVariant, which needs this declaration at global
// scope and before the first use.
Q_DECLARE_METATYPE(Language)

namespace {

// Where the language is kept in the settings. The tests write and read it directly, so both names
// must match those the program itself uses.
const QString Section = QStringLiteral("Pelmora");
const QString LanguageValue = QStringLiteral("Язык");

// Lets the language change that installing a translation posts reach the windows.
void Settle()
{
    // No event loop runs between two lines of a test, so posted events wait until something sends
    // them. Texts compared before this call may still be in the old language.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

LanguageMenu* LanguageMenuOf(TForm1& form)
{
    // The search is by type among the descendants of the help menu and gives null if there is
    // none, which theMenuStoresTheChoice checks before it uses the result.
    return form.N10->findChild<LanguageMenu*>();
}

// Starts a game on a solved shuffle, every step of it ColumnUp on column 1, and
// makes its first move, which the first move above column 1 undoes. The game's
// clock reads `now` (milliseconds), which the test moves by hand; it starts at
// the first move.
void StartGameWithOneMove(TForm1& form, const std::int64_t& now)
{
    // The lambda holds a reference, so a later assignment to the caller's variable is what the
    // clock reads next. The variable must outlive every such reading.
    form.Clock->SetTimeSource([&now] { return now; });
    // The scripted numbers must be in place before N2Click starts the game, or the shuffle would
    // not be the one that a single move above column 1 can finish.
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
    form.N2Click();
    PressBelowColumn(form, 1);
}

QString AxisTitle(QChart* chart, Qt::Orientation orientation)
{
    // Takes the first axis of the given direction. The chart must already have one, because
    // value(0) gives a null pointer for an empty list.
    return chart->axes(orientation).value(0)->titleText();
}

} // namespace

// Qt Test runs init before and cleanup after every data row, so rows do not see each other's
// settings or results. A slot whose name ends in _data fills the table for the test named without
// that ending.
class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A language stored by an earlier test would win over LANG and spoil the rows of
        // startLanguage that expect the system to decide.
        QDir(SettingsFolder()).removeRecursively();
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        QFile::remove(StatsFilePath());
        // This is the name under which a damaged statistics file is kept; statisticsInEnglish
        // produces one.
        QFile::remove(StatsFilePath() + QStringLiteral(".bad"));
        // The games live in the journal, which takes a statistics file in only once.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(JournalFilePath() + QLatin1String(suffix));
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both must be absent for the LANG
        // values set by the tests to have an effect.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANG");
    }

    void cleanup()
    {
        // helpAndResultsFollowTheLanguage leaves a help window open that is no local of the test,
        // so it is ended here before the next test starts.
        QuitHelp();
        // Tests such as theOpenWindowFollowsTheLanguage expect Russian texts from a new form
        // without choosing a language first, so the previous test's choice must not remain.
        ApplyLanguage(Language::Russian);
        Settle();
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<Language>("language");
        // With nothing stored the system decides: ru_RU gives Russian and en_US gives English. The
        // plain C locale names no language and gives Russian, so it must not be treated like a
        // foreign one.
        QTest::newRow("nothing stored, Russian system") << QString() << QByteArray("ru_RU.UTF-8") << Language::Russian;
        QTest::newRow("nothing stored, English system") << QString() << QByteArray("en_US.UTF-8") << Language::English;
        QTest::newRow("nothing stored, C system") << QString() << QByteArray("C") << Language::Russian;
        QTest::newRow("en over a Russian system")
            << QStringLiteral("en") << QByteArray("ru_RU.UTF-8") << Language::English;
        QTest::newRow("ru over a German system")
            << QStringLiteral("ru") << QByteArray("de_DE.UTF-8") << Language::Russian;
        // "fr" is neither of the two codes the menu stores, so it counts as no choice at all. The
        // system is then asked, and de_DE leads to English.
        QTest::newRow("unknown value follows the system")
            << QStringLiteral("fr") << QByteArray("de_DE.UTF-8") << Language::English;
    }

    void startLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, lang);
        QFETCH(Language, language);
        qputenv("LANG", lang);
        // For an empty column nothing is written, so those rows test a missing value and not a
        // stored empty one.
        if (!stored.isEmpty())
            RegWriteString(Section, LanguageValue, stored);
        QCOMPARE(StartLanguage(), language);
    }

    // The menu's choice is stored and outlives the program: the next start uses it
    // whatever the system says.
    void theMenuStoresTheChoice()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        LanguageMenu* menu = LanguageMenuOf(form);
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Язык / Language"));
        // The language menu has to stay the last entry of the help menu; an item appended after it
        // breaks this check.
        QCOMPARE(form.N10->actions().last(), menu->menuAction());

        // trigger() acts like a click and returns after the choice is stored and the language
        // switched, so both can be checked without Settle. Only the texts of windows need the
        // posted events.
        menu->EnglishItem->trigger();
        QCOMPARE(RegReadString(Section, LanguageValue, QString()), QStringLiteral("en"));
        QCOMPARE(CurrentLanguage(), Language::English);
        QVERIFY(menu->EnglishItem->isChecked());
        QVERIFY(!menu->RussianItem->isChecked());
        // The system is set against the stored choice, so StartLanguage can answer English only by
        // reading the store. The second half swaps the two languages.
        qputenv("LANG", "ru_RU.UTF-8");
        QCOMPARE(StartLanguage(), Language::English);

        menu->RussianItem->trigger();
        QCOMPARE(RegReadString(Section, LanguageValue, QString()), QStringLiteral("ru"));
        QCOMPARE(CurrentLanguage(), Language::Russian);
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(StartLanguage(), Language::Russian);
        // A choice that was stored without trouble must not bother the player with a message.
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A settings store that refuses the choice is reported, and the game speaks
    // the chosen language all the same until it ends.
    void aRefusedStoreStillSwitches()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        {
            // The refusal covers only this block, so the choice is made under it while the store
            // is read back afterwards under normal conditions.
            RefusedWrites refused(SettingsFolder());
            LanguageMenuOf(form)->EnglishItem->trigger();
        }
        Settle();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Pelmora"));
        QCOMPARE(CurrentLanguage(), Language::English);
        QCOMPARE(form.N1->title(), QStringLiteral("Game"));
        // Getting the default back shows that nothing was stored. The switch therefore holds for
        // this run only, and the next start asks the system again.
        QCOMPARE(RegReadString(Section, LanguageValue, QString()), QString());
    }

    // The open window follows the choice at once: menus, hints, caption and the
    // status text change language; the game, its board and its count do not.
    void theOpenWindowFollowsTheLanguage()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        std::int64_t now = 0;
        StartGameWithOneMove(form, now);
        // The clock started at 0 with the first move, so it has run 75,000 ms, which is 75 seconds
        // or 1:15.
        now = 75'000;
        // A press above column 1 would undo the first move and end the game; this one keeps it
        // running with two moves made.
        PressBelowColumn(form, 2);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 2"));
        // The label is made to read the time source now, since moving `now` by itself does not
        // change the text already shown.
        form.Clock->Refresh();
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:15"));
        // The board as it was before the switch, for the comparison that shows a change of
        // language does not touch the game.
        const BoardState before = form.State();

        LanguageMenuOf(form)->EnglishItem->trigger();
        Settle();
        QCOMPARE(form.windowTitle(), QStringLiteral("Pelmora"));
        QCOMPARE(form.N1->title(), QStringLiteral("Game"));
        QCOMPARE(form.N2->text(), QStringLiteral("Start"));
        QCOMPARE(form.N2->statusTip(), QStringLiteral("Start a new game"));
        QCOMPARE(form.N551->text(), QStringLiteral("5 x 5"));
        QCOMPARE(form.UndoItem->text(), QStringLiteral("Undo move"));
        QCOMPARE(form.RedoItem->statusTip(), QStringLiteral("Make the undone move again"));
        QCOMPARE(form.HintItem->text(), QStringLiteral("Hint"));
        QCOMPARE(form.AnimationItem->text(), QStringLiteral("Animation"));
        QCOMPARE(form.StatisticsItem->text(), QStringLiteral("Statistics"));
        // The keys are compared as key sequences and must be the same in both languages, although
        // the item texts beside them change.
        QVERIFY(form.UndoItem->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(form.HintItem->shortcut() == QKeySequence(Qt::Key_H));
        QCOMPARE(form.N7->title(), QStringLiteral("Picture"));
        QCOMPARE(form.N21->text(), QStringLiteral("\"Black shark\""));
        QCOMPARE(form.N10->title(), QStringLiteral("Help"));
        QCOMPARE(form.N18->statusTip(), QStringLiteral("Send your remarks and suggestions."));
        QCOMPARE(LanguageMenuOf(form)->EnglishItem->statusTip(), QStringLiteral("Show the game in English"));
        QCOMPARE(form.SimpleText(), QStringLiteral("Moves: 2"));
        QCOMPARE(form.Clock->text(), QStringLiteral("Time: 1:15"));
        QCOMPARE(form.State().Board, before.Board);
        QCOMPARE(form.State().MoveCount, 2);
        QVERIFY(form.State().InGame);
        QVERIFY(form.N2->shortcut() == QKeySequence(Qt::Key_F2));

        // A move made after the switch checks text that is newly composed in English, not just
        // text that the switch replaced.
        PressBelowColumn(form, 0);
        QCOMPARE(form.SimpleText(), QStringLiteral("Moves: 3"));

        LanguageMenuOf(form)->RussianItem->trigger();
        Settle();
        QCOMPARE(form.windowTitle(), QStringLiteral("Пельмора"));
        QCOMPARE(form.N1->title(), QStringLiteral("Игра"));
        // The Russian text has the Cyrillic letter between the numbers and the English one the
        // Latin x. They look alike but are different strings, so neither can be copied over the
        // other.
        QCOMPARE(form.N551->text(), QStringLiteral("5 х 5"));
        QCOMPARE(form.N10->title(), QStringLiteral("Помощь"));
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 3"));
        // `now` has not moved since the first check, so the time is the same and only the word
        // before it differs.
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:15"));
        QCOMPARE(form.AnimationItem->text(), QStringLiteral("Анимация"));
        QCOMPARE(form.State().MoveCount, 3);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void aStatusBarWithoutCountStaysEmpty()
    {
        TForm1 form;
        ApplyLanguage(Language::English);
        Settle();
        // No game was started, so there is no count to translate. A switch that rebuilt the text
        // from the move count regardless would show a count of 0 here.
        QCOMPARE(form.SimpleText(), QString());
    }

    // F1 opens the English page about the game window; an open help window and
    // an open results table follow a change of language.
    void helpAndResultsFollowTheLanguage()
    {
        ApplyLanguage(Language::English);
        Settle();
        ShowHelpTopic(50);
        HelpWindow* help = CurrentHelpWindow();
        // The page address is made of the language and the topic: topic 50 is en/topic50.html in
        // English, and topic50.html directly under help in Russian.
        QCOMPARE(help->currentPage(), QUrl(QStringLiteral("qrc:/help/en/topic50.html")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Help: Pelmora - The game window"));
        QCOMPARE(help->BackButton->text(), QStringLiteral("Back"));

        // This table is built while English is current, so its first caption tests construction;
        // the change to Russian below tests an object that already exists.
        TBestUser results;
        QCOMPARE(results.GradBtn23->Caption(), QStringLiteral("Close"));
        ApplyLanguage(Language::Russian);
        Settle();
        // The window must stay on topic 50 and load its Russian page, not go back to a start page.
        QCOMPARE(help->currentPage(), QUrl(QStringLiteral("qrc:/help/topic50.html")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Справка: Пельмора - Окно игры"));
        QCOMPARE(help->ContentsButton->text(), QStringLiteral("Содержание"));
        QCOMPARE(results.GradBtn23->Caption(), QStringLiteral("Закрыть"));
        QCOMPARE(results.ListView1->headerItem()->text(1), QStringLiteral("Игрок"));
    }

    // The whole end of a game in English: the message, the name box and the table.
    void theEndOfAGameInEnglish()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ApplyLanguage(Language::English);
        Settle();
        // The name known beforehand differs from the scripted answer, so finding Tessa in the
        // table proves that the prompt's answer was used.
        form.SetPlayerName(QStringLiteral("Bob"));
        std::int64_t now = 0;
        StartGameWithOneMove(form, now);
        // 83,000 ms are 83 seconds, which the closing message shows as 1:23.
        now = 83'000;

        // The answer has to be ready before the last move, because message, prompt and table all
        // run inside PressAboveColumn.
        dialogs.inputAnswers = {QStringLiteral("Tessa")};
        QStringList headers;
        QString button;
        QString player;
        // Called with the dialog at the point where a player would see it. The texts are copied
        // out here because the dialog need not exist any more once the move returns.
        dialogs.onModal = [&](QDialog& dialog) {
            // The cast is unchecked and relies on the results table being the only modal dialog at
            // the end of a game; the modalCount check below confirms the number.
            auto& best = static_cast<TBestUser&>(dialog);
            for (int column = 0; column < 3; ++column)
                headers.append(best.ListView1->headerItem()->text(column));
            button = best.GradBtn23->Caption();
            player = best.ListView1->topLevelItem(0)->text(1);
        };
        // Undoes the first move, so the picture is whole after 2 moves and the whole end of the
        // game runs before this call returns.
        PressAboveColumn(form, 1);

        QCOMPARE(dialogs.messages.size(), 1);
        // Lines of a message are separated by a bare \r, so the expected texts must use it instead
        // of \n.
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("The picture is whole after 2 moves!\rTime: 1:23"));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Pelmora"));
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.inputs[0].caption, QStringLiteral("Krombel"));
        QCOMPARE(dialogs.inputs[0].prompt, QStringLiteral("What is your name?"));
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(headers, (QStringList{QStringLiteral("Points"), QStringLiteral("Player"), QStringLiteral("Date")}));
        QCOMPARE(button, QStringLiteral("Close"));
        QCOMPARE(player, QStringLiteral("Tessa"));
    }

    // A game solved with a hint tells so in English too, and asks no name.
    void aHintedGameEndsInEnglish()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        ApplyLanguage(Language::English);
        Settle();
        std::int64_t now = 0;
        StartGameWithOneMove(form, now);
        now = 7'000;
        // The hint must be asked for before the last move, as it is what turns this into a game
        // whose result is not recorded.
        form.HintItem->trigger();
        // The first hint waits for the size's table: seconds in a sanitizer build
        // on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(form.PaintBox->Hint().has_value(), 30000);
        // One move away from the solved picture, the hint is the move that solves it. Making it
        // gives 2 moves in all, at 7,000 ms or 0:07.
        form.MakeMove(*form.PaintBox->Hint());

        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("The picture is whole after 2 moves!\rTime: 0:07\r"
                                "Hint used: the result is not recorded."));
        QVERIFY(dialogs.inputs.isEmpty());
    }

    // The end of a game's lines with a count read right for every number: the
    // Russian of the fewest moves takes the word's form for its count, the
    // game's own Russian sentence of the moves made stays word for word.
    void countsReadRightForTheirNumber_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("solved");
        QTest::addColumn<QString>("fewest");
        // The counts cover the Russian number rule: 1 and 21 take the first form, 2 and 22 the
        // second, 5 and 25 the third. 11 ends in 1 but still takes the third form, so looking at
        // the last digit alone would fail.
        const struct {
            int count;
            const char* russianMoves;
        } counts[] = {{1, "ход"}, {2, "хода"}, {5, "ходов"}, {11, "ходов"}, {21, "ход"}, {22, "хода"}, {25, "ходов"}};
        for (const auto& c : counts) {
            const QString n = QString::number(c.count);
            QTest::addRow("ru %d", c.count)
                << Language::Russian << c.count << QStringLiteral("Картинка собрана за %1 перемещений!").arg(n)
                << QStringLiteral("Можно было за %1 %2.").arg(n, QString::fromUtf8(c.russianMoves));
            // English has the singular for exactly 1, so 21 takes "moves" although Russian uses
            // the same form for 21 as for 1.
            const QString englishMoves = c.count == 1 ? QStringLiteral("move") : QStringLiteral("moves");
            QTest::addRow("en %d", c.count) << Language::English << c.count
                                            << QStringLiteral("The picture is whole after %1 %2!").arg(n, englishMoves)
                                            << QStringLiteral("It could be done in %1 %2.").arg(n, englishMoves);
        }
    }

    void countsReadRightForTheirNumber()
    {
        QFETCH(Language, language);
        QFETCH(int, count);
        QFETCH(QString, solved);
        QFETCH(QString, fewest);
        // Both lines are static and look up their text when called, so the language must be set
        // first, but no form and no Settle are needed.
        ApplyLanguage(language);
        QCOMPARE(TForm1::SolvedInLine(count), solved);
        QCOMPARE(TForm1::FewestMovesLine(count), fewest);
    }

    // The statistics window is built in the player's language: its title, table,
    // tabs, chart axes and button; a damaged statistics file is told in it too.
    void statisticsInEnglish()
    {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(StatsFilePath()).absolutePath());
        {
            // The inner block closes the file, so its content is on disk before the form exists. A
            // count that is not a number makes the file a damaged one.
            QFile damaged(StatsFilePath());
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("[3]\nStarted=many\n");
        }
        ScriptedDialogs dialogs;
        TForm1 form;
        ApplyLanguage(Language::English);
        Settle();
        QString title;
        QString table;
        QStringList tabs;
        QStringList axes;
        QString button;
        // The window comes from the statistics module: read through Qt's own types.
        dialogs.onModal = [&](QDialog& stats) {
            title = stats.windowTitle();
            // The window offers its table as plain text in a property: one line per row, with tabs
            // between the cells.
            table = stats.property("tableText").toString();
            const auto* tabWidget = stats.findChild<QTabWidget*>();
            for (int tab = 0; tab < tabWidget->count(); ++tab)
                tabs.append(tabWidget->tabText(tab));
            // The first two pages must themselves be chart views, moves first and time second. A
            // page that merely contained a chart would make the cast give null.
            QChart* moves = qobject_cast<QChartView*>(tabWidget->widget(0))->chart();
            QChart* time = qobject_cast<QChartView*>(tabWidget->widget(1))->chart();
            axes = QStringList{AxisTitle(moves, Qt::Horizontal), AxisTitle(moves, Qt::Vertical),
                               AxisTitle(time, Qt::Vertical)};
            button = stats.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->text();
        };
        // Returns after both the message about the damaged file and the modal window, so
        // everything captured above is filled in by the next line.
        form.StatisticsItem->trigger();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("The statistics file was damaged and has been kept as %1.\r"
                                "Your game statistics start afresh.")
                     .arg(QDir::toNativeSeparators(StatsFilePath() + QStringLiteral(".bad"))));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Pelmora"));
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(title, QStringLiteral("Statistics"));
        const QStringList lines = table.split(QLatin1Char('\n'));
        QCOMPARE(lines[0],
                 QStringLiteral("Board\tStarted\tSolved\tWith hints\tFewest moves\tAverage moves\t"
                                "Best time\tAverage time\tMoves, of 5 now / best\tMoves, of 12 now / best\t"
                                "Time, of 5 now / best\tTime, of 12 now / best"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("3 x 3\t")), qPrintable(lines[1]));
        QCOMPARE(tabs, (QStringList{QStringLiteral("Moves"), QStringLiteral("Time"), QStringLiteral("Games")}));
        QCOMPARE(axes, (QStringList{QStringLiteral("Date"), QStringLiteral("Moves"), QStringLiteral("Seconds")}));
        QCOMPARE(button, QStringLiteral("Close"));
    }

    // A settings file that cannot be read is told once, in the system's language:
    // choosing the language leaves it to the window that sets the file aside.
    void aDamagedSettingsFileIsToldOnce()
    {
        QDir().mkpath(SettingsFolder());
        {
            QFile store(SettingsFolder() + QStringLiteral("registry.reg"));
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n"
                        "\"\xc3\xd0\xf3\xed\xea\"=\"en\"\r\n");
        }
        // The language in the damaged file cannot be used, so the system's value has to decide,
        // and en_GB gives English.
        qputenv("LANG", "en_GB.UTF-8");
        // Must exist before the form: the message is raised while the form is being constructed.
        ScriptedDialogs dialogs;
        ApplyLanguage(StartLanguage());
        Settle();
        // StartLanguage has already met the damaged file here and kept silent. Were it to report
        // the file as well, the player would be told twice.
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(CurrentLanguage(), Language::English);

        TForm1 form;
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.startsWith(QStringLiteral("The settings file ")),
                 qPrintable(dialogs.messages[0].text));
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("registry.reg.bad;")));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Pelmora"));
        QCOMPARE(form.N1->title(), QStringLiteral("Game"));
    }

    void aNameOutsideTheCodePageIsAnnounced_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("Russian, Chinese letters")
            << Language::Russian << QStringLiteral("Ли 李雷") << QStringLiteral("Ли ??")
            << QStringLiteral("Некоторых букв имени нет в кодовой странице 1251,\r"
                              "в таблице лучших результатов вместо них будет \"?\":\rЛи ??");
        // The letter takes two UTF-16 units in a QString, yet must become a single question mark.
        // Replacing unit by unit would give two.
        QTest::newRow("English, a letter beyond the BMP")
            << Language::English << QStringLiteral("Zoe 𝒵") << QStringLiteral("Zoe ?")
            << QStringLiteral("Some letters of the name are not in code page 1251,\r"
                              "the best results will show \"?\" in their place:\rZoe ?");
        // The empty message column means that no warning is expected, as the whole name fits the
        // code page.
        QTest::newRow("Russian and Latin fit")
            << Language::English << QStringLiteral("Пётр Bob") << QStringLiteral("Пётр Bob") << QString();
    }

    // The name prompt's answer is checked against the results file's code page;
    // the player learns what will be stored, and the result is stored all the same.
    void aNameOutsideTheCodePageIsAnnounced()
    {
        QFETCH(Language, language);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TForm1 form;
        ApplyLanguage(language);
        Settle();
        const std::int64_t now = 0;
        StartGameWithOneMove(form, now);
        dialogs.inputAnswers = {name};
        QString storedName;
        dialogs.onModal = [&](QDialog& dialog) {
            storedName = static_cast<TBestUser&>(dialog).ListView1->topLevelItem(0)->text(1);
        };
        PressAboveColumn(form, 1);

        // The first message is always the one about the solved picture; the warning about the
        // name, if there is one, follows it.
        QCOMPARE(dialogs.messages.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty()) {
            QCOMPARE(dialogs.messages[1].text, message);
            QCOMPARE(dialogs.messages[1].icon, MsgIcon::Warning);
            QCOMPARE(dialogs.messages[1].buttons, MsgButtons::Ok);
        }
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(storedName, stored);
        // The table holds the name with question marks, but the form keeps it as it was typed.
        QCOMPARE(form.PlayerName(), name);
    }

    // Qt's own buttons speak Russian with the game (Debian's Qt translations).
    void qtButtonsFollowTheLanguage()
    {
        ApplyLanguage(Language::Russian);
        QMessageBox russian;
        russian.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // An English "Yes" under the Russian choice means that Qt's translation files are absent,
        // which is no failure of the program. QSKIP leaves the test, so the English half is not
        // run either.
        if (russian.button(QMessageBox::Yes)->text().contains(QLatin1String("Yes")))
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        QVERIFY2(russian.button(QMessageBox::Yes)->text().contains(QStringLiteral("Да")),
                 qPrintable(russian.button(QMessageBox::Yes)->text()));
        QVERIFY(russian.button(QMessageBox::No)->text().contains(QStringLiteral("Нет")));

        ApplyLanguage(Language::English);
        QMessageBox english;
        english.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Button texts may carry an & that marks the access key, so it is removed before the exact
        // comparison.
        QCOMPARE(english.button(QMessageBox::Ok)->text().remove(u'&'), QStringLiteral("OK"));
        QCOMPARE(english.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"));
    }
};

int main(int argc, char* argv[])
{
    // The tests run inside the program's own application class instead of the one QTEST_MAIN would
    // create. It has to exist before any widget is made.
    PelmoraApplication app(argc, argv);
    TestLanguageChoice test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_language_choice.moc"
