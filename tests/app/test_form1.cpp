/*
 * Plays the main window as a user would and checks the result in four places: the board state, the
 * marks and texts on screen, the values in the settings file, and the boxes and dialogs raised on
 * the way. A typical test seeds the settings, sets up scripted dialogs and then the window, starts
 * a game on a scripted shuffle, sends presses or menu commands and compares. The settings live on
 * disk and are shared by the tests, so init() wipes them first; tests that finish a game also
 * delete the results file themselves. Errors raised in event handlers are expected to end in a
 * recorded error box, which is why several commands are sent through the event loop.
 */
#include "app/ClockLabel.h"
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "board/view/BoardView.h"
#include "endgame/master.h"
#include "history/GameJournal.h"
#include "pictures/PictureDialog.h"
#include "pictures/PictureFileChoices.h"
#include "platform/AppError.h"
#include "platform/Modules.h"
#include "platform/ShellLaunch.h"
#include "platform/help/HelpPages.h"
#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"
#include "platform/store/DataFolders.h"
#include "scores/best/ResultsFile.h"
#include "scores/best/ResultsLocation.h"
#include "settings/Settings.h"
#include "settings/WebLinks.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestFiles.h"
#include "tests/util/RefusedWrites.h"
#include "util/TextUtils.h"

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString StorePath()
{
    // SettingsFolder() is joined without a separator, here and for the damaged copies further
    // down, so it has to end in one.
    return SettingsFolder() + QStringLiteral("registry.reg");
}

// Writes the settings as raw text, which lets a test store what the RegWrite functions would not
// produce: a value of the wrong type, blanks in a number, gaps in a list. `body` is a run of
// "name"="value" lines in UTF-8, each ended by CR LF, all landing in the one section opened here.
// It has to run before the window is created, because the window reads its settings while it is
// constructed.
void WriteStore(const QByteArray& body)
{
    // init() has removed the folder, and QFile does not create missing folders when it opens a
    // file.
    QDir().mkpath(SettingsFolder());
    QFile file(StorePath());
    // In a helper a failed QVERIFY leaves only the helper. The failure is recorded, but the
    // calling test runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n" + body);
}

// Keeps the order of `items`, so comparing the result with a list of one item proves two things at
// once: that item is marked, and no other is.
QList<QAction*> Checked(const QList<QAction*>& items)
{
    QList<QAction*> checked;
    for (QAction* item : items)
        if (item->isChecked())
            checked.append(item);
    return checked;
}

bool BoardIsSolved(const TForm1& form)
{
    return form.State().IsSolved();
}

// Starts a game on a known shuffle and makes one counted move in it.
void StartGameWithOneMove(TForm1& form)
{
    // A shuffle takes 90 draws, three for each of its thirty steps, and the script starts over
    // when it runs out. These six numbers are therefore gone through fifteen times, which gives
    // the same board in every run.
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{5, 0, 0, 2, 0, 1}));
    form.N2Click();
    PressAboveColumn(form, 2);
}

