#pragma once

#include "board/game/GameClock.h"

#include <QLabel>
#include <QTimer>

// The clock in the status bar: "Время: m:ss" while a game is on, following the
// game's clock every second. Blank outside a game.
class ClockLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClockLabel(QWidget* parent = nullptr);

    // A new game: shows 0:00 and waits for its first counted move.
    void Arm();
    // A counted move: starts the clock of an armed game; nothing otherwise.
    void Run();
    // The game is solved: the clock stops and its time stays shown.
    void Stop();
    // No game: the clock stops and nothing is shown.
    void Clear();

    std::int64_t ElapsedSeconds() const { return clock_.ElapsedSeconds(); }
    std::int64_t ElapsedMs() const { return clock_.ElapsedMs(); }
    bool IsRunning() const { return phase_ == Phase::Running; }
    // The game's clock itself, for those that keep the game's time.
    const GameClock& Time() const { return clock_; }

    // Replaces the clock's time source; for tests, which must not sleep.
    void SetTimeSource(GameClock::TimeSource now);
    // Shows the clock's time now, as the next second's tick would.
    void Refresh();

protected:
    // The time shows again in the new language at once, not only at the next tick.
    void changeEvent(QEvent* event) override;

private:
    enum class Phase { NoGame, Armed, Running, Stopped };

    GameClock clock_;
    QTimer tick_;
    Phase phase_ = Phase::NoGame;
};
