#include "app/ClockLabel.h"
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "app/PictureDialog.h"
#include "app/Settings.h"
#include "app/StatsWindow.h"
#include "app/WebLinks.h"
#include "platform/HelpSystem.h"
#include "platform/HelpWindow.h"
#include "platform/ShellLaunch.h"
#include "board/BoardView.h"
#include "platform/DataFolders.h"
#include "scores/ResultsLocation.h"
#include "scores/StatsFile.h"
#include "scores/master.h"
#include "tests/support/ScriptedDialogs.h"
#include "util/AppError.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>

namespace {

// Replays a fixed list of numbers and counts the draws.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(QList<int> values) : values_(std::move(values)) {}
    void Reseed() override { ++reseeds; }
    int Below(int bound) override
    {
        const int value = values_.isEmpty() ? 0 : values_[draws % values_.size()];
        ++draws;
        return value % bound;
    }
    int draws = 0;
    int reseeds = 0;

private:
    QList<int> values_;
};

QString StorePath()
{
    return SettingsFolder() + QStringLiteral("registry.reg");
}

void WriteStore(const QByteArray& body)
{
    QDir().mkpath(SettingsFolder());
    QFile file(StorePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Tandrel\\Pelmora]\r\n" + body);
}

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

// A margin press above column `col` (top band) in paint-area pixels.
QPoint AboveColumn(const TForm1& form, int col)
{
    const BoardGeometry& g = form.PaintBox->Geometry();
    return {Margin + col * (g.TileWidth + 1) + 1, 5};
}

QPoint BelowColumn(const TForm1& form, int col)
{
    const BoardGeometry& g = form.PaintBox->Geometry();
    return {Margin + col * (g.TileWidth + 1) + 1, g.Ey + 2};
}

void Press(TForm1& form, QPoint at)
{
    form.PaintBox1MouseDown(Qt::LeftButton, at.x(), at.y());
}

// A game whose shuffle leaves the board solved (every step shifts column 1 up,
// thirty times): a press below column 1 is its first move, one above it solves.
void StartSolvedShuffle(TForm1& form)
{
    form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
    form.N2Click();
}

// The game's clock on a time source the test moves by hand.
struct HandClock {
    std::int64_t now = 1'000'000;
    explicit HandClock(TForm1& form) { form.Clock->SetTimeSource([this] { return now; }); }
    void Advance(TForm1& form, std::int64_t ms)
    {
        now += ms;
        form.Clock->Refresh();
    }
};