// A one-colour picture file of that size and format in `folder`.
QString SavePicture(const QTemporaryDir& folder, const QString& name, QSize size, const char* format)
{
    // The picture lives as long as `folder` does: QTemporaryDir deletes it with everything inside
    // when it goes out of scope. A failed save ends the program through qFatal, since QVERIFY
    // returns without a value and cannot be used in a function that has to return one.
    const QString path = folder.filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Drags `urls` onto the window and drops them there, as a file manager does.
// Returns whether the window accepted the drag and the drop.
bool DropOn(TForm1& form, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF middle = QRectF(form.rect()).center();
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // True says only that the window took the drag and the drop. The question and the loading come
    // later, from the event loop, so callers wait for them or run the loop before they look at the
    // result.
    return enter.isAccepted() && drop.isAccepted();
}

// A PNG file cut off halfway: its header reads, its pixels do not.
QString SaveDamagedPng(const QTemporaryDir& folder, const QString& name)
{
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is encoded in memory first, because its full length must be known before the
    // file can be cut in half.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString path = folder.filePath(name);
    WriteFile(path, bytes.left(bytes.size() / 2));
    return path;
}

// The stored value of each place of the recent list, "" for an empty one.
QStringList StoredRecentPlaces()
{
    // Reads the settings file rather than the window's list, so it shows what the next start would
    // find. The five names are "Последний1" to "Последний5", and a place that is missing reads the
    // same as one stored empty.
    QStringList places;
    for (int place = 1; place <= 5; ++place)
        places.append(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Последний%1").arg(place), QString()));
    return places;
}

// The list, most recent first, as the five places of the settings file hold it.
QStringList PaddedToFivePlaces(QStringList list)
{
    // Gives a short list the shape StoredRecentPlaces() returns: two files become two paths and
    // three empty strings. Comparing against that proves that places no longer in use were emptied
    // and not left with old paths in them.
    while (list.size() < 5)
        list.append(QString());
    return list;
}

// The recent-picture menu item that opens `file`.
QAction* RecentItem(const TForm1& form, const QString& file)
{
    // Finds the item by the path kept in its data, not by its text, which has only a number and
    // the bare file name. Hidden items are searched too. With no match there is nothing sensible
    // to trigger, so the run is stopped instead of handing back a null pointer.
    for (QAction* item : form.PictureFiles()->Items()) {
        if (item->data().toString() == file)
            return item;
    }
    qFatal("%s is not in the recent list", qPrintable(file));
}

// The files the recent menu offers, most recent first.
QStringList RecentMenuFiles(const TForm1& form)
{
    // Counts only visible items, and takes the path from the status tip, the text the player sees,
    // where RecentItem() goes by the item's data.
    QStringList files;
    for (const QAction* item : form.PictureFiles()->Items()) {
        if (item->isVisible())
            files.append(item->statusTip());
    }
    return files;
}

// Unlike RecentMenuFiles() this keeps hidden items, so a comparison with four texts also proves
// that there is no fifth item left over.
QStringList RecentTexts(const TForm1& form)
{
    QStringList texts;
    for (const QAction* item : form.PictureFiles()->Items())
        texts.append(item->text());
    return texts;
}

// A game whose shuffle leaves the board solved (every step shifts column 1 up,
// thirty times): a press below column 1 is its first move, one above it solves.
void StartSolvedShuffle(TForm1& form)
{
    // A column of n tiles shifted one place at a time is back where it began after n shifts.
    // Thirty shifts undo themselves on a board of 3 (ten rounds) and of 5 (six rounds), the two
    // sizes this is used with, but not on a board of 4, where two shifts would be left over.
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
    form.N2Click();
}

// The game's clock on a time source the test moves by hand.
struct HandClock {
    // Stands in for real time, so that a test can let an hour pass at once and know the exact
    // millisecond. What the tests compare are differences from the starting value.
    std::int64_t now = 1'000'000;
    explicit HandClock(TForm1& form)
    {
        // The lambda holds the address of this object, so a copied or moved HandClock would
        // advance a `now` that the window never reads.
        form.Clock->SetTimeSource([this] { return now; });
    }
    void Advance(TForm1& form, std::int64_t ms)
    {
        // Refresh() makes the label follow at once. A test that wants to see the label change by
        // its own timer moves `now` directly instead.
        now += ms;
        form.Clock->Refresh();
    }
};

// The best-results table closes at once; the name box keeps the name.
void EndOfGameAnswers(ScriptedDialogs& dialogs)
{
    // An answer of nullopt is the name box cancelled, which is different from an empty name
    // confirmed; solvingEndsTheGame() shows both.
    dialogs.inputAnswers = {std::nullopt};
}

} // namespace

// Qt Test calls init() before every test function and again before every row of its data. A slot
// whose name ends in _data supplies the rows for the slot of the same name without that ending,
// and QFETCH picks the columns by name.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Cleaning before a test instead of after it also removes what an interrupted run left behind.
    // The best-results file beside the program is in neither folder, so tests that finish a game
    // take care of it themselves.
    void init()
    {
        QDir(SettingsFolder()).removeRecursively();
        QDir(WindowsFolder()).removeRecursively();
    }

    // The settings folder does not exist here, so what is checked are the built-in defaults. The
    // size of the paint area is the picture plus one pixel for each tile along the side plus 44:
    // 288 + 3 + 44 = 335 wide and 272 + 3 + 44 = 319 high.
    void firstRunUsesDefaults()
    {
        // Declared before the window in the tests that use both: start-up can already raise an
        // error box from the constructor, and that box has to be recorded. Being declared first,
        // it is also destroyed after the window.
        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N331});
        QCOMPARE(form.PictureDialogFolder(), QStringLiteral("c:"));
        QCOMPARE(form.State().BoardSize, 3);
        QVERIFY(!form.State().InGame);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(BoardIsSolved(form));
        // Picture 3 is 288 × 272: the paint area of the 3 × 3 board.
        QCOMPARE(form.PaintBox->size(), QSize(335, 319));
        QCOMPARE(form.PaintBox->pos(), QPoint(5, 5));
        // The classic window of this board leaves a client area 344 wide.
        QVERIFY(ShowOnScreen(form));
        QCOMPARE(form.width(), 344);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void menuTextsAndShortcuts()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(form.N1->title(), QStringLiteral("Игра"));
        QCOMPARE(form.N2->text(), QStringLiteral("Старт"));
        QCOMPARE(form.N2->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(form.N2->statusTip(), QStringLiteral("Начать новую игру"));
        QCOMPARE(form.N6->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(form.N771->text(), QStringLiteral("7 х 7"));
        // The number in an item's data is the one its choice stands for in the settings: the side
        // of the board for a level, the picture's number for a picture. 99 is the picture loaded
        // from a file, as storedSettingsAreUsed() stores it.
        QCOMPARE(form.N771->data().toInt(), 7);
        QCOMPARE(form.N21->text(), QStringLiteral("\"Черная акула\""));
        QCOMPARE(form.N8->data().toInt(), 99);
        QCOMPARE(form.N8->statusTip(), QStringLiteral("Загрузка нового изображения из внешнего файла"));
        QCOMPARE(form.N17->text(), QStringLiteral("Домашняя страница"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Пельмора"));
    }

    // The picture number 99 makes the path under "Файл" count; with a built-in number the path may
    // stay stored without being used, as pictureChoices() shows after a cancelled dialog.
    void storedSettingsAreUsed()
    {
        QTemporaryDir dir;
        const QString picture = SavePicture(dir, QStringLiteral("p.bmp"), QSize(90, 60), "BMP");
        RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 99);
        RegWriteString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), picture);
        // A number written this way is accepted at start-up, whereas the same 5 stored as a dword
        // is refused as the wrong type, as a row of startUpRecovers() shows.
        RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), 5);

        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N551});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(90, 60));
        // The same sum as for the default board, now with five tiles along the side: 90 + 5 + 44 =
        // 139 and 60 + 5 + 44 = 109.
        QCOMPARE(form.PaintBox->size(), QSize(90 + 5 + 44, 60 + 5 + 44));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void startUpRecovers_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<int>("level");
        // An empty text means that no box may appear. A text with an apostrophe in it is compared
        // with the box word for word. "picture" and "file" are only labels: they ask for an error
        // box of any wording and for the built-in picture as the fallback.
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("levelMarked");
        QTest::newRow("picture 7") << QByteArray("\"Рисунок\"=\"7\"\r\n") << 3 << "picture" << true;
        QTest::newRow("missing file") << QByteArray("\"Рисунок\"=\"99\"\r\n\"Файл\"=\"/nowhere/x.bmp\"\r\n") << 3
                                      << "file" << true;
        QTest::newRow("number-typed level")
            << QByteArray("\"Уровень\"=dword:00000005\r\n") << 3 << "Invalid data type for 'Уровень'" << true;
        QTest::newRow("level 0") << QByteArray("\"Уровень\"=\"0\"\r\n") << 3 << "" << true;
        QTest::newRow("level 15") << QByteArray("\"Уровень\"=\"15\"\r\n") << 3 << "" << true;
        // 12 is accepted as a board size although the menu has no item for it, so the game runs on
        // a 12 × 12 board with no level marked. 0 and 15 above fall back to 3 without a word.
        QTest::newRow("level 12") << QByteArray("\"Уровень\"=\"12\"\r\n") << 12 << "" << false;
        // A number has to be read to its end: the trailing letter makes the whole value unusable
        // and the default of 3 applies. A blank in front, as in the next row, does no harm.
        QTest::newRow("level 5x") << QByteArray("\"Уровень\"=\"5x\"\r\n") << 3 << "" << true;
        QTest::newRow("level blank 5") << QByteArray("\"Уровень\"=\" 5\"\r\n") << 5 << "" << true;
    }

    void startUpRecovers()
    {
        QFETCH(QByteArray, store);
        QFETCH(int, level);
        QFETCH(QString, error);
        QFETCH(bool, levelMarked);
        WriteStore(store);

        ScriptedDialogs dialogs;
        TForm1 form;
        if (error.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            // Each row damages one setting, so exactly one box is expected, already recorded by
            // the time the constructor returns.
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Пельмора"));
            QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
            if (error.contains(QLatin1Char('\'')))
                QCOMPARE(dialogs.messages[0].text, error);
        }
        QCOMPARE(form.State().BoardSize, level);
        QCOMPARE(Checked(form.LevelItems()).size(), levelMarked ? 1 : 0);
        // Cells are numbered from 0, so the last one is the side squared less one: 8 for a board
        // of 3 and 143 for a board of 12.
        QCOMPARE(form.State().LastCell, level * level - 1);
        QVERIFY(BoardIsSolved(form));
        QVERIFY(!form.PaintBox->Picture().isNull());
        // The last tile exists only if the picture was cut for the board size finally chosen, so
        // this catches a fallback that changed the size without cutting the picture again.
        QCOMPARE(form.PaintBox->Tile(form.State().LastCell).isNull(), false);
        if (error == QLatin1String("picture") || error == QLatin1String("file"))
            QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
    }

    void startShufflesAndCounts()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        auto random = std::make_unique<ScriptedRandom>(QList<int>{2, 1, 0, 5, 2, 2, 9, 0, 1});
        // The window takes ownership of the source, and this plain pointer stays good for as long
        // as the window keeps it. It is needed to read the counters after the move.
        ScriptedRandom* draws = random.get();
        form.SetRandomSource(std::move(random));
        // A leftover count is planted, so that the zero checked after the start proves a reset and
        // not just a fresh window.
        form.State().MoveCount = 17;
        form.N2Click();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 0);
        // Thirty steps of three draws each. The nine scripted numbers are used ten times over, and
        // the generator is seeded anew once for each start.
        QCOMPARE(draws->draws, 90);
        QCOMPARE(draws->reseeds, 1);

        const QString before = form.SimpleText();
        PressAboveColumn(form, 1);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
        QVERIFY(before != form.SimpleText());
        // A press on a tile is no move.
        form.PaintBox1MouseDown(Qt::LeftButton, 150, 150);
        QCOMPARE(form.State().MoveCount, 1);
    }

    // The board can be played with before any game is started: a press shifts tiles, but no move
    // is counted and the status line stays empty.
    void movesOutsideAGameCountNothing()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        const QPoint press = AboveColumn(form, 0);
        form.PaintBox1MouseDown(Qt::RightButton, press.x(), press.y());
        // On a board of 3 the first cell of the second row has the number 3. The column moved up
        // one place, so that tile now lies in cell 0, and the right button did it as well as the
        // left does elsewhere.
        QCOMPARE(form.State().Board[0], 3);
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(form.SimpleText(), QString());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A cancelled box and an empty name confirmed must stay apart. Cancelling keeps the name that
    // was proposed, while confirming an empty text replaces it with an empty name.
    void solvingEndsTheGame_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("Bob");
        QTest::newRow("confirmed empty") << std::optional<QString>(QString()) << QString();
        QTest::newRow("confirmed with a name")
            << std::optional<QString>(QStringLiteral("Аня")) << QStringLiteral("Аня");
    }

    void solvingEndsTheGame()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, name);
        // A result left by an earlier game could take the first row of the table, which is
        // compared below.
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        // The blanks, the tab and the line end around the name are cut off: the name box later
        // proposes the bare word.
        form.SetPlayerName(QStringLiteral(" \tBob \n"));
        // Every shuffle step is ColumnUp on column 1: 30 of them leave the board
        // solved, and the game still starts; its first counted move unsolves it.
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
        form.N2Click();
        QVERIFY(BoardIsSolved(form));
        QVERIFY(form.State().InGame);
        // This press takes the solved board apart and the opposite press further down puts it
        // together again, so the game ends after exactly two counted moves.
        PressBelowColumn(form, 1);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);

        // Set only now, just before the press that solves the board, which is when the name is
        // asked for.
        dialogs.inputAnswers = {answer};
        QString heading;
        QList<QStringList> rows;
        // Called while the results window is up. Its texts are copied out here, because the window
        // and its rows cannot be counted on after the press returns. The cast relies on the
        // results table being the only modal window of this test, which the modal count checked
        // below confirms.
        dialogs.onModal = [&](QDialog& dialog) {
            auto& best = static_cast<TBestUser&>(dialog);
            heading = best.Label2->text();
            for (int i = 0; i < best.ListView1->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = best.ListView1->topLevelItem(i);
                rows.append({row->text(0), row->text(1)});
            }
        };
        PressAboveColumn(form, 1);

        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 1);
        // Only the first line is compared. What follows the carriage return is the time, and this
        // test runs on the real clock.
        QCOMPARE(dialogs.messages[0].text.split(QLatin1Char('\r')).first(),
                 QStringLiteral("Картинка собрана за 2 перемещений!"));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Information);
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(dialogs.inputs[0].caption, QStringLiteral("Кромбель"));
        QCOMPARE(dialogs.inputs[0].prompt, QStringLiteral("Как тебя зовут?"));
        QCOMPARE(dialogs.inputs[0].defaultText, QStringLiteral("Bob"));
        QCOMPARE(dialogs.inputs[0].maxLength, 255);
        QCOMPARE(form.PlayerName(), name);
        QCOMPARE(dialogs.modalCount, 1);
        QCOMPARE(heading, QStringLiteral("3 X 3"));
        // The number of moves is shown filled up to six digits, so 2 becomes 000002. value(0)
        // yields an empty row if the table is empty, which makes the comparison fail instead of
        // stopping the program.
        QCOMPARE(rows.value(0), (QStringList{QStringLiteral("000002"), name}));
        QCOMPARE(form.State().MoveCount, 0);

        // After the game presses shift but count nothing.
        PressAboveColumn(form, 1);
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(!BoardIsSolved(form));
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    // A read-only results file beside the program stays the file of the player's
    // results: the refused write is reported, the file is left as it was and the
    // game goes on.
    void readOnlyResultsFileIsReported()
    {
        const QString path = BestResultsPath(QStringLiteral("pelmora.ini"));
        QCOMPARE(path, ProgramFolder() + QStringLiteral("pelmora.ini"));
        // Ten places hold 10 to 19, and the game below is solved in 2 moves. The new result
        // therefore belongs in the table, and a write to the protected file has to be attempted.
        QList<ResultPlace> ten;
        for (int place = 0; place < 10; ++place)
            ten.append(NewResultPlace(QString::number(10 + place), QStringLiteral("Игрок %1").arg(place),
                                      QDate(2026, 1, 1 + place)));
        WriteResultPlaces(path, "3", ten);
        const QByteArray kept = ReadFile(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
        form.N2Click();
        // Clicks are sent as real mouse events here, so an error thrown while one is handled
        // passes through the application and ends in the error box, not in this test.
        QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, BelowColumn(form, 1));
        dialogs.inputAnswers = {QStringLiteral("Аня")};
        {
            // Root may write whatever the file's mode; a full disk refuses it instead.
            std::optional<RefusedWrites> refused;
            if (::geteuid() == 0)
                refused.emplace(QDir(ProgramFolder()).absolutePath());
            QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, AboveColumn(form, 1));
        }

        // On a full disk the statistics are refused as well; the results file's
        // refusal is told once whatever else is.
        const QString refusal = QStringLiteral("Unable to write to ") + path + QLatin1Char('.');
        const auto told = std::find_if(dialogs.messages.begin(), dialogs.messages.end(),
                                       [&](const auto& message) { return message.text == refusal; });
        QVERIFY(told != dialogs.messages.end());
        QCOMPARE(told->icon, MsgIcon::Error);
        QCOMPARE(std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                               [&](const auto& message) { return message.text == refusal; }),
                 1);
        // The number of boxes depends on whether the statistics were refused as well, so the later
        // check compares with this count and not with a fixed one.
        const qsizetype shown = dialogs.messages.size();
        QCOMPARE(ReadFile(path), kept);
        // The refused result must not be diverted into a second results file in the Windows
        // folder, where it would be split from the player's other results.
        QVERIFY(QFileInfo::exists(WindowsFolder() + QStringLiteral("pelmora.ini")) == false);
        QVERIFY(!form.State().InGame);

        form.N2Click();
        QVERIFY(form.State().InGame);
        QTest::mouseClick(form.PaintBox, Qt::LeftButton, {}, BelowColumn(form, 1));
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(dialogs.messages.size(), shown);
        // The right to write is given back first, since some systems refuse to delete a file that
        // is marked read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
    }

    // Follows the label through its whole cycle: blank before any game, 0:00 from the start,
    // running from the first counted move, frozen by the solve and set back by the next start.
    void clockRunsFromTheFirstCountedMoveToTheSolve()
    {
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        QCOMPARE(form.Clock->text(), QString());
        // Outside a game presses start nothing.
        PressAboveColumn(form, 0);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QString());

        StartSolvedShuffle(form);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:00"));
        // Seven seconds pass between the start and the first move and must not show up: thinking
        // before the first move costs the player nothing.
        clock.Advance(form, 7'000);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:00"));

        PressBelowColumn(form, 1);
        QVERIFY(form.Clock->IsRunning());
        // Parts of a second are cut off, not rounded. 59,999 ms still show as 0:59, and one
        // millisecond more makes the full minute.
        clock.Advance(form, 59'999);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:59"));
        clock.Advance(form, 1);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:00"));
        // One minute plus an hour and five seconds is 3,665,000 ms. From the first full hour on,
        // the label has an hours field and the minutes take two digits: 1:01:05.
        clock.Advance(form, 3'600'000 + 5'000);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:01:05"));

        EndOfGameAnswers(dialogs);
        PressAboveColumn(form, 1);
        QVERIFY(!form.State().InGame);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(dialogs.messages.size(), 1);
        // The message and the label show the same time, so the moment that ends the game is taken
        // once for both. A bare carriage return separates the lines of the box.
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Картинка собрана за 2 перемещений!\rВремя: 1:01:05"));
        // The solved game's time stays shown until the next game.
        clock.Advance(form, 10'000);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:01:05"));
        StartSolvedShuffle(form);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:00"));
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    void clockFollowsItsTimeByItself()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        StartSolvedShuffle(form);
        PressBelowColumn(form, 1);
        // One millisecond before the second changes: the next tick is due at once.
        clock.Advance(form, 1'999);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:01"));
        // `now` is moved without a Refresh(), so only the clock's own timer can change the label.
        // The wait is limited to 500 ms: a clock that ticked once a second without regard to the
        // time already shown could miss it, while one that aims its tick at the next full second
        // has 1 ms to go.
        clock.now += 1;
        QTRY_COMPARE_WITH_TIMEOUT(form.Clock->text(), QStringLiteral("Время: 0:02"), 500);
    }

    void leavingAGameClearsTheClock_data()
    {
        // The number selects a branch of the switch in the test. From 3 on the new picture cannot
        // be loaded, and the test then expects an error box as well.
        QTest::addColumn<int>("command");
        QTest::newRow("stop") << 0;
        QTest::newRow("level") << 1;
        QTest::newRow("picture") << 2;
        QTest::newRow("recent picture gone since") << 3;
        QTest::newRow("damaged picture dropped") << 4;
    }

    // Every command that ends a game stops its clock, a picture that does not
    // load included.
    void leavingAGameClearsTheClock()
    {
        QFETCH(int, command);
        QTemporaryDir dir;
        // Only the path exists, never the file. The recent menu offers it all the same, since
        // entries are not checked against the disk when the list is read.
        const QString gone = dir.filePath(QStringLiteral("gone.png"));
        const QString damaged = SaveDamagedPng(dir, QStringLiteral("damaged.png"));
        WriteStore("\"Последний1\"=\"" + gone.toUtf8() + "\"\r\n");
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        StartSolvedShuffle(form);
        PressBelowColumn(form, 1);
        const auto board = form.State().Board;
        clock.Advance(form, 2'000);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:02"));

        // Answers the question whether to leave the unfinished game. With "no" the game and its
        // clock would simply go on.
        dialogs.messageAnswers = {MsgResult::Yes};
        switch (command) {
        case 0:
            form.N3->trigger();
            break;
        case 1:
            form.N441->trigger();
            break;
        case 2:
            form.N21->trigger();
            break;
        case 3:
            RecentItem(form, gone)->trigger();
            break;
        default:
            QVERIFY(DropOn(form, {QUrl::fromLocalFile(damaged)}));
            // The drop is worked off from the event loop after DropOn() has returned, so both
            // boxes are waited for. The triggered menu items have done all their work when
            // trigger() returns.
            QTRY_COMPARE(dialogs.messages.size(), 2);
            break;
        }
        QVERIFY(!form.State().InGame);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QString());
        // The game is given up when the player says yes, before the picture is read. A picture
        // that then fails to load does not bring the game back, but the board keeps the position
        // it had.
        if (command >= 3) {
            // The picture's error after the question; the mark on the chosen
            // item and the old picture and board stay.
            QCOMPARE(dialogs.messages.size(), 2);
            QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
            QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
            QCOMPARE(form.PaintBox->Picture().size(), QSize(288, 272));
            QCOMPARE(form.State().Board, board);
        }
        // Time keeps passing after the game has been left, and the label must stay blank: a timer
        // still running would write the time into it again.
        clock.Advance(form, 2'000);
        QCOMPARE(form.Clock->text(), QString());
        // A later press outside a game leaves it blank.
        PressAboveColumn(form, 0);
        clock.Advance(form, 2'000);
        QCOMPARE(form.Clock->text(), QString());
    }

    void gamesAreRecordedInTheStatistics()
    {
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        QCOMPARE(form.StatisticsItem->text(), QStringLiteral("Статистика"));
        QVERIFY(form.N1->actions().contains(form.StatisticsItem));

        // A start declined is no start.
        StartSolvedShuffle(form);
        PressBelowColumn(form, 1);
        dialogs.messageAnswers = {MsgResult::No};
        form.N2->trigger();
        // One start, no finished game: the restart that was declined has not been counted, nor has
        // the running game been dropped from the record.
        QCOMPARE(form.Journal()->Statistics(), (StatsRecords{{3, SizeRecord{1, {}}}}));

        // The record keeps whole seconds: 83,400 ms become 83, which the statistics window shows
        // as 1:23.
        clock.Advance(form, 83'400);
        EndOfGameAnswers(dialogs);
        // One second is taken off, so that a finishing time cut to whole seconds still passes the
        // comparison below.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        PressAboveColumn(form, 1);
        const StatsRecords records = form.Journal()->Statistics();
        QCOMPARE(records.size(), size_t(1));
        const SizeRecord& three = records.at(3);
        QCOMPARE(three.started, 1);
        QCOMPARE(three.games.size(), 1);
        QCOMPARE(three.games[0].moves, 2);
        QCOMPARE(three.games[0].seconds, std::int64_t(83));
        QVERIFY(!three.games[0].hint);
        QVERIFY(three.games[0].solvedAt >= before);
        // The end is the start and the game's time on the steady clock, here the hand clock's.
        QVERIFY(three.games[0].solvedAt <= QDateTime::currentDateTimeUtc().addMSecs(83'400));

        // "Статистика" shows that record, the board's size selected.
        form.N551->trigger();
        StartSolvedShuffle(form);
        QString table;
        int selected = 0;
        // The window comes from the statistics module; F1 in it opens its topic of
        // the game's own help.
        QUrl helpPage;
        dialogs.onModal = [&](QDialog& window) {
            // The window's class lives in a module loaded at run time, so its contents are read
            // through properties looked up by name and not through the class itself.
            table = window.property("tableText").toString();
            selected = window.property("selectedSize").toInt();
            // The window is shown here by hand, because the key press needs a window that is
            // really on screen, and it is hidden again before the callback returns.
            window.show();
            // A failure here leaves only this lambda. The help page then stays empty, and the
            // comparison after the command fails as well.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::keyClick(&window, Qt::Key_F1);
            if (CurrentHelpWindow())
                helpPage = CurrentHelpWindow()->currentPage();
            window.hide();
        };
        form.StatisticsItem->trigger();
        // The first of the two modal windows was the best-results table at the end of the solved
        // game, shown before this callback was set.
        QCOMPARE(dialogs.modalCount, 2);
        QCOMPARE(selected, 5);
        // A row is one line with its fields parted by tabs. With a single solved game the paired
        // fields agree: 2 and 2 moves, 1:23 and 1:23. The row for 5 has a start but no solve, so
        // its fields stop short of any times.
        QVERIFY2(table.contains(QStringLiteral("3 х 3\t1\t1\t0\t2\t2\t1:23\t1:23")), qPrintable(table));
        QVERIFY2(table.contains(QStringLiteral("5 х 5\t1\t0\t0\t")), qPrintable(table));
        QCOMPARE(helpPage, HelpTopicUrl(120));
        // Closes the help again, so that its window does not stay open into the following tests.
        QuitHelp();
        // The game goes on untouched.
        QVERIFY(form.State().InGame);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    // Without its module the statistics window cannot open: the error box names
    // the missing file, and the game plays on.
    void aMissingStatisticsModuleIsTold()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        StartGameWithOneMove(form);
        const QTemporaryDir empty;
        // The folder is real but has nothing in it, so the search for the module fails in the same
        // way as in an installation with the file deleted.
        SetModuleFoldersForTests({empty.path()});
        form.StatisticsItem->trigger();
        // Put back before the first check: a failed check leaves the function at once, and the
        // later tests would go on searching the empty folder.
        SetModuleFoldersForTests({});
#ifdef Q_OS_WIN
        const QString file = QStringLiteral("pelmora_statistics.dll");
#else
        const QString file = QStringLiteral("pelmora_statistics.so");
#endif
        QCOMPARE(dialogs.modalCount, 0);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Не найдена часть игры, файл %1. Переустановите игру.").arg(file));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
    }

    void questionsDuringAGame_data()
    {
        // The number is handed to LeaveTheGame(), which picks the command. 0 has to stay the start
        // command, since the test expects a running game afterwards only for that one.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("start") << 0 << QStringLiteral("Вы хотите начать игру заново?");
        QTest::newRow("stop") << 1 << QStringLiteral("Вы хотите прервать игру ?");
        QTest::newRow("level") << 2 << QStringLiteral("Вы хотите начать другую игру ?");
        QTest::newRow("picture") << 3 << QStringLiteral("Вы хотите начать игру с другим рисунком?");
    }

    void questionsDuringAGame()
    {
        QFETCH(int, command);
        QFETCH(QString, secondLine);
        ScriptedDialogs dialogs;
        TForm1 form;
        StartGameWithOneMove(form);
        const auto board = form.State().Board;
        const QString status = form.SimpleText();

        // The same command is given twice, first answered with "no" and then with "yes", so the
        // second run also shows that a refusal left the command usable.
        auto run = [&] { LeaveTheGame(form, command); };
        dialogs.messageAnswers = {MsgResult::No};
        run();
        QCOMPARE(dialogs.messages.size(), 1);
        // A reference into the list of recorded boxes. It is not used after the second run, which
        // adds another box and may move the list in memory.
        const auto& question = dialogs.messages[0];
        QCOMPARE(question.text, QStringLiteral("Игра не закончена,\r") + secondLine);
        QCOMPARE(question.caption, QStringLiteral("Пельмора"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.defaultButton, MsgResult::No);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.State().Board, board);
        QCOMPARE(form.SimpleText(), status);
        // A checkable menu item marks itself as soon as it is chosen, before the question appears.
        // After a "no" the mark has to be moved back to the item in use, or the menu would show a
        // board that was never set up.
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N331});
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});

        dialogs.messageAnswers = {MsgResult::Yes};
        run();
        QCOMPARE(dialogs.messages.size(), 2);
        // A confirmed start goes straight into a new game with nothing counted. The other three
        // commands end the game and lay the board out solved, waiting for the next start.
        QCOMPARE(form.State().InGame, command == 0);
        if (command == 0)
            QCOMPARE(form.State().MoveCount, 0);
        else
            QVERIFY(BoardIsSolved(form));
    }

    // Changing the level outside a game asks nothing, takes effect at once and is stored as text,
    // so that the next start opens with it. The picture's mark belongs to a separate group and
    // must not move.
    void levelChangeIsStored()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        form.N441->trigger();
        QCOMPARE(form.State().BoardSize, 4);
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N441});
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), QString()), QStringLiteral("4"));
        QCOMPARE(form.State().LastCell, 15);
        QVERIFY(dialogs.messages.isEmpty());
        // Choosing the level in use keeps its mark.
        form.N441->trigger();
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N441});
    }

    // After a level or picture change the window has the size a fresh start with
    // that board gives it, whether the board grew or shrank on either axis.
    void windowFollowsTheBoard_data()
    {
        QTest::addColumn<int>("fromPicture");
        QTest::addColumn<int>("fromLevel");
        QTest::addColumn<int>("toPicture");
        QTest::addColumn<int>("toLevel");
        QTest::newRow("strawberry to shark: wider, lower") << 1 << 3 << 2 << 3;
        QTest::newRow("shark to strawberry: narrower, higher") << 2 << 3 << 1 << 3;
        QTest::newRow("8 x 8 to 4 x 4: smaller") << 3 << 8 << 3 << 4;
        QTest::newRow("4 x 4 to 8 x 8: bigger") << 3 << 4 << 3 << 8;
        QTest::newRow("cat 9 x 9 to strawberry 3 x 3") << 4 << 9 << 1 << 3;
        QTest::newRow("strawberry 3 x 3 to cat 9 x 9") << 1 << 3 << 4 << 9;
    }

    void windowFollowsTheBoard()
    {
        QFETCH(int, fromPicture);
        QFETCH(int, fromLevel);
        QFETCH(int, toPicture);
        QFETCH(int, toLevel);
        ScriptedDialogs dialogs;
        // Removing the folder first makes sure that only these two settings differ from the
        // defaults, whatever the window before has stored.
        const auto startWith = [](int picture, int level) {
            QDir(SettingsFolder()).removeRecursively();
            RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), picture);
            RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), level);
        };
        // Shown, as the window's own minimum size comes from its layout.
        const auto shownSize = [](TForm1& form) {
            form.show();
            // A window that never appears yields an invalid size, which cannot equal the size of a
            // window on screen, so the comparison fails instead of passing by accident.
            return QTest::qWaitForWindowExposed(&form) ? form.size() : QSize();
        };
        // The size to aim for is measured on a second window that starts directly with the final
        // picture and level. This way the test needs no fixed numbers for the frame, the menu or
        // the fonts of the machine it runs on.
        startWith(toPicture, toLevel);
        TForm1 freshForm;
        const QSize fresh = shownSize(freshForm);
        freshForm.close();

        startWith(fromPicture, fromLevel);
        TForm1 form;
        const QSize before = shownSize(form);
        // Pictures are numbered from 1 and levels from 3, so both have to be turned into list
        // positions: picture 4 is item 3, and level 9 is item 6. The picture is changed first and
        // the level second, and the size is compared only after both.
        form.PictureItems()[toPicture - 1]->trigger();
        form.LevelItems()[toLevel - 3]->trigger();
        QCOMPARE(form.size(), fresh);
        // Makes sure the row really asks for a change of size. If both boards gave the same
        // window, the comparison before would prove nothing.
        QVERIFY(form.size() != before);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A settings file that cannot be read is moved aside once, beside any earlier
    // damaged copies, and the game starts afresh with the defaults.
    void damagedSettingsAreSetAside_data()
    {
        // The names already taken when the game starts. The damaged file gets the first free one:
        // without a number, then .1, then .2, and no earlier copy is overwritten.
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("movedTo");
        QTest::newRow("first damage") << QStringList() << "registry.reg.bad";
        QTest::newRow("an earlier copy") << QStringList{"registry.reg.bad"} << "registry.reg.bad.1";
        QTest::newRow("two earlier copies")
            << QStringList{"registry.reg.bad", "registry.reg.bad.1"} << "registry.reg.bad.2";
    }

    void damagedSettingsAreSetAside()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, movedTo);
        // In the value's name a byte that opens a two-byte UTF-8 sequence is followed by one that
        // cannot continue it. The file is thus not valid UTF-8 and is treated as damaged as a
        // whole, although its header is in order.
        const QByteArray damaged("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n"
                                 "\"\xc3\xd0\xf3\xed\xea\"=\"7\"\r\n");
        // Called for the folder it creates; the file it writes is replaced by the damaged one
        // right after.
        WriteStore(QByteArray());
        WriteFile(StorePath(), damaged);
        // Each earlier copy contains its own name, so a copy that was overwritten or renamed is
        // noticed when the contents are compared below.
        for (const QString& name : earlier)
            WriteFile(SettingsFolder() + name, name.toUtf8());

        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(dialogs.messages.size(), 1);
        const auto& message = dialogs.messages[0];
        QVERIFY(message.text.contains(StorePath() + QLatin1Char(' ')));
        // The character after each path closes the name. Without it "registry.reg.bad" would also
        // be found inside "registry.reg.bad.1", and a message naming the wrong copy would pass.
        QVERIFY(message.text.contains(SettingsFolder() + movedTo + QLatin1Char(';')));
        QVERIFY(message.text.contains(QStringLiteral("поврежден")));
        QCOMPARE(message.caption, QStringLiteral("Пельмора"));
        QCOMPARE(message.icon, MsgIcon::Warning);
        QCOMPARE(ReadFile(SettingsFolder() + movedTo), damaged);
        for (const QString& name : earlier)
            QCOMPARE(ReadFile(SettingsFolder() + name), name.toUtf8());
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N331});
        QCOMPARE(form.State().BoardSize, 3);

        // After the damaged file has been moved away, settings are written to a new one as usual,
        // and the warning is not repeated.
        form.N551->trigger();
        form.N21->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), 0), 5);
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 2);
    }

    // A level or picture command whose settings write is refused leaves the game
    // as it was: board, size, picture, marks and the game under way.
    void refusedSettingsWriteChangesNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("level") << 0;
        QTest::newRow("built-in picture") << 1;
        QTest::newRow("picture file") << 2;
    }

    void refusedSettingsWriteChangesNothing()
    {
        QFETCH(int, command);
        QTemporaryDir dir;
        const QString picture = SavePicture(dir, QStringLiteral("p.png"), QSize(90, 60), "PNG");
        ScriptedDialogs dialogs;
        TForm1 form;
        StartGameWithOneMove(form);
        const auto board = form.State().Board;
        const QSize window = form.size();
        // The file's bytes before the refused write, compared at the end to prove that not even a
        // partial change reached it.
        const QByteArray stored = ReadFile(StorePath());
        // Where the system refuses every write at once (a full disk), the game's
        // journal is refused too: it has written everything before.
        form.Journal()->WaitUntilWritten();

        // The player agrees to give up the game, so the refused write alone is what keeps it
        // alive. The order matters in the window: the setting is stored before the game, the board
        // or the marks are touched.
        dialogs.messageAnswers = {MsgResult::Yes};
        dialogs.pictureAnswers = {picture};
        {
            // Writes are refused only until the end of this block. The start at the end of the
            // test needs them to work again.
            const RefusedWrites refused(QDir(SettingsFolder()).absolutePath());
            QAction* item = command == 0 ? form.N551 : command == 1 ? form.N21 : form.N8;
            // Sent through the event loop, so that the error ends in the error box and not in the
            // test function. The first box is the question, the second the refused write.
            QTimer::singleShot(0, &form, [item] { item->trigger(); });
            QTRY_COMPARE(dialogs.messages.size(), 2);
        }
        QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.State().BoardSize, 3);
        QCOMPARE(form.State().Board, board);
        QCOMPARE(form.PaintBox->Picture().size(), QSize(288, 272));
        QCOMPARE(form.size(), window);
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N331});
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
        QCOMPARE(ReadFile(StorePath()), stored);

        // The next Start builds the board the window and the menu show.
        dialogs.messageAnswers = {MsgResult::Yes};
        form.N2Click();
        // 8 is the last cell of a 3 × 3 board. Had the refused level 5 been kept somewhere, the
        // new game would be built with 24.
        QCOMPARE(form.State().LastCell, 8);
    }

    void pictureChoices()
    {
        QTemporaryDir dir;
        const QString picture = SavePicture(dir, QStringLiteral("wide.png"), QSize(120, 80), "PNG");

        ScriptedDialogs dialogs;
        TForm1 form;
        // Outside a game a picture is changed without a question. Both the picture's number and
        // the mark follow, and the size identifies the picture that was loaded.
        form.N21->trigger();
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N21});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(372, 206));
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 2);

        // An empty path stands for a cancelled dialog, as the second half of the test uses it; a
        // path stands for the file chosen.
        dialogs.pictureAnswers = {picture};
        form.N8->trigger();
        QCOMPARE(dialogs.pictureTitles, QStringList{QStringLiteral("Загрузить рисунок")});
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(120, 80));
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QString()), picture);
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 99);

        // Cancelled: the cat, stored as choice 4; the file setting stays.
        dialogs.pictureAnswers = {QString()};
        form.N8->trigger();
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N41});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(275, 289));
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 4);
        // The path survives the cancelled dialog, but it has no effect while the stored number is
        // not 99.
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QString()), picture);
    }

    // A picture file dropped on the window loads as the dialog's choice does;
    // anything else is refused at the drag.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format"); // of the file's contents; "" for no picture
        // "two" is not an address: it asks the test to add a second picture file to the drop.
        // Anything else that is not empty is added as it stands.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("error");
        QTest::newRow("png") << "p.png" << QByteArray("PNG") << "" << true << false;
        // The suffix is compared without regard to case.
        QTest::newRow("bitmap, capital suffix") << "p.BMP" << QByteArray("BMP") << "" << true << false;
        QTest::newRow("jpeg") << "p.jpeg" << QByteArray("JPEG") << "" << true << false;
        // Accepted and yet an error: the drag is judged by the file's name alone, and what is
        // inside is found out only when the picture is loaded.
        QTest::newRow("damaged picture") << "broken.png" << QByteArray() << "" << true << true;
        QTest::newRow("text file") << "notes.txt" << QByteArray() << "" << false << false;
        QTest::newRow("web address") << "" << QByteArray() << "http://example.net/p.png" << false << false;
        QTest::newRow("two files") << "p.png" << QByteArray("PNG") << "two" << false << false;
        // A drag that carries an empty list of addresses, which must be refused without anyone
        // asking for its first entry.
        QTest::newRow("no address") << "" << QByteArray() << "" << false << false;
    }

    void droppedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QFETCH(bool, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QList<QUrl> urls;
        // With a name but no format the file gets plain text, whatever its suffix says; this makes
        // both the damaged picture and the text file.
        if (!name.isEmpty()) {
            if (format.isEmpty())
                WriteFile(path, "no picture");
            else
                SavePicture(dir, name, QSize(90, 60), format.constData());
            urls.append(QUrl::fromLocalFile(path));
        }
        if (url == QLatin1String("two"))
            urls.append(QUrl::fromLocalFile(SavePicture(dir, QStringLiteral("q.png"), QSize(30, 30), "PNG")));
        else if (!url.isEmpty())
            urls.append(QUrl(url));

        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(DropOn(form, urls), accepted);
        // An accepted drop is loaded only from the event loop, after the drop event has returned.
        // For a refused drop the same call gives a load queued by mistake the chance to show
        // itself.
        QCoreApplication::processEvents();
        if (!accepted || error) {
            QCOMPARE(dialogs.messages.size(), error ? 1 : 0);
            if (error)
                QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
            QCOMPARE(form.PaintBox->Picture().size(), QSize(288, 272));
            // The default of -1 is never stored, so reading it back proves that no picture setting
            // was written, not even the number of the picture on screen.
            QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), -1), -1);
            QVERIFY(form.PictureFiles()->Files().isEmpty());
            return;
        }
        QVERIFY(dialogs.messages.isEmpty());
        // A drop goes past the file dialog: no dialog title may have been recorded.
        QVERIFY(dialogs.pictureTitles.isEmpty());
        QCOMPARE(form.PaintBox->Picture().size(), QSize(90, 60));
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 99);
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QString()), path);
        QCOMPARE(form.PictureFiles()->Files(), QStringList{path});
    }

    void dropDuringAGameAsks()
    {
        QTemporaryDir dir;
        const QString picture = SavePicture(dir, QStringLiteral("p.png"), QSize(90, 60), "PNG");
        ScriptedDialogs dialogs;
        TForm1 form;
        StartGameWithOneMove(form);
        const auto board = form.State().Board;

        dialogs.messageAnswers = {MsgResult::No};
        // The drop is accepted even though the player then says no. Accepting concerns only the
        // kind of file; the question comes later and decides whether it is loaded.
        QVERIFY(DropOn(form, {QUrl::fromLocalFile(picture)}));
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Игра не закончена,\rВы хотите начать игру с другим рисунком?"));
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs.messages[0].defaultButton, MsgResult::No);
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().Board, board);
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
        QVERIFY(form.PictureFiles()->Files().isEmpty());

        dialogs.messageAnswers = {MsgResult::Yes};
        QVERIFY(DropOn(form, {QUrl::fromLocalFile(picture)}));
        QTRY_COMPARE(dialogs.messages.size(), 2);
        // Waited for separately, because the question is recorded before the answer is acted on
        // and the picture is read.
        QTRY_COMPARE(form.PaintBox->Picture().size(), QSize(90, 60));
        QVERIFY(!form.State().InGame);
        QVERIFY(BoardIsSolved(form));
        QCOMPARE(form.PictureFiles()->Files(), QStringList{picture});
    }

    // The last five files chosen, by the dialog or a drop, most recent first,
    // kept over a restart; a file gone since gives the usual error and leaves
    // the list.
    void recentPictures()
    {
        QTemporaryDir dir;
        QStringList files;
        // Every picture gets a width of its own, 61 for the first up to 66 for the sixth, so that
        // the size on screen later tells which file was loaded.
        for (int i = 1; i <= 6; ++i)
            files.append(SavePicture(dir, QStringLiteral("%1.png").arg(i), QSize(60 + i, 50), "PNG"));
        {
            ScriptedDialogs dialogs;
            TForm1 form;
            QVERIFY(form.PictureFiles()->Items().isEmpty());
            dialogs.pictureAnswers = {files[0], files[1], files[2]};
            for (int i = 0; i < 3; ++i)
                form.N8->trigger();
            QVERIFY(DropOn(form, {QUrl::fromLocalFile(files[3])}));
            // Each drop is waited for before the next one is sent, as the order of the list
            // depends on the order in which the files are loaded.
            QTRY_COMPARE(form.PictureFiles()->Files().size(), 4);
            QVERIFY(DropOn(form, {QUrl::fromLocalFile(files[4])}));
            QTRY_COMPARE(form.PictureFiles()->Files().size(), 5);
            QVERIFY(DropOn(form, {QUrl::fromLocalFile(files[5])}));
            // The list is full with five, so its length no longer changes when the sixth file
            // arrives. The wait looks at the first entry instead.
            QTRY_COMPARE(form.PictureFiles()->Files().first(), files[5]);
            // The first file has been pushed out by the sixth. The ampersand makes the number in
            // front the key that picks the item in the open menu.
            QCOMPARE(RecentTexts(form), (QStringList{"&1 6.png", "&2 5.png", "&3 4.png", "&4 3.png", "&5 2.png"}));
            QCOMPARE(form.PictureFiles()->Items()[0]->statusTip(), files[5]);
            // The list follows "Загрузить из файла" below a separator.
            const QList<QAction*> menu = form.N7->actions();
            const qsizetype fileItem = menu.indexOf(form.N8);
            QVERIFY(menu[fileItem + 1]->isSeparator());
            QCOMPARE(menu[fileItem + 2], form.PictureFiles()->Items()[0]);
            QVERIFY(dialogs.messages.isEmpty());
        }
        for (int place = 0; place < 5; ++place)
            QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Последний%1").arg(place + 1), QString()),
                     files[5 - place]);

        ScriptedDialogs dialogs;
        TForm1 form;
        // Width 66 is the sixth file: the restarted game shows the picture chosen last.
        QCOMPARE(form.PaintBox->Picture().size(), QSize(66, 50));
        QCOMPARE(form.PictureFiles()->Files(), (QStringList{files[5], files[4], files[3], files[2], files[1]}));
        // Choosing one loads it and moves it to the front.
        form.PictureFiles()->Items()[2]->trigger();
        // The third entry was the fourth file, 64 wide. It moves to the front and the two before
        // it slide down by one, as the texts below show.
        QCOMPARE(form.PaintBox->Picture().size(), QSize(64, 50));
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QString()), files[3]);
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 99);
        QCOMPARE(RecentTexts(form), (QStringList{"&1 4.png", "&2 6.png", "&3 5.png", "&4 3.png", "&5 2.png"}));

        // A file gone since: the error the dialog's choice gives, and off the list.
        QVERIFY(QFile::remove(files[4]));
        // The item is looked up when the timer fires. By then the third entry is the fifth file,
        // the one just deleted.
        QTimer::singleShot(0, &form, [&form] { form.PictureFiles()->Items()[2]->trigger(); });
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QVERIFY(dialogs.messages[0].text.contains(files[4]));
        QCOMPARE(form.PaintBox->Picture().size(), QSize(64, 50));
        QCOMPARE(RecentTexts(form), (QStringList{"&1 4.png", "&2 6.png", "&3 3.png", "&4 2.png"}));
        // The default "none" tells an emptied place from one that was never written: the fifth
        // place has to be there and hold an empty text.
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Последний5"), QStringLiteral("none")),
                 QString());
    }

    // Stored places with gaps and repeats: the list the game starts with, and
    // the file after a picture is remembered and another forgotten holds the
    // list exactly, so that nothing forgotten comes back at the next start.
    void recentPlacesStayCompacted_data()
    {
        QTest::addColumn<QStringList>("places"); // "" for a place not stored
        // Names are given without folder and suffix. The test chooses `remembered` in the file
        // dialog first and then picks `forgotten` from the recent menu after its file is gone; the
        // last three columns are the list at start and after each of these steps.
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("forgotten");
        QTest::addColumn<QStringList>("atStart");
        QTest::addColumn<QStringList>("afterRemember");
        QTest::addColumn<QStringList>("afterForget");
        QTest::newRow("first place empty") << QStringList{"", "a"} << "n"
                                           << "a" << QStringList{"a"} << QStringList{"n", "a"} << QStringList{"n"};
        // The places a, empty, b, empty, c are read as a, b, c. Choosing a again changes nothing
        // in that order, but the file must now hold the three in places 1 to 3; with c forgotten,
        // a and b remain.
        QTest::newRow("gaps, the first file again")
            << QStringList{"a", "", "b", "", "c"} << "a"
            << "c" << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << QStringList{"a", "b"};
        QTest::newRow("gap, forgetting the file after it")
            << QStringList{"a", "", "b"} << "a"
            << "b" << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{"a"};
        QTest::newRow("repeats") << QStringList{"a", "a", "b", "b", "c"} << "b"
                                 << "a" << QStringList{"a", "b", "c"} << QStringList{"b", "a", "c"}
                                 << QStringList{"b", "c"};
        QTest::newRow("repeat after a gap")
            << QStringList{"", "b", "", "a", "b"} << "b"
            << "b" << QStringList{"b", "a"} << QStringList{"b", "a"} << QStringList{"a"};
        // f goes to the front and pushes out e, the oldest. Forgetting d then leaves four entries
        // and an empty fifth place; e does not come back.
        QTest::newRow("full, a sixth file") << QStringList{"a", "b", "c", "d", "e"} << "f"
                                            << "d" << QStringList{"a", "b", "c", "d", "e"}
                                            << QStringList{"f", "a", "b", "c", "d"} << QStringList{"f", "a", "b", "c"};
        QTest::newRow("only the last place") << QStringList{"", "", "", "", "a"} << "a"
                                             << "a" << QStringList{"a"} << QStringList{"a"} << QStringList();
    }

    void recentPlacesStayCompacted()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, remembered);
        QFETCH(QString, forgotten);
        QFETCH(QStringList, atStart);
        QFETCH(QStringList, afterRemember);
        QFETCH(QStringList, afterForget);
        QTemporaryDir dir;
        // An empty name stays an empty path instead of becoming a path to the folder, so the
        // positions in the list are kept.
        const auto paths = [&dir](const QStringList& names) {
            QStringList files;
            for (const QString& name : names)
                files.append(name.isEmpty() ? QString() : dir.filePath(name + QStringLiteral(".png")));
            return files;
        };
        QByteArray store;
        for (int place = 0; place < places.size(); ++place) {
            // An empty place is left out of the file altogether, which is how a settings file with
            // gaps looks when the game reads it.
            if (!places[place].isEmpty())
                store += "\"Последний" + QByteArray::number(place + 1) + "\"=\"" + paths({places[place]})[0].toUtf8()
                    + "\"\r\n";
        }
        WriteStore(store);
        // Only this picture is really written. The other entries name files that do not exist, and
        // they still have to appear in the list, because a missing file is noticed only when it is
        // chosen.
        const QString rememberedFile = SavePicture(dir, remembered + QStringLiteral(".png"), QSize(40, 30), "PNG");
        const QString forgottenFile = paths({forgotten})[0];

        ScriptedDialogs dialogs;
        {
            TForm1 form;
            QCOMPARE(form.PictureFiles()->Files(), paths(atStart));
            QCOMPARE(RecentMenuFiles(form), paths(atStart));

            dialogs.pictureAnswers = {rememberedFile};
            form.N8->trigger();
            QCOMPARE(form.PaintBox->Picture().size(), QSize(40, 30));
            QCOMPARE(form.PictureFiles()->Files(), paths(afterRemember));
            QCOMPARE(RecentMenuFiles(form), paths(afterRemember));
            QCOMPARE(StoredRecentPlaces(), PaddedToFivePlaces(paths(afterRemember)));

            // Needed in the rows where the file forgotten is the one just remembered, as it exists
            // then. In the other rows there is nothing to delete.
            QFile::remove(forgottenFile);
            RecentItem(form, forgottenFile)->trigger();
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Не удается открыть файл \"%1\"").arg(forgottenFile));
            QCOMPARE(form.PictureFiles()->Files(), paths(afterForget));
            QCOMPARE(RecentMenuFiles(form), paths(afterForget));
            QCOMPARE(StoredRecentPlaces(), PaddedToFivePlaces(paths(afterForget)));
        }
        // Starts a second window on the file the first one left behind. An old path still lying in
        // a later place would turn up in the list here.
        TForm1 restarted;
        QCOMPARE(restarted.PictureFiles()->Files(), paths(afterForget));
    }

    // A refused write of the recent list changes neither the list nor the menu:
    // they go on showing what the settings file holds. A file that could not be
    // loaded is told first, the refused write after it.
    void refusedRecentListWriteKeepsMenuAndFileAlike_data()
    {
        QTest::addColumn<bool>("forget");
        QTest::newRow("remember") << false;
        QTest::newRow("forget a file gone since") << true;
    }

    void refusedRecentListWriteKeepsMenuAndFileAlike()
    {
        QFETCH(bool, forget);
        QTemporaryDir dir;
        const QString kept = SavePicture(dir, QStringLiteral("kept.png"), QSize(40, 30), "PNG");
        const QString gone = dir.filePath(QStringLiteral("gone.png"));
        const QString added = SavePicture(dir, QStringLiteral("added.png"), QSize(50, 30), "PNG");
        // The second place is left out on purpose: the list in memory is already closed up while
        // the file still has the gap. A refused write must leave both as they are.
        WriteStore("\"Последний1\"=\"" + kept.toUtf8() + "\"\r\n\"Последний3\"=\"" + gone.toUtf8() + "\"\r\n");
        const QByteArray stored = ReadFile(StorePath());

        ScriptedDialogs dialogs;
        TForm1 form;
        const QStringList before{kept, gone};
        QCOMPARE(form.PictureFiles()->Files(), before);
        {
            const RefusedWrites refused(QDir(SettingsFolder()).absolutePath());
            if (forget) {
                // Two things go wrong at once: the picture is missing and the list cannot be
                // written without it. Both are told, and the check that the second text does not
                // name the picture keeps the two apart.
                RecentItem(form, gone)->trigger();
                QCOMPARE(dialogs.messages.size(), 2);
                QCOMPARE(dialogs.messages[0].text, QStringLiteral("Не удается открыть файл \"%1\"").arg(gone));
                QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
                QVERIFY(!dialogs.messages[1].text.contains(gone));
            } else {
                // Called directly rather than through the dialog, so that the refusal of the list
                // alone is tested; it comes out of Remember() as an AppError.
                QVERIFY_THROWS_EXCEPTION(AppError, form.PictureFiles()->Remember(added));
            }
        }
        QCOMPARE(ReadFile(StorePath()), stored);
        QCOMPARE(form.PictureFiles()->Files(), before);
        QCOMPARE(RecentMenuFiles(form), before);
        QCOMPARE(RecentTexts(form), (QStringList{"&1 kept.png", "&2 gone.png"}));

        // Once the file may be written again, the change is made in full.
        if (forget)
            RecentItem(form, gone)->trigger();
        else
            form.PictureFiles()->Remember(added);
        // The same change as before, tried again with writes allowed. Remembering puts the new
        // file in front of the two old ones, forgetting leaves only the one that exists.
        const QStringList after = forget ? QStringList{kept} : QStringList{added, kept, gone};
        QCOMPARE(RecentMenuFiles(form), after);
        QCOMPARE(StoredRecentPlaces(), PaddedToFivePlaces(after));
    }

    // A picture path that names no regular file (a pipe would block the game
    // for ever, a device never ends) is refused without being opened, however
    // it was chosen; at start the game falls back to its built-in picture.
    void picturePathThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kind");
        // Four ways times three kinds make twelve rows, less the one skipped below. A device's own
        // name has no picture suffix, so a drop reaches it only through a link named like a
        // picture.
        for (const QString way : {"stored", "recent", "drop", "dialog"}) {
            for (const QString kind : {"pipe", "device", "link to a device"}) {
                // A drop is taken only by a picture's suffix.
                if (way == QLatin1String("drop") && kind == QLatin1String("device"))
                    continue;
                QTest::addRow("%s, %s", qPrintable(way), qPrintable(kind)) << way << kind;
            }
        }
    }

    void picturePathThatIsNoFileIsRefused()
    {
        QFETCH(QString, way);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = QStringLiteral("/dev/zero");
        if (kind == QLatin1String("pipe")) {
            path = dir.filePath(QStringLiteral("pipe.png"));
            // Nobody ever writes to this pipe. Opening it to read would wait without end, so a
            // game that tried would hang here and not just fail a check.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link to a device")) {
            path = dir.filePath(QStringLiteral("zero.png"));
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        // A path stored as the current picture is tried while the window is constructed, and a
        // recent one only when its item is chosen; both have to be in the file before the window
        // exists.
        if (way == QLatin1String("stored"))
            WriteStore("\"Рисунок\"=\"99\"\r\n\"Файл\"=\"" + path.toUtf8() + "\"\r\n");
        else if (way == QLatin1String("recent"))
            WriteStore("\"Последний1\"=\"" + path.toUtf8() + "\"\r\n");

        ScriptedDialogs dialogs;
        TForm1 form;
        if (way == QLatin1String("recent")) {
            RecentItem(form, path)->trigger();
        } else if (way == QLatin1String("drop")) {
            QVERIFY(DropOn(form, {QUrl::fromLocalFile(path)}));
            QTRY_COMPARE(dialogs.messages.size(), 1);
        } else if (way == QLatin1String("dialog")) {
            dialogs.pictureAnswers = {path};
            form.N8->trigger();
        }
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Файл \"%1\" не является рисунком.").arg(path));
        QCOMPARE(form.PaintBox->Picture().size(), QSize(288, 272));
        // At start-up the game falls back to its built-in picture and marks it. In the other cases
        // the mark stays on the item for files, while the board keeps showing the picture it had.
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{way == QLatin1String("stored") ? form.N31 : form.N8});
        QVERIFY(form.PictureFiles()->Files().isEmpty());
        QCOMPARE(StoredRecentPlaces(), PaddedToFivePlaces({}));
        // The path under "Файл" must not have been stored. The case left out is the one where the
        // test itself put it there.
        if (way != QLatin1String("stored"))
            QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QStringLiteral("none")),
                     QStringLiteral("none"));
        // The game goes on with the picture it shows.
        StartGameWithOneMove(form);
        QCOMPARE(form.State().MoveCount, 1);
    }

    // The damaged file is chosen in the middle of a game: the question and the "yes" come first,
    // then the error. The game is over by then, but the board, the picture and the stored settings
    // are those from before.
    void unreadablePictureStopsTheCommand()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.bmp"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file begins with the two letters that mark a bitmap, so its start looks right and
        // only the rest shows that it is not one.
        file.write("BM this is no picture");
        file.close();

        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{5, 1, 1}));
        form.N2Click();
        const auto board = form.State().Board;
        dialogs.messageAnswers = {MsgResult::Yes};
        dialogs.pictureAnswers = {broken};
        // From the event loop, as a menu choice comes: the error reaches the error box.
        QTimer::singleShot(0, &form, [&form] { form.N8->trigger(); });
        QTRY_COMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
        QVERIFY(!form.State().InGame);
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
        QCOMPARE(form.State().Board, board);
        QCOMPARE(form.PaintBox->Picture().size(), QSize(288, 272));
        // A picture is stored only after it has been loaded, so neither its number nor its path
        // may be found here; -1 and "none" are the defaults given to the read.
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), -1), -1);
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // The three rows fit one rule: the folder is everything up to and including the last backslash
    // or colon. A forward slash does not count, which is why "c:/1.bmp" gives "c:", while the
    // backslash at the end of "d:\pics\" is kept.
    void pictureDialogFolders_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("initialDir");
        QTest::newRow("default") << "c:/1.bmp"
                                 << "c:";
        QTest::newRow("windows path") << "d:\\pics\\cat.bmp"
                                      << "d:\\pics\\";
        QTest::newRow("no folder") << "cat.bmp"
                                   << "";
    }

    void pictureDialogFolders()
    {
        QFETCH(QString, stored);
        QFETCH(QString, initialDir);
        QCOMPARE(PictureDialogInitialDir(stored), initialDir);
    }

    void helpAndLinksLeaveTheGameAlone_data()
    {
        QTest::addColumn<int>("command");
        // Empty where the command opens the game's own help; the test then checks the help page
        // and expects nothing to be launched. Otherwise it is the one address that has to be
        // launched.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QUrl>("helpPage");
        QTest::newRow("contents") << 0 << QString() << HelpContentsUrl();
        QTest::newRow("F1") << 1 << QString() << HelpTopicUrl(50);
        QTest::newRow("home page") << 2 << HomePageAddress() << QUrl();
        QTest::newRow("mail") << 3 << AuthorMailLink() << QUrl();
    }

    void helpAndLinksLeaveTheGameAlone()
    {
        QFETCH(int, command);
        QFETCH(QString, opened);
        QFETCH(QUrl, helpPage);
        QStringList launched;
        // Takes the place of the system's launcher, so that no browser or mail program starts
        // during the test; the addresses are only written down.
        const ShellLauncher previous = SetShellLauncher([&](const QUrl& url) { launched.append(url.toString()); });
        ScriptedDialogs dialogs;
        TForm1 form;
        // The window has to be on screen for the F1 key press to reach it as it would from a
        // player.
        QVERIFY(ShowOnScreen(form));
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{5, 0, 2}));
        form.N2Click();
        PressAboveColumn(form, 0);
        const auto board = form.State().Board;

        switch (command) {
        case 0:
            form.N11->trigger();
            break;
        case 1:
            QTest::keyClick(&form, Qt::Key_F1);
            break;
        case 2:
            form.N17->trigger();
            break;
        default:
            form.N18->trigger();
            break;
        }
        // Restored before any check can leave the function, because the replacement writes into a
        // list that belongs to this call.
        SetShellLauncher(previous);

        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
        QCOMPARE(form.State().Board, board);
        QVERIFY(dialogs.messages.isEmpty());
        // The help window is waited for with a retry, since it may take a moment to appear. It is
        // closed again at the end, so that the next row starts without one.
        if (opened.isEmpty()) {
            QVERIFY(launched.isEmpty());
            QVERIFY(CurrentHelpWindow());
            QTRY_VERIFY(CurrentHelpWindow()->isVisible());
            QCOMPARE(CurrentHelpWindow()->currentPage(), helpPage);
            QuitHelp();
        } else {
            QCOMPARE(launched, QStringList{opened});
        }
    }

    void errorsInEventHandlersAreShown()
    {
        ScriptedDialogs dialogs;
        QObject target;
        // Qt does not catch exceptions thrown by slots, so the application object has to do it
        // while it delivers the event. The timer provides such an event without any window being
        // involved.
        QTimer::singleShot(0, &target, [] { throw AppError(QStringLiteral("Unable to write to x.ini")); });
        QTRY_COMPARE(dialogs.messages.size(), 1);
        // The box ends the text with a full stop that the exception does not have;
        // readOnlyResultsFileIsReported() counts on the same.
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Unable to write to x.ini."));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Пельмора"));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
    }
};

// Written out instead of using QTEST_MAIN, because the tests need the game's own application
// class: it is what turns an error thrown in an event handler into the box they expect. It has to
// exist before the first window is created.
int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_form1.moc"
