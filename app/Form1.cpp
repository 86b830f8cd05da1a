/*
 * Runs the game window: it builds the menus and helpers, and carries each command from the player
 * to the session, the view, the clock and the journal. Moves go through MakeMove, UndoMove or
 * RedoMove to the session first, and ShowMove then brings the view after it; a solving move goes
 * on to GameOver and Mastermen. New games go through StartGame, and a game given up ends in
 * LeaveGame. The old game must be recorded before Massiv makes a new board, because the journal
 * works from the same session and clock. Settings are written before the board changes, so a
 * refused write costs no game.
 */
#include "app/Form1.h"

#include "app/ClockLabel.h"
#include "app/DayTableCommands.h"
#include "app/HintRunner.h"
#include "app/PlayInput.h"
#include "app/menu/LanguageMenu.h"
#include "app/menu/MenuItems.h"
#include "app/menu/PictureChoice.h"
#include "app/menu/StoredLevel.h"
#include "app/menu/TableSendingMenu.h"
#include "app/menu/TileNumbersItem.h"
#include "app/menu/WindowScale.h"
#include "banner/BannerGet.h"
#include "banner/ubannerfrm.h"
#include "board/shuffle/SeededShuffle.h"
#include "board/view/BoardView.h"
#include "board/view/PictureLoader.h"
#include "endgame/EndOfGame.h"
#include "history/GameJournal.h"
#include "pictures/PictureFileChoices.h"
#include "platform/AfterFirstPaint.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ScreenFit.h"
#include "platform/help/HelpSystem.h"
#include "platform/store/DataFolders.h"
#include "settings/Settings.h"
#include "settings/WebLinks.h"
#include "shuffles/ShuffleCommands.h"
#include "util/ShellUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <chrono>

