#pragma once

#include "app/menu/PictureChoice.h"
#include "board/game/BoardModel.h"
#include "board/game/GameSession.h"
#include "board/game/Move.h"
#include "board/shuffle/ShuffleCode.h"
#include "scores/journal/JournalGame.h"
#include "shuffles/ShufflePlayer.h"

#include <QDate>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BoardView;
class ClockLabel;
class DayTableCommands;
class GameJournal;
class PictureFileChoices;
class PlayInput;
class HintRunner;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class TGifAnimator;
class TableSendingMenu;
class TtdBanner;
class WindowScale;

// The game window: menu, board, status bar and the game commands.
class TForm1 : public QMainWindow, public ShufflePlayer {
    Q_OBJECT

public:
    // Creates the window and runs FormCreate: reads the settings, loads the
    // picture and builds the solved board.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The board and the game.
    void Massiv();
    void ReDraw();
    void MyPaintBoxChange(int kind, int col, int row);
    void Putanica();
    void GameOver();
    void Mastermen();
    // The end-of-game message's lines with a count, each reading right for its
    // number in the language in use.
    static QString SolvedInLine(int moves);
    static QString FewestMovesLine(int moves);
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    // A player's action, whatever made it: each cell shifted counts as one move in a
    // game, exactly as that many margin presses, with one solved test at the end.
    void MakeMove(const Move& move, MoveSource source = MoveSource::Press);
    // Take back the last action and make it again: counted like the player's own
    // shifts, but no new action.
    void UndoMove();
    void RedoMove();
    // Shows the next step of a solution from the board as it is now.
    void ShowHint();
    bool HintUsed() const { return session_.HintUsed(); }
    bool HintSearching() const;
    // The fewest shifts that solve this game's shuffle, once found (3×3, 4×4).
    std::optional<int> ShuffleFewest() const;

    // Menu commands.
    void N2Click();
    void N3Click();
    void N331Click(QAction* sender);
    void N19Click(QAction* sender);
    void N6Click();
    void N11Click();
    void N17Click();
    void N18Click();
    // A picture file dropped on the window or chosen from the recent files: as
    // the file chosen in the dialog, with the same question during a game.
    void OpenPictureFile(const QString& file);
    void ShowStatistics();
    // "Повтор последней игры": the game that ended last, in a replay window.
    void ShowLastReplay();
    // "Таблица дня…": today's table at the board size in use.
    void ShowDayTable();

    // A new game of `shuffle` (the menu's commands in ShuffleCommands), after the
    // question of a game under way; at another board size that size is stored
    // first, as a level change stores it, and a refused write changes nothing.
    // `puzzleDay` names the puzzle of the day it is.
    void PlayShuffle(Shuffle shuffle, std::optional<QDate> puzzleDay, const QString& question) override;
    // The shuffle of the game under way or of the last one: none before the first
    // game, or when a test scripts the shuffle (that board is no seed's).
    const std::optional<Shuffle>& CurrentShuffle() const override { return shuffle_; }
    // The day whose puzzle the current shuffle is, if it is one.
    const std::optional<QDate>& PuzzleDay() const override { return puzzleDay_; }
    int PlayedSize() const override { return State().BoardSize; }
    QWidget* CommandWindow() override { return this; }
    // Whether this player has played `shuffle` before. A solved game of a shuffle
    // played before is told but not entered in the best results. Asked as a game
    // starts, before that game counts as played; without it every game is ranked.
    using PlayedBeforeCheck = std::function<bool(const Shuffle& shuffle)>;
    void SetPlayedBeforeCheck(PlayedBeforeCheck check) { playedBefore_ = std::move(check); }

    // A random source in place of the seeded shuffle; tests script it. Takes ownership.
    void SetRandomSource(std::unique_ptr<RandomSource> random);

    BoardState& State() { return session_.State(); }
    const BoardState& State() const { return session_.State(); }
    const GameSession& Session() const { return session_; }
    const QString& PlayerName() const { return playerName_; }
    void SetPlayerName(const QString& name) { playerName_ = name; }
    QString SimpleText() const;
    QString PictureDialogFolder() const { return picture_.DialogFolder(); }

    // Sets every text of the window in the player's language; runs whenever
    // the language changes, so an open window follows the choice at once.
    void RetranslateUi();