// The best-results table closes at once; the name box keeps the name.
void EndOfGameAnswers(ScriptedDialogs& dialogs)
{
    dialogs.inputAnswers = {std::nullopt};
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QDir(SettingsFolder()).removeRecursively();
        QDir(WindowsFolder()).removeRecursively();
    }

    void firstRunUsesDefaults()
    {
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
        QCOMPARE(form.N771->data().toInt(), 7);
        QCOMPARE(form.N21->text(), QStringLiteral("\"Черная акула\""));
        QCOMPARE(form.N8->data().toInt(), 99);
        QCOMPARE(form.N8->statusTip(), QStringLiteral("Загрузка нового изображения из внешнего файла"));
        QCOMPARE(form.N17->text(), QStringLiteral("Домашняя страница"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Пельмора"));
    }

    void storedSettingsAreUsed()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("p.bmp"));
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "BMP"));
        RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 99);
        RegWriteString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), picture);
        RegWriteInteger(QStringLiteral("Pelmora"), QStringLiteral("Уровень"), 5);

        ScriptedDialogs dialogs;
        TForm1 form;
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N8});
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N551});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(90, 60));
        QCOMPARE(form.PaintBox->size(), QSize(90 + 5 + 44, 60 + 5 + 44));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void startUpRecovers_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("levelMarked");
        QTest::newRow("picture 7") << QByteArray("\"Рисунок\"=\"7\"\r\n") << 3 << "picture" << true;
        QTest::newRow("missing file") << QByteArray("\"Рисунок\"=\"99\"\r\n\"Файл\"=\"/nowhere/x.bmp\"\r\n") << 3 << "file" << true;
        QTest::newRow("number-typed level") << QByteArray("\"Уровень\"=dword:00000005\r\n") << 3
                                            << "Invalid data type for 'Уровень'" << true;
        QTest::newRow("level 0") << QByteArray("\"Уровень\"=\"0\"\r\n") << 3 << "" << true;
        QTest::newRow("level 15") << QByteArray("\"Уровень\"=\"15\"\r\n") << 3 << "" << true;
        QTest::newRow("level 12") << QByteArray("\"Уровень\"=\"12\"\r\n") << 12 << "" << false;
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
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Пельмора"));
            QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
            if (error.contains(QLatin1Char('\'')))
                QCOMPARE(dialogs.messages[0].text, error);
        }
        QCOMPARE(form.State().BoardSize, level);
        QCOMPARE(Checked(form.LevelItems()).size(), levelMarked ? 1 : 0);
        QCOMPARE(form.State().LastCell, level * level - 1);
        QVERIFY(BoardIsSolved(form));
        QVERIFY(!form.PaintBox->Picture().isNull());
        QCOMPARE(form.PaintBox->Tile(form.State().LastCell).isNull(), false);
        if (error == QLatin1String("picture") || error == QLatin1String("file"))
            QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});
    }

    void startShufflesAndCounts()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        auto random = std::make_unique<ScriptedRandom>(QList<int>{2, 1, 0, 5, 2, 2, 9, 0, 1});
        ScriptedRandom* draws = random.get();
        form.SetRandomSource(std::move(random));
        form.State().MoveCount = 17;
        form.N2Click();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(draws->draws, 90);
        QCOMPARE(draws->reseeds, 1);

        const QString before = form.SimpleText();
        form.PaintBox1MouseDown(Qt::LeftButton, AboveColumn(form, 1).x(), AboveColumn(form, 1).y());
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
        QVERIFY(before != form.SimpleText());
        // A press on a tile is no move.
        form.PaintBox1MouseDown(Qt::LeftButton, 150, 150);
        QCOMPARE(form.State().MoveCount, 1);
    }

    void movesOutsideAGameCountNothing()
    {
        ScriptedDialogs dialogs;
        TForm1 form;
        const QPoint press = AboveColumn(form, 0);
        form.PaintBox1MouseDown(Qt::RightButton, press.x(), press.y());
        QCOMPARE(form.State().Board[0], 3);
        QCOMPARE(form.State().MoveCount, 0);
        QCOMPARE(form.SimpleText(), QString());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void solvingEndsTheGame_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("Bob");
        QTest::newRow("confirmed empty") << std::optional<QString>(QString()) << QString();
        QTest::newRow("confirmed with a name") << std::optional<QString>(QStringLiteral("Аня")) << QStringLiteral("Аня");
    }

    void solvingEndsTheGame()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, name);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        form.SetPlayerName(QStringLiteral(" \tBob \n"));
        // Every shuffle step is ColumnUp on column 1: 30 of them leave the board
        // solved, and the game still starts; its first counted move unsolves it.
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{0, 1, 0}));
        form.N2Click();
        QVERIFY(BoardIsSolved(form));
        QVERIFY(form.State().InGame);
        const QPoint down = BelowColumn(form, 1);
        form.PaintBox1MouseDown(Qt::LeftButton, down.x(), down.y());
        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);

        dialogs.inputAnswers = {answer};
        QString heading;
        QList<QStringList> rows;
        dialogs.onModal = [&](QDialog& dialog) {
            auto& best = static_cast<TBestUser&>(dialog);
            heading = best.Label2->text();
            for (int i = 0; i < best.ListView1->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = best.ListView1->topLevelItem(i);
                rows.append({row->text(0), row->text(1)});
            }
        };
        const QPoint up = AboveColumn(form, 1);
        form.PaintBox1MouseDown(Qt::LeftButton, up.x(), up.y());

        QVERIFY(!form.State().InGame);
        QCOMPARE(dialogs.messages.size(), 1);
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
        QCOMPARE(rows.value(0), (QStringList{QStringLiteral("000002"), name}));
        QCOMPARE(form.State().MoveCount, 0);

        // After the game presses shift but count nothing.
        form.PaintBox1MouseDown(Qt::LeftButton, up.x(), up.y());
        QCOMPARE(form.State().MoveCount, 0);
        QVERIFY(!BoardIsSolved(form));
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    void clockRunsFromTheFirstCountedMoveToTheSolve()
    {
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        QCOMPARE(form.Clock->text(), QString());
        // Outside a game presses start nothing.
        Press(form, AboveColumn(form, 0));
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QString());

        StartSolvedShuffle(form);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:00"));
        clock.Advance(form, 7'000);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:00"));

        Press(form, BelowColumn(form, 1));
        QVERIFY(form.Clock->IsRunning());
        clock.Advance(form, 59'999);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:59"));
        clock.Advance(form, 1);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:00"));
        clock.Advance(form, 3'600'000 + 5'000);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 1:01:05"));

        EndOfGameAnswers(dialogs);
        Press(form, AboveColumn(form, 1));
        QVERIFY(!form.State().InGame);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Картинка собрана за 2 перемещений!\rВремя: 1:01:05"));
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
        Press(form, BelowColumn(form, 1));
        // One millisecond before the second changes: the next tick is due at once.
        clock.Advance(form, 1'999);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:01"));
        clock.now += 1;
        QTRY_COMPARE_WITH_TIMEOUT(form.Clock->text(), QStringLiteral("Время: 0:02"), 500);
    }

    void leavingAGameClearsTheClock_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("stop") << 0;
        QTest::newRow("level") << 1;
        QTest::newRow("picture") << 2;
    }

    void leavingAGameClearsTheClock()
    {
        QFETCH(int, command);
        ScriptedDialogs dialogs;
        TForm1 form;
        HandClock clock(form);
        StartSolvedShuffle(form);
        Press(form, BelowColumn(form, 1));
        clock.Advance(form, 2'000);
        QCOMPARE(form.Clock->text(), QStringLiteral("Время: 0:02"));

        dialogs.messageAnswers = {MsgResult::Yes};
        switch (command) {
        case 0: form.N3->trigger(); break;
        case 1: form.N441->trigger(); break;
        default: form.N21->trigger(); break;
        }
        QVERIFY(!form.State().InGame);
        QVERIFY(!form.Clock->IsRunning());
        QCOMPARE(form.Clock->text(), QString());
        // A later press outside a game leaves it blank.
        Press(form, AboveColumn(form, 0));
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
        QCOMPARE(form.StatisticsItem->parentWidget(), form.N1);

        // A start declined is no start.
        StartSolvedShuffle(form);
        Press(form, BelowColumn(form, 1));
        dialogs.messageAnswers = {MsgResult::No};
        form.N2->trigger();
        QCOMPARE(LoadStats(StatsFilePath()).records, (StatsRecords{{3, SizeRecord{1, {}}}}));

        clock.Advance(form, 83'400);
        EndOfGameAnswers(dialogs);
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        Press(form, AboveColumn(form, 1));
        const StatsRecords records = LoadStats(StatsFilePath()).records;
        QCOMPARE(records.size(), size_t(1));
        const SizeRecord& three = records.at(3);
        QCOMPARE(three.started, 1);
        QCOMPARE(three.games.size(), 1);
        QCOMPARE(three.games[0].moves, 2);
        QCOMPARE(three.games[0].seconds, std::int64_t(83));
        QVERIFY(!three.games[0].hint);
        QVERIFY(three.games[0].solvedAt >= before);
        QVERIFY(three.games[0].solvedAt <= QDateTime::currentDateTimeUtc());

        // "Статистика" shows that record, the board's size selected.
        form.N551->trigger();
        StartSolvedShuffle(form);
        QString table;
        int selected = 0;
        dialogs.onModal = [&](QDialog& dialog) {
            auto& window = dynamic_cast<StatsWindow&>(dialog);
            table = window.TableText();
            selected = window.SelectedSize();
        };
        form.StatisticsItem->trigger();
        QCOMPARE(dialogs.modalCount, 2);
        QCOMPARE(selected, 5);
        QVERIFY2(table.contains(QStringLiteral("3 х 3\t1\t1\t0\t2\t2\t1:23\t1:23")), qPrintable(table));
        QVERIFY2(table.contains(QStringLiteral("5 х 5\t1\t0\t0\t")), qPrintable(table));
        // The game goes on untouched.
        QVERIFY(form.State().InGame);
        QFile::remove(BestResultsPath(QStringLiteral("pelmora.ini")));
    }

    void questionsDuringAGame_data()
    {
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
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{5, 0, 0, 2, 0, 1}));
        form.N2Click();
        const QPoint press = AboveColumn(form, 2);
        form.PaintBox1MouseDown(Qt::LeftButton, press.x(), press.y());
        const auto board = form.State().Board;
        const QString status = form.SimpleText();

        auto run = [&] {
            switch (command) {
            case 0: form.N2->trigger(); break;
            case 1: form.N3->trigger(); break;
            case 2: form.N551->trigger(); break;
            default: form.N21->trigger(); break;
            }
        };
        dialogs.messageAnswers = {MsgResult::No};
        run();
        QCOMPARE(dialogs.messages.size(), 1);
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
        QCOMPARE(Checked(form.LevelItems()), QList<QAction*>{form.N331});
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N31});

        dialogs.messageAnswers = {MsgResult::Yes};
        run();
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(form.State().InGame, command == 0);
        if (command == 0)
            QCOMPARE(form.State().MoveCount, 0);
        else
            QVERIFY(BoardIsSolved(form));
    }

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

    void pictureChoices()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("wide.png"));
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture, "PNG"));

        ScriptedDialogs dialogs;
        TForm1 form;
        form.N21->trigger();
        QCOMPARE(Checked(form.PictureItems()), QList<QAction*>{form.N21});
        QCOMPARE(form.PaintBox->Picture().size(), QSize(372, 206));
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), 0), 2);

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
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QString()), picture);
    }

    void unreadablePictureStopsTheCommand()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.bmp"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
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
        QCOMPARE(RegReadInteger(QStringLiteral("Pelmora"), QStringLiteral("Рисунок"), -1), -1);
        QCOMPARE(RegReadString(QStringLiteral("Pelmora"), QStringLiteral("Файл"), QStringLiteral("none")), QStringLiteral("none"));
    }

    void pictureDialogFolders_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("initialDir");
        QTest::newRow("default") << "c:/1.bmp" << "c:";
        QTest::newRow("windows path") << "d:\\pics\\cat.bmp" << "d:\\pics\\";
        QTest::newRow("no folder") << "cat.bmp" << "";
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
        const ShellLauncher previous = SetShellLauncher([&](const QUrl& url) { launched.append(url.toString()); });
        ScriptedDialogs dialogs;
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SetRandomSource(std::make_unique<ScriptedRandom>(QList<int>{5, 0, 2}));
        form.N2Click();
        const QPoint press = AboveColumn(form, 0);
        form.PaintBox1MouseDown(Qt::LeftButton, press.x(), press.y());
        const auto board = form.State().Board;

        switch (command) {
        case 0: form.N11->trigger(); break;
        case 1: QTest::keyClick(&form, Qt::Key_F1); break;
        case 2: form.N17->trigger(); break;
        default: form.N18->trigger(); break;
        }
        SetShellLauncher(previous);

        QVERIFY(form.State().InGame);
        QCOMPARE(form.State().MoveCount, 1);
        QCOMPARE(form.SimpleText(), QStringLiteral("Ход: 1"));
        QCOMPARE(form.State().Board, board);
        QVERIFY(dialogs.messages.isEmpty());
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
        QTimer::singleShot(0, &target, [] { throw AppError(QStringLiteral("Unable to write to x.ini")); });
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Unable to write to x.ini."));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Пельмора"));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Error);
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
    }
};

int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_form1.moc"