namespace {

// The help topic about the game window.
constexpr int HelpContext = 50;

const QColor WindowGreen(0, 128, 0);

// A steady clock never jumps when the system time is changed, so differences between two readings
// hold. The value itself is no time of day.
std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The order matters: the helpers made later take menu items, the view, the clock and the journal
// by reference or pointer, so these must exist first. FormCreate comes last because it already
// uses the hint runner and the window scale.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), session_(SteadyMs)
{
    auto* client = new QWidget(this);
    QPalette green = client->palette();
    green.setColor(QPalette::Window, WindowGreen);
    client->setPalette(green);
    // A child widget does not paint its palette's window colour unless told to, and the green
    // would not show.
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    PaintBox = new BoardView(client);
    PaintBox->move(5, 5);
    connect(PaintBox, &BoardView::MouseDown, this,
            Guarded([this](Qt::MouseButton button, int x, int y) { PaintBox1MouseDown(button, x, y); }));
    // A screen reader's margin press.
    connect(PaintBox, &BoardView::MoveRequested, this, Guarded([this](const Move& move) { MakeMove(move); }));

    StatusText = new QLabel(this);
    statusBar()->addWidget(StatusText, 1);
    // Permanent, so that a menu item's hint in the status bar never hides the time.
    DailyLabel = new QLabel(this);
    statusBar()->addPermanentWidget(DailyLabel);
    Clock = new ClockLabel(this);
    statusBar()->addPermanentWidget(Clock);
    statusBar()->setSizeGripEnabled(false);

    hints_ = new HintRunner(this);
    connect(hints_, &HintRunner::StepFound, this, Guarded([this](const Move& step) { ShowHintStep(step); }));
    connect(hints_, &HintRunner::Failed, this, Guarded([](const QString& message) { ShowErrorBox(message); }));

    BuildMenu();
    RetranslateUi();
    ShowGameKind();
    // Before the first settings read, the banner's.
    RunShowingErrors([this] { SetAsideDamagedSettings(); });
    pictureFiles_ = new PictureFileChoices(this, N7);
    connect(pictureFiles_, &PictureFileChoices::Chosen, this,
            Guarded([this](const QString& file) { OpenPictureFile(file); }));
    // Before PlayInput, which is given a part of the banner below.
    CreateBanner(client);
    journal_ = new GameJournal(session_, Clock->Time(), this);
    // StartGame asks this check whether the same size and seed have been played, without knowing
    // the journal itself.
    SetPlayedBeforeCheck([this](const Shuffle& shuffle) { return journal_->PlayedBefore(shuffle.size, shuffle.seed); });
    journal_->OpenAfterFirstPaint(*PaintBox);
    DayTables = new DayTableCommands(*this, *journal_, this);
    DayTables->SendPendingAfterFirstPaint(*PaintBox);
    Play = new PlayInput(
        *this, *PaintBox, [this](const Move& move, MoveSource source) { MakeMove(move, source); }, *AnimationItem,
        tdBanner1->BannerFrm());
    WindowSize = new WindowScale(*this, *PaintBox, *N7, [this] { ReCenter(); });
    // The last item, below the recent pictures (which follow "Загрузить из
    // файла") and the window's size.
    N7->addSeparator();
    N7->addAction(NumbersItem);
    ConnectTileNumbersItem(*NumbersItem, *PaintBox);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu()
{
    N1 = menuBar()->addMenu(QString());
    N2 = AddItem(N1);
    N2->setShortcut(Qt::Key_F2);
    N3 = AddItem(N1);
    N1->addSeparator();
    // Pointers to the members, indexed by level minus 3, so that one loop can fill them: level 5
    // goes to levels[2], which is N551. A new level needs both its place here and the loop's
    // bounds.
    QAction** levels[] = {&N331, &N441, &N551, &N661, &N771, &N881, &N991};
    for (int level = 3; level <= 9; ++level) {
        // The level is kept as the item's data, from which the texts, the check marks and
        // N331Click read it back.
        QAction* item = AddItem(N1, level);
        item->setCheckable(true);
        *levels[level - 3] = item;
        // Qt flips a checkable item's mark before it emits `triggered`, but the player may still
        // answer no in N331Click. The mark of a level that really changes is set by
        // CheckLevelItem.
        connect(item, &QAction::triggered, this, Guarded([this, item] {
                    UndoToggle(item);
                    N331Click(item);
                }));
    }
    // Below the levels, so the classic items keep their places in the menu.
    N1->addSeparator();
    UndoItem = AddItem(N1);
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = AddItem(N1);
    RedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    HintItem = AddItem(N1);
    HintItem->setShortcut(QKeySequence(Qt::Key_H));
    connect(UndoItem, &QAction::triggered, this, Guarded([this] { UndoMove(); }));
    connect(RedoItem, &QAction::triggered, this, Guarded([this] { RedoMove(); }));
    connect(HintItem, &QAction::triggered, this, Guarded([this] { ShowHint(); }));
    // Between the hint and the replay, so the items counted from either end of
    // the menu keep their places.
    N1->addSeparator();
    DayTableItem = AddItem(N1);
    TableSendingItems = new TableSendingMenu(N1);
    N1->addMenu(TableSendingItems);
    DeleteMineItem = AddItem(N1);
    connect(DayTableItem, &QAction::triggered, this, Guarded([this] { ShowDayTable(); }));
    connect(DeleteMineItem, &QAction::triggered, this, Guarded([this] { DayTables->DeleteMine(); }));
    N1->addSeparator();
    // Below the hint, so the items counted from the menu's end keep their places.
    ReplayItem = AddItem(N1);
    connect(ReplayItem, &QAction::triggered, this, Guarded([this] { ShowLastReplay(); }));
    N1->addSeparator();
    DailyItem = AddItem(N1);
    PlayCodeItem = AddItem(N1);
    PlayAgainItem = AddItem(N1);
    ShowCodeItem = AddItem(N1);
    connect(DailyItem, &QAction::triggered, this, Guarded([this] { ShuffleCommands::PlayDailyPuzzle(*this); }));
    connect(PlayCodeItem, &QAction::triggered, this, Guarded([this] { ShuffleCommands::PlayByCode(*this); }));
    connect(PlayAgainItem, &QAction::triggered, this, Guarded([this] { ShuffleCommands::PlayShuffleAgain(*this); }));
    connect(ShowCodeItem, &QAction::triggered, this, Guarded([this] { ShuffleCommands::ShowShuffleCode(*this); }));
    N1->addSeparator();
    AnimationItem = AddItem(N1);
    StatisticsItem = AddItem(N1);
    connect(StatisticsItem, &QAction::triggered, this, Guarded([this] { ShowStatistics(); }));
    N1->addSeparator()->setStatusTip(QStringLiteral("-"));
    N6 = AddItem(N1);
    N6->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(N3, &QAction::triggered, this, Guarded([this] { N3Click(); }));
    connect(N6, &QAction::triggered, this, Guarded([this] { N6Click(); }));

    N7 = menuBar()->addMenu(QString());
    N19 = AddItem(N7, 1);
    N21 = AddItem(N7, 2);
    N31 = AddItem(N7, 3);
    N41 = AddItem(N7, 4);
    N7->addSeparator();
    N8 = AddItem(N7, PictureChoice::FileChoice);
    NumbersItem = new QAction(this);
    NumbersItem->setShortcut(QKeySequence(Qt::Key_N));
    // The file item is one of these too, with FileChoice as its data, so a file and a built-in
    // picture share one handler and one mark.
    for (QAction* item : PictureItems()) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, Guarded([this, item] {
                    UndoToggle(item);
                    N19Click(item);
                }));
    }