    BoardView* PaintBox = nullptr;
    QLabel* StatusText = nullptr;
    ClockLabel* Clock = nullptr;
    // "Задача дня" while the puzzle of the day is played.
    QLabel* DailyLabel = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    QAction* HintItem = nullptr;
    QAction* DayTableItem = nullptr;
    TableSendingMenu* TableSendingItems = nullptr;
    QAction* DeleteMineItem = nullptr;
    QAction* DailyItem = nullptr;
    QAction* PlayCodeItem = nullptr;
    QAction* PlayAgainItem = nullptr;
    QAction* ShowCodeItem = nullptr;
    QAction* N331 = nullptr;
    QAction* N441 = nullptr;
    QAction* N551 = nullptr;
    QAction* N661 = nullptr;
    QAction* N771 = nullptr;
    QAction* N881 = nullptr;
    QAction* N991 = nullptr;
    QAction* ReplayItem = nullptr;
    QAction* StatisticsItem = nullptr;
    QAction* N6 = nullptr;
    QAction* AnimationItem = nullptr;
    QMenu* N7 = nullptr;
    QAction* N19 = nullptr;
    QAction* N21 = nullptr;
    QAction* N31 = nullptr;
    QAction* N41 = nullptr;
    QAction* N8 = nullptr;
    QAction* NumbersItem = nullptr;
    QMenu* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N17 = nullptr;
    QAction* N18 = nullptr;

    PictureFileChoices* PictureFiles() const { return pictureFiles_; }
    GameJournal* Journal() const { return journal_; }

    QList<QAction*> LevelItems() const;
    QList<QAction*> PictureItems() const;

    // The banner: checked every seven seconds and whenever the window becomes
    // active, shown while no banner step is under way. Its work (a fetch, the
    // HTTP module, its thread) waits for the board's first frame.
    void Timer1Timer();
    QTimer* Timer1 = nullptr;
    TGifAnimator* RxGIFAnimator1 = nullptr;
    TtdBanner* tdBanner1 = nullptr;

    // The day's table: its window, the offer at the end of a puzzle of the day
    // and the removal of the player's results.
    DayTableCommands* DayTables = nullptr;

    // Keyboard and drag play and the slides of the moves.
    PlayInput* Play = nullptr;
    // The window's size and full screen, with the board filling the window.
    WindowScale* WindowSize = nullptr;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenu();
    void CreateBanner(QWidget* client);
    void FormCreate();
    void SetAsideDamagedSettings();
    void ShowMoveCount(int moves);
    bool ConfirmIfInGame(const QString& secondLine);
    // Ends a game without a result, whatever ends it: the clock stops and
    // shows nothing, and the journal keeps how it ended.
    void LeaveGame(GameOutcome outcome);
    // A new game is starting: the one going on ends first.
    void StopForNewStart();
    void CheckLevelItem(int level);
    // Stores the level first: a refused write throws and changes nothing. A
    // game going on ends with `outcome`.
    void ChangeLevel(int level, GameOutcome outcome = GameOutcome::LevelChanged);
    // A new game of `shuffle`, of the board size in use.
    void StartGame(const Shuffle& shuffle, std::optional<QDate> puzzleDay);
    // The status bar's mark of the puzzle of the day and the items of the shuffle.
    void ShowGameKind();
    void CheckPictureItem(int choice);
    // Picture `choice` (a built-in number, or the file choice with `file`) on
    // the board. Throws when it does not load.
    void ShowPicture(int choice, const QString& file);
    // Picture `choice` (a built-in number, or the file choice with `file`) on a
    // fresh board, stored in the settings.
    void ChangePicture(int choice, const QString& file);
    void ReCenter();
    // Draws a move the game has made: the tiles, the count, the clock, the
    // undo items, the slide, and the end of a game it solved.
    void ShowMove(const Move& move, const MoveResult& result);
    // The tiles of one shift moved on the screen.
    void ShiftView(int kind, int col, int row);
    void EnableUndoItems();
    // Tells a screen reader what the last change did to the board and, in a
    // game (the move that has just solved it included), the move count.
    void AnnounceBoard(bool solvingMove = false);
    void ShowHintStep(const Move& step);

    // The game's rules: the board, the game in progress, its count, undo
    // history, hint flag and timed moves.
    GameSession session_;
    QString playerName_;
    // Scripted by a test; null for the seeded shuffle.
    std::unique_ptr<RandomSource> random_;
    bool centredOnce_ = false;
    bool firstFramePainted_ = false;
    // The count the status bar shows, kept so a change of language can show it again.
    std::optional<int> shownMoveCount_;
    PictureFileChoices* pictureFiles_ = nullptr;
    HintRunner* hints_ = nullptr;
    std::optional<Shuffle> shuffle_;
    // The day whose puzzle `shuffle_` is.
    std::optional<QDate> puzzleDay_;
    PlayedBeforeCheck playedBefore_;
    // The game's shuffle was played before: its result is not recorded.
    bool shufflePlayedBefore_ = false;
    GameJournal* journal_ = nullptr;
    // The picture on the board: a built-in number, or the file's path.
    PictureChoice picture_;
};
