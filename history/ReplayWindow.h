#pragma once

#include "scores/journal/GameReplay.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>

class BoardView;
class LineSlide;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// A recorded game played back on a board of its own, drawn by the game's own
// view with its slides: play and pause (Space), a move back and forward
// (Left/Right), the start and the end (Home/End), a slider over the game's
// time and a speed from 0.25× to 8×. The moves come at their recorded times.
class ReplayWindow : public QWidget {
    Q_OBJECT

public:
    // `picture` is the game's picture, or numbered tiles with `note` saying why.
    ReplayWindow(const JournalGame& game, const QImage& picture, const QString& note, QWidget* parent = nullptr);
    ~ReplayWindow() override;

    // The speeds offered, slowest first.
    static const QList<double>& Speeds();

    void TogglePlay();
    bool Playing() const;
    void StepForward();
    void StepBack();
    void ToStart();
    void ToEnd();
    // The point `ms` into the game: every move made by then shown.
    void SeekTo(std::int64_t ms);
    void SetSpeed(double speed);
    double Speed() const { return speed_; }
    // Playback moved on by `realMs` of real time at the chosen speed; the
    // window's timer calls it, tests call it with a time they choose.
    void Advance(std::int64_t realMs);

    // Moves shown, of the replay's.
    int Done() const { return done_; }
    std::int64_t TimeMs() const { return timeMs_; }
    const GameReplay& Replay() const { return replay_; }
    BoardView& View() const { return *view_; }
    LineSlide& Slide() const { return *slide_; }
    QString MoveText() const;
    QString TimeText() const;
    QString Note() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void Pause();
    void ShowPoint(int done, std::int64_t ms);
    void Slide(const Move& move);
    void ShowPosition();

    GameReplay replay_;
    int totalCounted_ = 0;
    BoardView* view_;
    LineSlide* slide_;
    QTimer* timer_;
    QElapsedTimer sinceTick_;
    QPushButton* startButton_;
    QPushButton* backButton_;
    QPushButton* playButton_;
    QPushButton* forwardButton_;
    QPushButton* endButton_;
    QSlider* slider_;
    QLabel* speedLabel_;
    QComboBox* speedBox_;
    QLabel* moveLabel_;
    QLabel* timeLabel_;
    QLabel* note_;
    int done_ = 0;
    std::int64_t timeMs_ = 0;
    double speed_ = 1.0;
    bool shownOnce_ = false;
};