    N10 = menuBar()->addMenu(QString());
    N11 = AddItem(N10);
    N10->addSeparator();
    N17 = AddItem(N10);
    N18 = AddItem(N10);
    connect(N11, &QAction::triggered, this, Guarded([this] { N11Click(); }));
    connect(N17, &QAction::triggered, this, Guarded([this] { N17Click(); }));
    connect(N18, &QAction::triggered, this, Guarded([this] { N18Click(); }));
    N10->addSeparator();
    N10->addMenu(new LanguageMenu(N10));

    // F1 anywhere in the window opens the help topic about the window itself.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, Guarded([] { ShowHelpTopic(HelpContext); }));
}

// Sets all texts afresh, both at the start and on each language change, so it must stay
// repeatable. BuildMenu has to come first, since it makes the items without texts.
void TForm1::RetranslateUi()
{
    setWindowTitle(GameCaption());

    N1->setTitle(tr("Игра"));
    SetTexts(N2, tr("Старт"), tr("Начать новую игру"));
    SetTexts(N3, tr("Стоп"), tr("Стоп игра, показать первоначальное состояние!"));
    // Both markers carry the same number, so one argument fills them both: 3 gives "3 х 3".
    for (QAction* item : LevelItems())
        SetTexts(item, tr("%1 х %1").arg(item->data().toInt()), tr("Выбор количества ячеек"));
    SetTexts(UndoItem, tr("Отменить ход"), tr("Отменить последний ход"));
    SetTexts(RedoItem, tr("Вернуть ход"), tr("Вернуть отменённый ход"));
    SetTexts(HintItem, tr("Подсказка"), tr("Показать следующий ход решения"));
    SetTexts(DayTableItem, tr("Таблица дня…"), tr("Результаты задачи дня у всех игроков: места, ходы и время"));
    SetTexts(DeleteMineItem, tr("Удалить мои результаты с сервера"),
             tr("Убрать все ваши результаты из таблицы дня на сервере"));
    SetTexts(DailyItem, tr("Задача дня"), tr("Перемешивание дня для этого размера поля, одно для всех"));
    SetTexts(PlayCodeItem, tr("Играть по коду…"), tr("Сыграть перемешивание по его коду"));
    SetTexts(PlayAgainItem, tr("Сыграть это перемешивание снова"),
             tr("Начать последнюю игру заново с того же перемешивания"));
    SetTexts(ShowCodeItem, tr("Код перемешивания…"),
             tr("Код перемешивания этой игры: сыграть его снова или поделиться им"));
    DailyLabel->setText(tr("Задача дня"));
    SetTexts(AnimationItem, tr("Анимация"), tr("Плавно сдвигать строки и столбцы"));
    SetTexts(ReplayItem, tr("Повтор последней игры"), tr("Посмотреть, как шла последняя законченная игра"));
    SetTexts(StatisticsItem, tr("Статистика"), tr("Сыгранные игры и ваши результаты по размерам доски"));
    SetTexts(N6, tr("Выход"), tr("Выход из программы"));

    N7->setTitle(tr("Рисунок"));
    const QString pictureHint = tr("Закрузка нового изображения");
    SetTexts(N19, tr("\"Клубничка\""), pictureHint);
    SetTexts(N21, tr("\"Черная акула\""), pictureHint);
    SetTexts(N31, tr("\"Мышка\""), pictureHint);
    SetTexts(N41, tr("\"Кошка\""), pictureHint);
    SetTexts(N8, tr("Загрузить из файла"), tr("Загрузка нового изображения из внешнего файла"));
    SetTexts(NumbersItem, tr("Номера на плитках"), tr("Показывать на каждой плитке ее номер на собранной картинке"));

    N10->setTitle(tr("Помощь"));
    SetTexts(N11, tr("Содержание"), tr("Ознакомиться со справкой"));
    SetTexts(N17, tr("Домашняя страница"), tr("Посетите сайт. Найдете другие игры."));
    SetTexts(N18, tr("Письмо автору"), tr("Присылайте свои замечания, предложения."));
    // Null on the constructor's call, which comes before the window scale is made.
    if (WindowSize)
        WindowSize->RetranslateUi();

    // The number last shown, not the session's count: after a game solved in 40 moves Mastermen
    // sets the count to 0, while the status bar still says 40 and must say it in the new language.
    if (shownMoveCount_)
        ShowMoveCount(*shownMoveCount_);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

QList<QAction*> TForm1::LevelItems() const
{
    return {N331, N441, N551, N661, N771, N881, N991};
}

QList<QAction*> TForm1::PictureItems() const
{
    return {N19, N21, N31, N41, N8};
}

void TForm1::FormCreate()
{
    // Each step that fails shows its error; the window still opens on a
    // consistent board: built-in picture 3 when the stored picture does not
    // load, level 3 when the stored level cannot be used.
    const int choice = picture_.ReadStored();
    CheckPictureItem(choice);
    // ShowPicture loads before it touches the view, so a failure leaves nothing half set and the
    // default picture can follow.
    const bool loaded = RunShowingErrors(
        [&] { ShowPicture(choice, choice == PictureChoice::FileChoice ? PictureChoice::StoredFile() : QString()); });
    if (!loaded) {
        ShowPicture(PictureChoice::DefaultPicture, QString());
        CheckPictureItem(PictureChoice::DefaultPicture);
    }

    const int level = ReadStoredLevel();
    // Set before Massiv, which rebuilds the view from this size.
    State().BoardSize = level;
    CheckLevelItem(level);

    // The name Mastermen passes on when it tells the end of a game and offers the result to the
    // day's table.
    playerName_
        = RegReadValueText(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                           QStringLiteral("RegisteredOwner"));

    Massiv();
    WindowSize->ShowStoredSize();
    ReDraw();
}

void TForm1::SetAsideDamagedSettings()
{
    const std::optional<SetAsideSettings> setAside = SetAsideUnreadableSettings();
    if (!setAside)
        return;
    AppDialogs().MessageBox(tr("Файл настроек %1 поврежден, и игра не может его прочитать. Он сохранен "
                               "под именем %2; игра начинает с настройками по умолчанию.")
                                .arg(setAside->file, setAside->movedTo),
                            GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
}

void TForm1::ShowPicture(int choice, const QString& file)
{
    // May throw; the view and picture_ change only after it has returned, so they keep agreeing
    // with each other.
    const BoardPicture picture = PictureChoice::Load(choice, file, ScreenOf(*this));
    PaintBox->SetPicture(picture.pixels, picture.size);
    picture_.Use(choice, file);
}

void TForm1::CheckLevelItem(int level)
{
    // Setting a mark from code does not emit `triggered`, so no new level change starts from here.
    for (QAction* item : LevelItems())
        item->setChecked(item->data().toInt() == level);
}

void TForm1::CheckPictureItem(int choice)
{
    for (QAction* item : PictureItems())
        item->setChecked(item->data().toInt() == choice);
}

// Puts a new board in the session and in the view, with no undo and no hint left from the old one.
// It records nothing: whoever calls it during a game must end that game first.
void TForm1::Massiv()
{
    session_.NewBoard();
    EnableUndoItems();
    hints_->BoardChanged();
    PaintBox->ShowHint(std::nullopt);
    PaintBox->Rebuild(State().BoardSize);
    WindowSize->FitBoard();
}

void TForm1::ReDraw()
{
    PaintBox->ReDraw();
}

// Shifts the session's board and the view together. The shuffle needs both; a played move does
// not, since the session has already made it and ShowMove calls ShiftView alone.
void TForm1::MyPaintBoxChange(int kind, int col, int row)
{
    State().Shift(kind, col, row);
    ShiftView(kind, col, row);
}

void TForm1::ShiftView(int kind, int col, int row)
{
    // A hint belongs to one position, so each shift drops the one shown and tells the runner that
    // the board is another.
    hints_->BoardChanged();
    PaintBox->ShowHint(std::nullopt);
    PaintBox->ShiftTiles(kind, col, row);
    ReDraw();
}

// Mixes the board by shifts, each made through MyPaintBoxChange, so the view never differs from
// the session. A source set by SetRandomSource goes before the seed.
void TForm1::Putanica()
{
    // The seed 0 only fills the place: StartGame leaves shuffle_ empty just when random_ is set,
    // and then this generator is not used.
    ShuffleRandom seeded(shuffle_ ? shuffle_->seed : 0);
    ::Putanica(State().BoardSize, random_ ? *random_ : seeded,
               [this](int kind, int col, int row) { MyPaintBoxChange(kind, col, row); });
    // The player's count starts from zero, whatever the shuffle's own shifts have left in it.
    State().MoveCount = 0;
}

void TForm1::SetRandomSource(std::unique_ptr<RandomSource> random)
{
    random_ = std::move(random);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton, int x, int y)
{
    // Empty for a press that hits no margin arrow, which then does nothing.
    const std::optional<MarginHit> hit = HitTest(PaintBox->Geometry(), x, y);
    if (!hit)
        return;
    const ShiftKind kind = ShiftKind(hit->Kind);
    // A move has one line number: the column for the two vertical kinds, the row for the others. A
    // press moves that line by one cell.
    MakeMove(Move{kind, kind == ColumnUp || kind == ColumnDown ? hit->Col : hit->Row, 1});
}

void TForm1::MakeMove(const Move& move, MoveSource source)
{
    // A copy: the move may be the view's hint, which the move hides.
    const Move made = move;
    // The session plays the move first, and its result tells ShowMove whether the move counts and
    // whether it solves the board.
    ShowMove(made, session_.Play(made, source));
}

void TForm1::UndoMove()
{
    // Empty when there is nothing to take back. Otherwise the session's answer is shown by the
    // same path as a played move, so the tiles, the count and the menu items cannot fall behind.
    if (const std::optional<MadeMove> made = session_.Undo())
        ShowMove(made->move, made->result);
}

void TForm1::RedoMove()
{
    if (const std::optional<MadeMove> made = session_.Redo())
        ShowMove(made->move, made->result);
}

void TForm1::EnableUndoItems()
{
    UndoItem->setEnabled(session_.CanUndo());
    RedoItem->setEnabled(session_.CanRedo());
}

void TForm1::ShowHint()
{
    if (State().IsSolved())
        return;
    // A step known at once is shown here. One that needs a search comes later by the runner's
    // StepFound signal, and ends in ShowHintStep as well, so the session hears of each hint shown.
    if (const std::optional<Move> step = hints_->NextStep(State().BoardSize, State().Board))
        ShowHintStep(*step);
}

void TForm1::ShowHintStep(const Move& step)
{
    session_.HintShown();
    PaintBox->ShowHint(step);
}

bool TForm1::HintSearching() const
{
    return hints_->Searching();
}

std::optional<int> TForm1::ShuffleFewest() const
{
    return hints_->ShuffleFewest();
}

// Brings the window after a move that the session has already made; calling it without one would
// leave the view ahead of the board.
void TForm1::ShowMove(const Move& move, const MoveResult& result)
{
    EnableUndoItems();
    Play->BeforeMove(move);
    // Only an armed clock reacts, so the first counted move starts the time and the later ones
    // leave it running. Looking at a shuffled board costs nothing.
    if (result.counted > 0)
        Clock->Run();
    // The view shifts by one cell at a time, so a move of 3 cells makes three shifts. The line
    // goes in both places because the kind decides whether it is read as a column or a row.
    for (int cell = 0; cell < move.cells; ++cell)
        ShiftView(move.kind, move.line, move.line);
    if (result.counted > 0)
        ShowMoveCount(State().MoveCount);
    Play->AfterMove(move, result.solved);
    AnnounceBoard(result.solved);
    // Last, so the final position and count are already on the window when the boxes open.
    if (result.solved)
        GameOver();
}

void TForm1::AnnounceBoard(bool solvingMove)
{
    // The solving move is announced with its count whether or not the session still calls itself
    // in a game. Outside a game the text is empty.
    PaintBox->Announce(State().InGame || solvingMove ? tr("Ход: %1").arg(State().MoveCount) : QString());
}

void TForm1::GameOver()
{
    if (!State().IsSolved())
        return;
    // The clock is stopped here and not cleared, unlike in LeaveGame: its final time stays shown
    // and is read again by Mastermen. The spoken line also needs the count before Mastermen sets
    // it to 0.
    session_.Stop();
    Clock->Stop();
    ShowGameKind();
    journal_->RecordEnd(GameOutcome::Solved);
    // Heard wherever the reader's focus is, before the box that tells the same
    // takes the keyboard.
    PaintBox->Speak(SolvedInLine(State().MoveCount));
    Mastermen();
}

QString TForm1::SolvedInLine(int moves)
{
    return EndOfGame::SolvedInLine(moves);
}

QString TForm1::FewestMovesLine(int moves)
{
    return EndOfGame::FewestMovesLine(moves);
}

void TForm1::Mastermen()
{
    // The results are gathered into one value before the count is set to 0 below, so AfterSolve
    // still gets the real number of moves.
    const SolvedGameEnd game{State().BoardSize, State().MoveCount, Clock->ElapsedMs(), hints_->ShuffleFewest(),
                             shuffle_,          puzzleDay_,        HintUsed(),         shufflePlayedBefore_};
    const EndOfGame end(game);
    // Earlier bests are looked up only for a game that counts; any other is told without them.
    end.Tell(end.Counts() ? journal_->BestsBefore(State().BoardSize) : std::nullopt, playerName_);
    State().MoveCount = 0;
    // After the end the game has always told: the day's table comes last.
    DayTables->AfterSolve(game, playerName_);
}

QString TForm1::SimpleText() const
{
    return StatusText->text();
}

void TForm1::ShowMoveCount(int moves)
{
    shownMoveCount_ = moves;
    StatusText->setText(tr("Ход: %1").arg(moves));
}

bool TForm1::ConfirmIfInGame(const QString& secondLine)
{
    // With no game going on there is nothing to lose, so no question is asked and the command goes
    // ahead.
    if (!State().InGame)
        return true;
    return AppDialogs().MessageBox(tr("Игра не закончена,\r") + secondLine, GameCaption(), MsgButtons::YesNo,
                                   MsgIcon::Question, MsgResult::No)
        == MsgResult::Yes;
}

void TForm1::N2Click()
{
    if (!ConfirmIfInGame(tr("Вы хотите начать игру заново?")))
        return;
    StartGame({State().BoardSize, FreshShuffleSeed()}, std::nullopt);
}

// Ends the game going on, makes a new board, shuffles it and only then starts the session, so the
// shuffle's shifts are not moves of the game. The callers ask the player first; nothing is asked
// here.
void TForm1::StartGame(const Shuffle& shuffle, std::optional<QDate> puzzleDay)
{
    StopForNewStart();
    Massiv();
    ReDraw();
    hints_->GameStarting(State().BoardSize);
    // A board mixed by a set random source has no seed to repeat it by, so it gets neither a code
    // nor a day, even if the caller named one.
    shuffle_ = random_ ? std::nullopt : std::optional<Shuffle>(shuffle);
    puzzleDay_ = shuffle_ ? puzzleDay : std::nullopt;
    Putanica();
    // Between the shuffle and the first move: what is measured must be the position the player is
    // given.
    hints_->MeasureShuffle(State().BoardSize, State().Board);
    session_.Start();
    // Cleared first, so a check that fails shows its error and the new game goes on as not played
    // before. It is asked before RecordStart, or this very game could be found as the earlier one.
    shufflePlayedBefore_ = false;
    if (shuffle_ && playedBefore_)
        RunShowingErrors([this] { shufflePlayedBefore_ = playedBefore_(*shuffle_); });
    Clock->Arm();
    Play->GameStarted();
    AnnounceBoard();
    ShowGameKind();
    journal_->RecordStart(picture_.Number(), picture_.File(),
                          shuffle_ ? std::optional<std::uint64_t>(shuffle_->seed) : std::nullopt, puzzleDay_);
}

void TForm1::PlayShuffle(const Shuffle shuffle, std::optional<QDate> puzzleDay, const QString& question)
{
    if (!ConfirmIfInGame(question))
        return;
    // Another game, not another size: the game going on ends as stopped.
    if (shuffle.size != State().BoardSize)
        ChangeLevel(shuffle.size, GameOutcome::Stopped);
    StartGame(shuffle, puzzleDay);
}

void TForm1::ShowGameKind()
{
    // The day's label needs a game in progress, while the two items need only a shuffle: they stay
    // enabled after the end, so the last game can be played again or its code shown.
    DailyLabel->setVisible(State().InGame && puzzleDay_);
    PlayAgainItem->setEnabled(shuffle_.has_value());
    ShowCodeItem->setEnabled(shuffle_.has_value());
}

void TForm1::N3Click()
{
    if (!ConfirmIfInGame(tr("Вы хотите прервать игру ?")))
        return;
    // Recorded before Massiv gives the session a new board.
    LeaveGame(GameOutcome::Stopped);
    Massiv();
    ReDraw();
}

void TForm1::N331Click(QAction* sender)
{
    if (!ConfirmIfInGame(tr("Вы хотите начать другую игру ?")))
        return;
    ChangeLevel(sender->data().toInt());
}

void TForm1::ChangeLevel(int level, GameOutcome outcome)
{
    // Stored first, with the new board's first window: a refused write leaves the
    // game as it was.
    StoreLevel(level);
    // The old game is ended while the session still has the size it was played on.
    LeaveGame(outcome);
    State().BoardSize = level;
    CheckLevelItem(State().BoardSize);
    Massiv();
    WindowSize->ShowFirstWindow();
    ReDraw();
    // After the window has its new size, since ReCenter works from the frame as it is now.
    ReCenter();
}

void TForm1::N19Click(QAction* sender)
{
    if (!ConfirmIfInGame(tr("Вы хотите начать игру с другим рисунком?")))
        return;
    const int choice = sender->data().toInt();
    if (choice != PictureChoice::FileChoice) {
        ChangePicture(choice, QString());
        return;
    }
    const QString file = picture_.AskForFile();
    // A cancelled dialog gives the cat.
    ChangePicture(file.isEmpty() ? 4 : PictureChoice::FileChoice, file);
}

void TForm1::ChangePicture(int choice, const QString& file)
{
    // Taken before the mark moves, to put it back after a refused write. picture_ could not tell
    // it: after a picture that failed to load, the mark and the picture in use differ.
    const QList<QAction*> marked = CheckedItems(PictureItems());
    // A picture that does not load ends the game and leaves the mark on the
    // chosen item, with the old picture on the board.
    CheckPictureItem(choice);
    BoardPicture picture;
    // The error is held, not let through at once, because the game has to be left before the
    // player hears of it.
    std::exception_ptr loadError;
    try {
        picture = PictureChoice::Load(choice, file, ScreenOf(*this));
    } catch (...) {
        loadError = std::current_exception();
    }
    if (loadError) {
        // The board itself is not rebuilt on this path; the game ends and its tiles stay where
        // they are.
        LeaveGame(GameOutcome::PictureChanged);
        if (choice != PictureChoice::FileChoice)
            std::rethrow_exception(loadError);
        // The player learns first why the file leaves the list, and only then
        // of a refused write of the list.
        ShowErrorOf(loadError);
        pictureFiles_->Forget(file);
        return;
    }
    // Stored before the board changes, the file and the choice in one write: a
    // refused write leaves the game and the settings as they were.
    try {
        PictureChoice::Store(choice, file);
    } catch (...) {
        // With N21 marked and N31 chosen, a refused write marks N21 again, and the error goes on
        // to the caller.
        for (QAction* item : PictureItems())
            item->setChecked(marked.contains(item));
        throw;
    }
    // ShowPicture would not do here: it loads and shows in one step, while the write had to come
    // between the two.
    LeaveGame(GameOutcome::PictureChanged);
    PaintBox->SetPicture(picture.pixels, picture.size);
    picture_.Use(choice, file);
    Massiv();
    WindowSize->ShowFirstWindow();
    ReDraw();
    ReCenter();
    // Only a file that has loaded and been stored gets into the recent list.
    if (choice == PictureChoice::FileChoice)
        pictureFiles_->Remember(file);
}

void TForm1::StopForNewStart()
{
    // Kept as "Стоп" keeps it, moves and all, before the board is shuffled anew.
    if (State().InGame)
        LeaveGame(GameOutcome::Stopped);
}

// Ends a game that was not solved. The journal was given this session and this clock, so it
// records the end before the one is stopped and the other set back to zero.
void TForm1::LeaveGame(GameOutcome outcome)
{
    journal_->RecordEnd(outcome);
    session_.Stop();
    Clock->Clear();
    ShowGameKind();
}

void TForm1::OpenPictureFile(const QString& file)
{
    if (ConfirmIfInGame(tr("Вы хотите начать игру с другим рисунком?")))
        ChangePicture(PictureChoice::FileChoice, file);
}

void TForm1::N11Click()
{
    RunHelpMacro(QStringLiteral("Contents()"));
}

void TForm1::N17Click()
{
    OpenDocument(HomePageAddress());
}

void TForm1::N18Click()
{
    OpenDocument(AuthorMailLink());
}

void TForm1::ShowStatistics()
{
    journal_->ShowStatistics(State().BoardSize, PaintBox->TileNumbers(), *this);
}

void TForm1::ShowLastReplay()
{
    journal_->ShowLastReplay(PaintBox->TileNumbers(), *this);
}

void TForm1::ShowDayTable()
{
    DayTables->ShowTable(State().BoardSize);
}

void TForm1::N6Click()
{
    QApplication::quit();
}

void TForm1::ReCenter()
{
    const QSize screenSize = ScreenOf(*this).geometry().size();
    const QSize outer = frameGeometry().size();
    // A 500 by 600 window on a 1920 by 1080 screen goes to 710, 240. One 800 high on a screen of
    // 768 would get -16; the limit of 0 keeps its title bar on the screen.
    move(std::max(0, (screenSize.width() - outer.width()) / 2),
         std::max(0, (screenSize.height() - outer.height()) / 2));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show centres the window; later ones leave it where the player has put it.
    if (!centredOnce_) {
        centredOnce_ = true;
        ReCenter();
    }
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // A drag in progress has taken its Escape before this.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        bool left = false;
        // Stays false when there was no full screen to leave or when leaving it failed, and the
        // key then goes on to the usual handling.
        RunShowingErrors([&] { left = WindowSize->LeaveFullScreen(); });
        if (left)
            return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A game already ended has its outcome in the journal, so only one in progress is recorded
    // here, and before the journal closes.
    if (State().InGame)
        journal_->RecordEnd(GameOutcome::WindowClosed);
    journal_->Close();
    event->accept();
    // Asked for outright, so the program ends even if another of its windows is still open.
    QApplication::quit();
}

void TForm1::CreateBanner(QWidget* client)
{
    RxGIFAnimator1 = new TGifAnimator(client);
    RxGIFAnimator1->setGeometry(238, 77, 28, 34);

    tdBanner1 = new TtdBanner(this);
    tdBanner1->SetRxGifAnimator(RxGIFAnimator1);
    tdBanner1->SetBForm(true);
    tdBanner1->SetWorkDir(WindowsFolder());
    tdBanner1->SetFileName(WindowsFolder() + QStringLiteral("banner.tmp"));
    // A failure here is shown and the window goes on opening; the timer below is started all the
    // same.
    RunShowingErrors([&] { tdBanner1->SetWebSite(BannerSiteRoot()); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(7000);
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    Timer1->start();
    // A window that became active before its first frame has its check then.
    RunAfterFirstPaint(*PaintBox, this, [this] {
        // Set before the check, which does nothing until the first frame has been painted.
        firstFramePainted_ = true;
        if (isActiveWindow())
            RunShowingErrors([this] { Timer1Timer(); });
    });
}

// Reached from the timer every 7 seconds, from the window's activation and from its first frame.
// Calls that overlap do no harm to a banner at work: while one is active, nothing new is asked
// for.
void TForm1::Timer1Timer()
{
    if (firstFramePainted_ && !tdBanner1->Active())
        tdBanner1->ShowNextBanner();
}

bool TForm1::event(QEvent* event)
{
    // The window's own handling comes first and its result is what is returned; the banner check
    // is only added. Its errors are shown on the spot, since Qt does not support exceptions
    // leaving an event handler.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunShowingErrors([this] { Timer1Timer(); });
    return handled;
}
